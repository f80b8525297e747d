#include "engine/trace.h"

#include "engine/checks.h"
#include "engine/director.h"
#include "engine/log.h"

namespace engine {

namespace {

// Texts from outside (Java answers, file names, script words, log lines) may
// carry bytes that are not UTF-8, which JSON cannot hold: they are written as
// U+FFFD, so the trace goes on instead of ending the run.
void repairText(nlohmann::json& value) {
  if (value.is_string()) {
    auto& text = value.get_ref<std::string&>();
    if (!isValidUtf8(text)) text = validUtf8(text);
  } else if (value.is_array()) {
    for (nlohmann::json& item : value) repairText(item);
  } else if (value.is_object()) {
    nlohmann::json repaired = nlohmann::json::object();
    bool keysRepaired = false;
    for (auto it = value.begin(); it != value.end(); ++it) {
      repairText(it.value());
      keysRepaired = keysRepaired || !isValidUtf8(it.key());
    }
    if (!keysRepaired) return;
    for (auto it = value.begin(); it != value.end(); ++it)
      repaired[validUtf8(it.key())] = std::move(it.value());
    value = std::move(repaired);
  }
}

}  // namespace

Trace& Trace::instance() {
  static Trace trace;
  return trace;
}

void Trace::open(const std::string& path) {
  close();
  if (path.empty()) return;
  if (path == "-") {
    file_ = stdout;
    return;
  }
  file_ = std::fopen(path.c_str(), "w");
  ownsFile_ = file_ != nullptr;
  if (!file_) warn("cannot write the trace to " + path);
}

void Trace::close() {
  if (ownsFile_)
    std::fclose(file_);
  else if (file_)
    std::fflush(file_);
  file_ = nullptr;
  ownsFile_ = false;
}

void Trace::emit(nlohmann::json event) {
  event["t"] = Director::instance().time();
  repairText(event);
  if (file_) {
    const std::string line = event.dump() + '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    // A run that is killed still leaves every line it wrote.
    std::fflush(file_);
  }
  if (keep_) events_.push_back(std::move(event));
}

}  // namespace engine
