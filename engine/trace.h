// The trace: every observable effect as one JSON object a line, stamped with
// the virtual time `t`. Kept in memory for tests and written to a file or
// the standard output when the runner asks.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Trace {
 public:
  static Trace& instance();

  // "-" for the standard output; empty to write nowhere.
  void open(const std::string& path);
  void close();
  // Keeps events in memory too (on by default; off for long benchmark runs).
  void setKeepInMemory(bool keep) { keep_ = keep; }
  // Adds `t` and writes the event.
  void emit(nlohmann::json event);
  [[nodiscard]] const std::vector<nlohmann::json>& events() const { return events_; }
  void clear() { events_.clear(); }

 private:
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  bool keep_ = true;
  std::vector<nlohmann::json> events_;
};

}  // namespace engine
