// One headless run of the game binary in a folder of its own: a script in, the
// exit status, the JSON Lines trace and the error stream out. The data folder
// stays between runs of one `BinaryRun`, as a phone keeps its store.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace play {

class BinaryRun {
 public:
  explicit BinaryRun(const std::string& name)
      : folder_(std::filesystem::temp_directory_path() /
                ("brinloft-play-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~BinaryRun() {
    if (keep_) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BinaryRun(const BinaryRun&) = delete;
  BinaryRun& operator=(const BinaryRun&) = delete;

  // Runs the binary on `script` with `options` added, under `environment`
  // (words put before the command) and a time limit; returns its exit status,
  // 124 when the limit was hit, -1 when it died of a signal.
  int run(const std::string& script, const std::string& options = {},
          const std::string& environment = {}, int seconds = 600) {
    std::ofstream(folder_ / "script.txt") << script;
    std::filesystem::remove(folder_ / "trace.jsonl");
    const std::string command =
        environment + " timeout -s KILL " + std::to_string(seconds) + " '" + BRINLOFT_BINARY +
        "' --headless --seed 1 --data '" + (folder_ / "data").string() + "' --script '" +
        scriptPath() + "' --trace '" + (folder_ / "trace.jsonl").string() + "' " + options +
        " 2>'" + (folder_ / "stderr.txt").string() + "' >/dev/null";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status)) return -1;
    // `timeout -s KILL` reports a killed child as 128 + 9.
    const int code = WEXITSTATUS(status);
    return code == 137 ? 124 : code;
  }

  [[nodiscard]] std::vector<nlohmann::json> trace() const {
    std::ifstream in(folder_ / "trace.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return lines;
  }
  [[nodiscard]] std::string errors() const {
    std::ifstream in(folder_ / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  [[nodiscard]] std::string scriptPath() const { return (folder_ / "script.txt").string(); }
  // Keeps the folder for a look after a failure.
  void keep() { keep_ = true; }
  [[nodiscard]] std::string folder() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
  bool keep_ = false;
};

// The trace lines of one kind ("scene", "audio", ...), in order.
inline std::vector<nlohmann::json> linesOf(const std::vector<nlohmann::json>& trace,
                                           const std::string& ev) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& line : trace) {
    if (line.is_object() && line.value("ev", "") == ev) out.push_back(line);
  }
  return out;
}

// The kind of the trace's last line: "end" when the run ended as it should.
inline std::string lastEvent(const std::vector<nlohmann::json>& trace) {
  if (trace.empty() || !trace.back().is_object()) return {};
  return trace.back().value("ev", "");
}

}  // namespace play
