// How the window holds its frame rate, and what its drawing costs against the
// least that drawing can cost: scenes of the game drawn in a real window at
// 768 x 1024 with the repository's stand-in sizes, paced frame by frame as a
// player sees them.
//
// The game runs in rounds of frames; after each, the draws its frame made are
// recorded and a bare SDL renderer in a second window of the same size draws
// them for as many frames, paced alike: cleared, each visible draw copied
// from a picture of the same pixel size to the same rectangle, presented.
// Rounds alternate, game then floor, so noise on the machine falls on both.
//
// `fps` is the game's frames a second of real time; the CPU column is the
// whole process's processor time (every thread) a game frame, the floor's
// rounds left out. `game_ms` and `floor_ms` are the medians of the rounds'
// processor time a frame, and `ratio` the median of the rounds' game over
// floor: how many times its own bare drawing the game's frame costs. `draws`
// counts what the frame asked the renderer for and `visible` the part of it
// that marks the frame. `peak_MB` is the process's peak resident memory before
// the floor's window opens (filter to one benchmark to read its own).
//
// It needs a display: where there is none, run it under a virtual one,
//   xvfb-run -a -s "-screen 0 1024x1280x24" engine_bench --benchmark_filter=window
// and with SDL_RENDER_DRIVER=software for the software renderer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "bench/floor_window.h"
#include "bench/frame_record.h"
#include "engine/director.h"
#include "engine/platform/frame_pacer.h"
#include "engine/runner.h"
#include "engine/scene.h"
#include "engine/trace.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 3;
constexpr int kRoundFrames = 100;
// Frames run untimed before each round, once the other window has been
// drawing: the clock's jump and the window's return settle in them.
constexpr int kSettleFrames = 10;

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

double processSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor and real time since it was started.
class Stopwatch {
 public:
  Stopwatch() { restart(); }
  void restart() {
    cpu_ = processSeconds();
    wall_ = wallSeconds();
  }
  [[nodiscard]] double cpu() const { return processSeconds() - cpu_; }
  [[nodiscard]] double wall() const { return wallSeconds() - wall_; }

 private:
  double cpu_ = 0;
  double wall_ = 0;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The floor's processor seconds a frame: `record` drawn by the bare renderer,
// paced on the clock as the game's window paces itself.
double floorRound(bench::FloorWindow& floor, const bench::FrameRecord& record,
                  engine::platform::Media& media) {
  const double interval = engine::Director::instance().animationInterval();
  floor.show(record, media);
  engine::platform::FramePacer pacer;
  pacer.start(wallSeconds(), false);
  const auto paced = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      floor.frame();
      const double left = pacer.next(wallSeconds(), interval) - wallSeconds();
      if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
  };
  paced(kSettleFrames);
  const Stopwatch watch;
  paced(kRoundFrames);
  const double seconds = watch.cpu() / kRoundFrames;
  floor.hide();
  return seconds;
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
    bench::FrameRecord record(session.backend().frameSize());
    std::optional<bench::FloorWindow> floor;
    std::vector<double> game;
    std::vector<double> floorFrame;
    std::vector<double> ratio;
    double gameWall = 0;
    int frame = 0;
    Stopwatch watch;
    for (auto _ : state) {
      session.frames(1);
      if (++frame % kRoundFrames != 0) continue;
      state.PauseTiming();
      game.push_back(watch.cpu() / kRoundFrames);
      gameWall += watch.wall();
      Director::instance().draw(record);
      if (!floor) {
        state.counters["peak_MB"] = peakMegabytes();
        floor.emplace(session.backend().frameSize());
        state.SetLabel(floor->driver());
      }
      if (!floor->ready()) {
        state.SkipWithError("the floor's window cannot be opened");
        state.ResumeTiming();
        break;
      }
      floorFrame.push_back(floorRound(*floor, record, session.backend().media()));
      ratio.push_back(game.back() / floorFrame.back());
      session.frames(kSettleFrames);
      watch.restart();
      state.ResumeTiming();
    }
    if (Director::instance().runningScene()->className() != scene ||
        !Director::instance().isAnimating())
      state.SkipWithError("the scene did not stay");
    if (!ratio.empty()) {
      state.counters["fps"] =
          static_cast<double>(kRoundFrames) * static_cast<double>(game.size()) / gameWall;
      state.counters["game_ms"] = median(game) * 1000;
      state.counters["floor_ms"] = median(floorFrame) * 1000;
      state.counters["ratio"] = median(ratio);
      state.counters["draws"] = record.requested();
      state.counters["visible"] = static_cast<double>(record.draws().size());
    }
  }
  Trace::instance().setKeepInMemory(true);
}

// The main screen (the menu's page), level 11's room (the most nodes of any
// scene) and the ball game, each for three rounds of 100 frames paired with
// the floor's.
const bool registered = [] {
  for (const char* scene : {"MainScreen", "View12", "View14"}) {
    benchmark::RegisterBenchmark((std::string("window/") + scene).c_str(), windowFrames,
                                 std::string(scene))
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kRounds * kRoundFrames);
  }
  return true;
}();

}  // namespace
