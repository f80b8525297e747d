#include "engine/trace.h"

#include "engine/director.h"
#include "engine/log.h"

namespace engine {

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
  if (file_) {
    const std::string line = event.dump() + '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    // A run that is killed still leaves every line it wrote.
    std::fflush(file_);
  }
  if (keep_) events_.push_back(std::move(event));
}

}  // namespace engine
