// A script's text fed to a headless session of the whole game, through the
// session's public call: never a crash, whatever the lines say.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/runner.h"
#include "engine/trace.h"
#include "fuzz_folder.h"
#include "shell/globals.h"

namespace {

// The fuzzer looks for faults, not for long runs: a script that asks for more
// play than this is left out, so one input takes a fraction of a second.
constexpr double kMostFrames = 3 * 60 * 60;

// The frames a line asks for, as the script's timed commands count them; any
// other line runs a frame or two. A number that is not one counts nothing:
// the session refuses the line itself.
double framesAskedFor(const std::vector<std::string>& w) {
  const auto number = [&](size_t i) {
    if (i >= w.size()) return 0.0;
    const double value = std::strtod(w[i].c_str(), nullptr);
    return std::isfinite(value) ? std::fabs(value) : 0.0;
  };
  const std::string& command = w[0];
  if (command == "wait") return number(1) * 60;
  if (command == "frames") return number(1);
  if (command == "drag") return number(5) * 60 + number(6);
  if (command == "drag-on") return number(5) * 60;
  return 2;
}

// Whether the script is short enough to run, and writes no file: a fuzzed
// screenshot name could land anywhere.
bool runnable(const std::string& text) {
  std::istringstream lines(text);
  double frames = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.empty()) continue;
    if (w[0] == "screenshot") return false;
    frames += framesAskedFor(w);
    if (!(frames <= kMostFrames)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Trace::instance().setKeepInMemory(false);
  app::registerGame();
  app::declareJavaSide();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!runnable(text)) return 0;
  const std::filesystem::path& folder = fuzz::scratchFolder();
  std::filesystem::remove_all(folder);
  shell::resetGameState();
  engine::RunOptions options;
  options.headless = true;
  options.data = folder.string();
  options.assets = (folder / "assets").string();
  options.seed = 1;
  auto session = std::make_unique<engine::Session>(options);
  const auto application = app::makeApplication();
  session->launch(*application);
  std::string message;
  session->runScript(text, message);
  session.reset();
  return 0;
}
