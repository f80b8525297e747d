#include "engine/trace.h"

#include "engine/checks.h"
#include "engine/director.h"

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

bool Trace::open(const std::string& path) {
  close();
  path_ = path == "-" ? "the standard output" : path;
  failure_.clear();
  if (path.empty()) return true;
  if (path == "-") {
    file_.openStandardOutput();
    return true;
  }
  std::string reason;
  if (file_.open(path, reason)) return true;
  fail(reason);
  return false;
}

bool Trace::close() {
  std::string reason;
  if (file_.close(reason)) return true;
  fail(reason);
  return false;
}

void Trace::fail(const std::string& reason) {
  if (failure_.empty()) failure_ = "cannot write the trace to " + path_ + ": " + reason;
}

void Trace::emit(nlohmann::json event) {
  event["t"] = Director::instance().time();
  repairText(event);
  if (file_.isOpen()) {
    // One write a line, so a run that is killed still leaves every line it wrote.
    std::string reason;
    if (!file_.write(event.dump() + '\n', reason)) {
      fail(reason);
      file_.close(reason);
    }
  }
  if (keep_) events_.push_back(std::move(event));
}

}  // namespace engine
