/*
 * Keeps settings as typed values in memory and copies the whole map to a JSON file after each
 * accepted change. For anything to reach the disk, open has to come first: it fills the map and
 * sets path_, and while path_ is empty write does nothing. Getters look for the kind they ask for
 * and fall back when it is not there; setters go through put, which checks, stores and writes.
 * Values that fit no getter pass through fromJson and toJson unchanged.
 */
#include "engine/store.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/checks.h"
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

Store::Value Store::fromJson(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Unsigned is tested first because is_number_integer is true for it too, and a huge one read as
  // int64_t would wrap: 18446744073709551615 would become -1 and pass the range test. A number out
  // of range drops to the end and is kept as Unusable.
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number <= INT_MAX) return static_cast<int>(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
  } else if (value.is_number_float()) {
    const auto number = value.get<double>();
    // The bounds are float's, so getFloat can narrow what is kept: 1e39 goes to Unusable.
    if (within(number, -FLT_MAX, FLT_MAX)) return number;
  } else if (value.is_string()) {
    return value.get<std::string>();
  }
  return Unusable{value};
}

nlohmann::json Store::toJson(const Value& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Unusable>)
          return v.value;
        else
          return v;
      },
      value);
}

Store& Store::instance() {
  static Store store;
  return store;
}

void Store::open(const std::string& folder) {
  values_.clear();
  path_.clear();
  warned_.clear();
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path file = fs::path(folder) / kFileName;
  // The file counts as missing only when exists gave no error; a doubtful answer goes on to the
  // reading, so a file that may be there is not taken for a new one.
  if (!fs::exists(file, error) && !error) {
    path_ = file.string();
    return;
  }

  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Nesting is measured first: writing a value back walks it recursively.
  const bool shallow = jsonNesting(text.str()) <= kMostNesting;
  // A failed parse gives a discarded value and too deep a text gives null; neither is an object,
  // so both go to the set-aside below.
  const nlohmann::json document =
      shallow ? nlohmann::json::parse(text.str(), nullptr, false) : nlohmann::json();
  const bool readable = document.is_object();
  std::map<std::string, Value> values;
  for (auto it = document.begin(); readable && it != document.end(); ++it) {
    values[it.key()] = fromJson(it.value());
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
T Store::valueOr(const std::string& key, const T& fallback, const char* kind) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  // insert succeeds just for a key not yet in the set; put takes the key out again, so a later
  // mismatch warns anew.
  if (warned_.insert(key).second) {
    warn("store \"" + key + "\" holds " + toJson(it->second).dump().substr(0, 40) + ", not " +
         kind + ": reading its default");
  }
  return fallback;
}

template <class T>
bool Store::put(const std::string& key, T value) {
  std::string problem;
  if (!isValidUtf8(key)) problem = "a key that is not UTF-8";
  if constexpr (std::is_same_v<T, std::string>) {
    if (!isValidUtf8(value)) problem = "a text that is not UTF-8";
  }
  if constexpr (std::is_same_v<T, double>) {
    // The file could not be read back with it in.
    if (!std::isfinite(value)) problem = "a number that is not finite";
  }
  if (!problem.empty()) {
    warn("store \"" + validUtf8(key) + "\" cannot take " + problem + ": left as it was");
    return false;
  }
  // Reached only after the checks, so a refused value changes neither memory nor file. True means
  // the map holds the value, even when write fails.
  values_[key] = std::move(value);
  warned_.erase(key);
  write();
  return true;
}

int Store::getInteger(const std::string& key, int fallback) const {
  return valueOr(key, fallback, "an integer");
}

void Store::setInteger(const std::string& key, int value) {
  if (put(key, value)) emitStore("setInteger", key, value);
}

bool Store::getBool(const std::string& key, bool fallback) const {
  return valueOr(key, fallback, "a boolean");
}

void Store::setBool(const std::string& key, bool value) {
  if (put(key, value)) emitStore("setBool", key, value);
}

float Store::getFloat(const std::string& key, float fallback) const {
  // A whole-numbered float reads back from the file as an integer.
  const auto it = values_.find(key);
  if (const auto* i = it != values_.end() ? std::get_if<int>(&it->second) : nullptr) {
    return static_cast<float>(*i);
  }
  // double is named because deduction would pick float, which Value does not hold.
  return static_cast<float>(valueOr<double>(key, fallback, "a number"));
}

void Store::setFloat(const std::string& key, float value) { put(key, static_cast<double>(value)); }

std::string Store::getString(const std::string& key, const std::string& fallback) const {
  return valueOr(key, fallback, "a text");
}

void Store::setString(const std::string& key, const std::string& value) { put(key, value); }

void Store::flush() {
  Trace::instance().emit({{"ev", "store"}, {"op", "flush"}});
  // Each accepted change has gone through write already; this gives a failed one another try.
  write();
}

void Store::reset() {
  values_.clear();
  // With no path, later changes stay in memory until open runs.
  path_.clear();
  warned_.clear();
}

void Store::write() const {
  if (path_.empty()) return;
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values_) document[key] = toJson(value);
  const std::string text = document.dump(2) + '\n';
  const std::string temporary = path_ + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  int reason = file == nullptr ? errno : 0;
  bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // errno is read at once, before closing can change it. Below, fclose stands ahead of the written
  // test, so a file that failed to write is closed as well and keeps its first reason.
  if (file != nullptr && !written) reason = errno;
  // A full disk may show only when the buffer is flushed on closing.
  if (file != nullptr && std::fclose(file) != 0 && written) {
    reason = errno;
    written = false;
  }
  std::error_code error;
  if (written) fs::rename(temporary, path_, error);
  if (!written || error) {
    // The text is taken before remove, which reuses error and would overwrite the rename's reason.
    const std::string why = error ? error.message() : std::strerror(reason);
    fs::remove(temporary, error);
    warn("store " + path_ + " could not be written (" + why + "); it keeps its last copy");
  }
}

}  // namespace engine
