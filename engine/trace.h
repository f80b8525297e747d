// The trace: every observable effect as one JSON object a line, stamped with
// the virtual time `t`. Kept in memory for tests and written to a file or
// the standard output when the runner asks. A line is written whole or not
// at all; after a write that fails, nothing more is written, and the
// failure waits in `failure()` for the runner to report.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/output_file.h"

namespace engine {

class Trace {
 public:
  static Trace& instance();

  // "-" for the standard output; empty to write nowhere. False when the file
  // cannot be opened for writing, with why in `failure()`.
  bool open(const std::string& path);
  // Closes the file; false when that reports a failure (into `failure()`).
  bool close();
  // Keeps events in memory too (on by default; off for long benchmark runs).
  void setKeepInMemory(bool keep) { keep_ = keep; }
  // Adds `t` and writes the event.
  void emit(nlohmann::json event);
  [[nodiscard]] const std::vector<nlohmann::json>& events() const { return events_; }
  void clear() { events_.clear(); }
  // Why the trace could not be written ("cannot write the trace to PATH:
  // REASON"); empty while every line went out.
  [[nodiscard]] const std::string& failure() const { return failure_; }

 private:
  void fail(const std::string& reason);

  OutputFile file_;
  std::string path_;
  std::string failure_;
  bool keep_ = true;
  std::vector<nlohmann::json> events_;
};

}  // namespace engine
