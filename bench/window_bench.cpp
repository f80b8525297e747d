// How the window holds its frame rate: scenes of the game drawn in a real
// window at 768 x 1024 with the repository's stand-in sizes, paced frame by
// frame as a player sees them. `fps` is frames a second of real time, CPU
// time is the whole process's (every thread) a frame, `peak_MB` the process's
// peak resident memory (filter to one benchmark to read its own).
//
// It needs a display: where there is none, run it under a virtual one,
//   xvfb-run -a -s "-screen 0 1024x1280x24" engine_bench --benchmark_filter=window
// and with SDL_RENDER_DRIVER=software for the software renderer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "engine/director.h"
#include "engine/runner.h"
#include "engine/scene.h"
#include "engine/trace.h"

namespace {

namespace fs = std::filesystem;

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void windowFrames(benchmark::State& state, const std::string& scene) {
  using namespace engine;
  Trace::instance().setKeepInMemory(false);
  app::registerGame();
  app::declareJavaSide();
  RunOptions options;
  options.seed = 1;
  options.assets = (fs::path(BRINLOFT_SOURCE_DIR) / "assets").string();
  options.data = (fs::temp_directory_path() / "brinloft-window-bench").string();
  {
    Session session(options);
    if (session.backend().renderer() == nullptr) {
      state.SkipWithError("no window: run under a display (xvfb-run where there is none)");
      return;
    }
    const auto application = app::makeApplication();
    session.launch(*application);
    if (!session.open(scene)) {
      state.SkipWithError(("no scene " + scene).c_str());
      return;
    }
    // Its first second makes the scene's pictures and runs its openings.
    session.frames(60);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) session.frames(1);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = static_cast<double>(state.iterations()) / seconds;
    if (Director::instance().runningScene()->className() != scene)
      state.SkipWithError("the scene did not stay");
  }
  state.counters["peak_MB"] = peakMegabytes();
  Trace::instance().setKeepInMemory(true);
}

// The character choice (two children, a page view), level 1 (two children, a
// room of stand-ins) and level 11's room (the most nodes of any scene), each
// for 300 frames: five seconds at 60 a second.
const bool registered = [] {
  for (const char* scene : {"CharSelection", "View1", "View12"}) {
    benchmark::RegisterBenchmark((std::string("window/") + scene).c_str(), windowFrames,
                                 std::string(scene))
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300);
  }
  return true;
}();

}  // namespace
