// Random play as a child plays: for each scene of the game, seeded runs of the
// sanitizer-built binary with thousands of taps, drags, rubs, stray moves,
// back keys and trips to the background, over the whole screen and over the
// scene's own nodes, with taps in every frame of a fade and the back key
// pressed again and again. Each run must end cleanly, with no sanitizer
// report and no leak, within its time, the scene's node count must stay
// bounded and the scene stack shallow.
//
// BRINLOFT_RANDOM_PLAY_ROUNDS (default 1) plays that many rounds of seeds per
// scene, for a longer run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/play/binary_run.h"
#include "tests/play/day_steps.h"

namespace play {
namespace {

using nlohmann::json;

struct SceneCase {
  const char* name;
  // Script lines that bring the scene up.
  const char* setup;
  // The day's step file that plays it, so that random play can begin at any
  // step of it; none where the day has no piece of its own.
  const char* steps = nullptr;
};

// Every class of the scene table, each sub-scene on its own; the pop-ups are
// pushed over a level, as a child reaches them.
const SceneCase kScenes[] = {
    {"LoadingScreenStart", ""},
    {"MainScreen", "open MainScreen\n"},
    // Its day's steps begin where the day's do: once the opening scroll has
    // shown the second child and the pages take a swipe, 2.3 s after it opens.
    {"CharSelection", "open CharSelection\nwait 3\n", "character1"},
    {"LevelScreen", "open LevelScreen\n", "level_list"},
    {"LoadingScreen", "set LEVEL_NO 3\nopen LoadingScreen\n"},
    {"LoadingScreenToTitle", "set LEVEL_NO 0\nopen LoadingScreen\n"},
    {"Ad_Popup", "open View1\nwait 0.5\nkey back\n"},
    // The new-game icon at (60, 820 + 120) in the level, on the screen: a plain
    // tap, since play may have left a fade that holds the level back.
    {"PopupLevelScreen", "open View5\nwait 0.6\ntap 60 852\n"},
    {"View1", "open View1\n", "level1"},
    {"View2_1", "set RSCENE_NO 1\nopen View2\n", "level2"},
    {"View2_2", "set RSCENE_NO 2\nopen View2\n"},
    {"View2_3", "set RSCENE_NO 3\nopen View2\n"},
    {"View3_1", "set RSCENE_NO 1\nopen View3\n", "level3"},
    {"View3_2", "set RSCENE_NO 2\nopen View3\n"},
    {"View3_3", "set RSCENE_NO 3\nopen View3\n"},
    {"View4", "open View4\n", "level4"},
    {"View5", "open View5\n", "level5"},
    {"View6_1", "set RSCENE_NO 1\nopen View6\n", "level6"},
    {"View6_2", "set RSCENE_NO 2\nopen View6\n"},
    {"View6_3", "set RSCENE_NO 3\nopen View6\n"},
    {"View7", "open View7\n", "level7"},
    {"View8", "open View8\n", "level8"},
    {"View9_1", "set RSCENE_NO 1\nset MiniL_NO 1\nopen View9\n", "level9"},
    {"View9_2", "set RSCENE_NO 2\nset MiniL_NO 2\nopen View9\n"},
    {"View9_3", "set RSCENE_NO 3\nset MiniL_NO 3\nopen View9\n"},
    {"View10", "open View10\n", "playground_slide"},
    {"View11_Ambulance", "set RSCENE_NO 1\nset SurgeryNO 1\nopen View11\n", "ambulance"},
    {"View11_Arm", "set RSCENE_NO 2\nset SurgeryNO 1\nopen View11\n", "arm"},
    {"View11_Leg", "set RSCENE_NO 2\nset SurgeryNO 2\nopen View11\n", "leg"},
    {"View12", "open View12\n", "level11"},
    {"View13", "open View13\n", "ride_home"},
    {"View14", "open View14\n"},
};

// The case's name in the test list.
void PrintTo(const SceneCase& scene, std::ostream* out) { *out << scene.name; }

constexpr int kActionsPerSeed = 1000;
constexpr int kSeedsPerRound = 3;
// A dump every so many actions, for the node count.
constexpr int kDumpEvery = 50;

struct Point {
  double x;
  double y;
};

// The nodes of one dump.
size_t nodeCount(const json& node) {
  size_t n = 1;
  for (const json& child : node["children"]) n += nodeCount(child);
  return n;
}

// The centres of the nodes a finger can reach, visible or not.
void reachable(const json& node, std::vector<Point>& out) {
  const json& box = node["world"];
  const double x = box["x"].get<double>() + box["w"].get<double>() / 2;
  const double y = box["y"].get<double>() + box["h"].get<double>() / 2;
  if (x >= 0 && x <= 768 && y >= 0 && y <= 1024) out.push_back({x, y});
  for (const json& child : node["children"]) reachable(child, out);
}

// One run's script of random play, from the scene's own nodes and the seed.
class Child {
 public:
  Child(uint64_t seed, std::vector<Point> nodes) : rng_(seed), nodes_(std::move(nodes)) {}

  // Random play in pieces of `kDumpEvery` actions, each closed by a dump.
  std::vector<std::string> play(int actions) {
    std::vector<std::string> pieces;
    for (int i = 0; i < actions; i += kDumpEvery) {
      for (int k = 0; k < kDumpEvery; ++k) action();
      pieces.push_back(lines_ + "dump\n");
      lines_.clear();
    }
    return pieces;
  }

 private:
  double uniform(double from, double to) { return std::uniform_real_distribution(from, to)(rng_); }
  int between(int from, int to) { return std::uniform_int_distribution(from, to)(rng_); }
  bool chance(double p) { return uniform(0, 1) < p; }

  // A point anywhere in the design space, or on one of the scene's nodes.
  Point point() {
    if (nodes_.empty() || chance(0.3)) return {uniform(0, 768), uniform(0, 1024)};
    const Point& p = nodes_[static_cast<size_t>(between(0, static_cast<int>(nodes_.size()) - 1))];
    return {p.x + uniform(-8, 8), p.y + uniform(-8, 8)};
  }
  void say(const std::string& command, Point p) {
    lines_ += command + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  }
  void say(const std::string& line) { lines_ += line + "\n"; }

  void action() {
    const int kind = between(0, 99);
    if (kind < 25) {
      say("tap", point());
    } else if (kind < 35) {
      // A tap, then a tap in each frame on the same spot: whatever fade the
      // first one started gets tapped all through.
      const Point p = point();
      for (int n = between(3, 40); n > 0; --n) say("tap", p);
    } else if (kind < 50) {
      const Point from = point();
      const Point to = point();
      lines_ += "drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
                std::to_string(to.x) + " " + std::to_string(to.y) + " " +
                std::to_string(chance(0.2) ? 0.0 : uniform(0.02, 0.8)) + "\n";
    } else if (kind < 60) {
      // A rub: down, wobbling moves about one spot, up.
      const Point p = point();
      say("down", p);
      for (int n = between(1, 150); n > 0; --n) say("move", {p.x + uniform(-6, 6), p.y});
      if (chance(0.8)) say("up");
    } else if (kind < 64) {
      say(chance(0.5) ? "move" : "up", point());
    } else if (kind < 67) {
      say("key back");
    } else if (kind < 70) {
      // The back key again and again, through any transition it starts.
      for (int n = between(2, 15); n > 0; --n) say("key back");
    } else if (kind < 75) {
      say("background");
      if (chance(0.5)) say("tap", point());
      say("wait " + std::to_string(uniform(0, 2)));
      say("foreground");
    } else if (kind < 99 || chance(0.5)) {
      say(chance(0.5) ? "frames " + std::to_string(between(1, 30))
                      : "wait " + std::to_string(uniform(0, 2.5)));
    } else {
      // Back to the scene itself, wherever play has led: the run ends and the
      // next one opens the scene afresh (opened here, it would only replace
      // the top of the stack and leave the scenes beneath).
      say("quit");
    }
  }

  std::mt19937_64 rng_;
  std::vector<Point> nodes_;
  std::string lines_;
};

// The scene's steps as the day plays them, up to a wait picked by the seed
// (none at all included), without the dumps that would count as pieces.
std::string stepsUpTo(const char* file, uint64_t seed) {
  const std::vector<std::string> lines = stepLines(file, 1);
  const auto waits =
      static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("wait ");
      }));
  std::mt19937_64 rng(seed);
  size_t left = std::uniform_int_distribution<size_t>(0, waits)(rng);
  std::string out;
  for (const std::string& line : lines) {
    if (left == 0) break;
    if (line.starts_with("wait ")) --left;
    if (line != "dump") out += line + "\n";
  }
  return out;
}

int rounds() {
  const char* text = std::getenv("BRINLOFT_RANDOM_PLAY_ROUNDS");
  const int n = text != nullptr ? std::atoi(text) : 1;
  return std::max(n, 1);
}

class RandomPlay : public testing::TestWithParam<SceneCase> {
 protected:
  // Runs the script under the leak checker, checks what any run must show
  // and gives its trace.
  static std::vector<json> expectCleanRun(BinaryRun& run, const std::string& script) {
    const int status = run.run(script, "", "ASAN_OPTIONS=detect_leaks=1", 300);
    const std::string errors = run.errors();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"}) {
      EXPECT_EQ(errors.find(report), std::string::npos) << errors.substr(errors.find(report));
    }
    EXPECT_NE(status, 124) << "no end within the time limit";
    EXPECT_EQ(status, 0) << errors.substr(errors.size() > 2000 ? errors.size() - 2000 : 0);
    std::vector<json> trace = run.trace();
    EXPECT_EQ(lastEvent(trace), "end");

    // However long play goes on, each scene holds about what it held when
    // first seen; what a step adds (stitches, lines, effects) is bounded by
    // the steps.
    std::map<std::string, std::pair<size_t, size_t>> counts;  // first, most
    for (const json& d : linesOf(trace, "dump")) {
      // At most a pop-up over a paused level, and one more on its way.
      EXPECT_LE(d["stack"].size(), 3U) << d["stack"].dump();
      const size_t n = nodeCount(d["root"]);
      auto& [first, most] = counts.try_emplace(d["stack"].dump(), n, n).first->second;
      most = std::max(most, n);
    }
    for (const auto& [stack, count] : counts) {
      EXPECT_LE(count.second, 2 * count.first + 200) << stack << " first held " << count.first;
    }
    return trace;
  }
};

TEST_P(RandomPlay, EndsCleanlyWithTheNodeCountBounded) {
  const SceneCase& scene = GetParam();
  BinaryRun run(std::string("random-") + scene.name);

  // The scene's nodes over its first seconds, where random play aims.
  std::string probe = scene.setup;
  for (const char* wait : {"0.1", "0.9", "2", "5"}) {
    probe += std::string("wait ") + wait + "\ndump\n";
  }
  // And the pause pop-up's buttons, which the back key brings over a level.
  probe += "key back\nwait 0.1\ndump\n";
  ASSERT_EQ(run.run(probe), 0) << run.errors();
  std::vector<Point> nodes;
  for (const json& d : linesOf(run.trace(), "dump")) reachable(d["root"], nodes);
  ASSERT_FALSE(nodes.empty());

  const int seeds = kSeedsPerRound * rounds();
  int runs = 0;
  double played = 0;
  for (int r = 0; r < seeds; ++r) {
    const uint64_t seed = std::hash<std::string>{}(scene.name) + static_cast<uint64_t>(r);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<std::string> pieces = Child(seed, nodes).play(kActionsPerSeed);
    if (scene.steps != nullptr) pieces.front() = stepsUpTo(scene.steps, seed) + pieces.front();
    // The back key ends the game on the title screen, and play often leads
    // there: the next run goes on from the piece after the one that ended.
    for (size_t next = 0; next < pieces.size();) {
      std::string script = scene.setup;
      for (size_t k = next; k < pieces.size(); ++k) script += pieces[k];
      const std::vector<json> trace = expectCleanRun(run, script);
      if (HasFailure()) {
        run.keep();
        ADD_FAILURE() << "the run is kept in " << run.folder();
        return;
      }
      next += linesOf(trace, "dump").size() + 1;
      ++runs;
      if (!trace.empty() && trace.back().is_object()) played += trace.back().value("t", 0.0);
    }
  }
  std::cout << scene.name << ": " << seeds * kActionsPerSeed << " actions in " << runs << " runs, "
            << played << " s of play\n";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RandomPlay, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<SceneCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace play
