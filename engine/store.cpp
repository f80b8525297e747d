#include "engine/store.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "engine/trace.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "store.json";

// The first of NAME.corrupt, NAME.corrupt.1, ... that is not taken, so an
// earlier aside is never overwritten.
fs::path asideName(const fs::path& file) {
  fs::path aside = file;
  aside += ".corrupt";
  std::error_code error;
  for (int n = 1; fs::exists(aside, error); ++n) {
    aside = file;
    aside += ".corrupt." + std::to_string(n);
  }
  return aside;
}

void emitStore(const char* op, const std::string& key, nlohmann::json value) {
  Trace::instance().emit({{"ev", "store"}, {"op", op}, {"key", key}, {"value", std::move(value)}});
}

}  // namespace

Store& Store::instance() {
  static Store store;
  return store;
}

void Store::open(const std::string& folder) {
  values_.clear();
  path_.clear();
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path file = fs::path(folder) / kFileName;
  if (!fs::exists(file, error) && !error) {
    path_ = file.string();
    return;
  }

  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
  bool readable = document.is_object();
  std::map<std::string, Value> values;
  for (auto it = document.begin(); readable && it != document.end(); ++it) {
    const nlohmann::json& value = it.value();
    if (value.is_boolean())
      values[it.key()] = value.get<bool>();
    else if (value.is_number_integer())
      values[it.key()] = value.get<int>();
    else if (value.is_number_float())
      values[it.key()] = value.get<float>();
    else if (value.is_string())
      values[it.key()] = value.get<std::string>();
    else
      readable = false;
  }
  if (readable) {
    values_ = std::move(values);
    path_ = file.string();
    return;
  }

  const fs::path aside = asideName(file);
  fs::rename(file, aside, error);
  if (error) {
    // Writing now would replace the only copy; keep the store in memory alone.
    warn("store " + file.string() + " cannot be read nor set aside (" + error.message() +
         "); settings will not be saved");
    return;
  }
  warn("store " + file.string() + " cannot be read; set aside as " + aside.string() +
       ", starting empty");
  path_ = file.string();
}

template <class T>
T Store::valueOr(const std::string& key, const T& fallback) const {
  const auto it = values_.find(key);
  const T* value = it != values_.end() ? std::get_if<T>(&it->second) : nullptr;
  return value ? *value : fallback;
}

int Store::getInteger(const std::string& key, int fallback) const { return valueOr(key, fallback); }

void Store::setInteger(const std::string& key, int value) {
  values_[key] = value;
  emitStore("setInteger", key, value);
  write();
}

bool Store::getBool(const std::string& key, bool fallback) const { return valueOr(key, fallback); }

void Store::setBool(const std::string& key, bool value) {
  values_[key] = value;
  emitStore("setBool", key, value);
  write();
}

float Store::getFloat(const std::string& key, float fallback) const {
  // A whole-numbered float reads back from the file as an integer.
  const auto it = values_.find(key);
  if (const auto* i = it != values_.end() ? std::get_if<int>(&it->second) : nullptr) {
    return static_cast<float>(*i);
  }
  return valueOr(key, fallback);
}

void Store::setFloat(const std::string& key, float value) {
  values_[key] = value;
  write();
}

std::string Store::getString(const std::string& key, const std::string& fallback) const {
  return valueOr(key, fallback);
}

void Store::setString(const std::string& key, const std::string& value) {
  values_[key] = value;
  write();
}

void Store::flush() {
  Trace::instance().emit({{"ev", "store"}, {"op", "flush"}});
  write();
}

void Store::reset() {
  values_.clear();
  path_.clear();
}

void Store::write() const {
  if (path_.empty()) return;
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    std::visit([&document, &key](const auto& v) { document[key] = v; }, value);
  }
  const std::string text = document.dump(2) + '\n';
  const std::string temporary = path_ + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  std::error_code error;
  if (written) fs::rename(temporary, path_, error);
  if (!written || error) {
    fs::remove(temporary, error);
    warn("store " + path_ + " could not be written");
  }
}

}  // namespace engine
