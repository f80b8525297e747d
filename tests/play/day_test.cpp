// A child's whole day through the game binary, from an empty data folder:
// the start-up, the title's Play, a child, the level list's level 1, every
// level to its Next with the loading screen between, and level 11's Next
// back to the level list. Each piece of play is a list of script steps in
// tests/play/day/; this file strings them together and reads the trace.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/play/binary_run.h"
#include "tests/play/day_steps.h"

namespace play {
namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60;

// A step file as script lines, with a dump before each tap on Next, so the
// test can see that Next was on the screen when it was tapped. With `trips`,
// the game goes to the background for a while after each tap, lift and wait.
std::string steps(const std::string& name, int character, bool trips) {
  std::string out;
  for (const std::string& line : stepLines(name, character)) {
    if (line == "tap-on UI_Next.png") out += "dump\n";
    out += line + "\n";
    const bool step = line.starts_with("tap") || line.starts_with("up") || line.starts_with("wait");
    if (trips && step) out += "background\nwait 0.7\nforeground\n";
  }
  return out;
}

std::string script(const std::vector<std::string>& names, int character, bool trips = false) {
  std::string out;
  for (const std::string& name : names) out += "# " + name + "\n" + steps(name, character, trips);
  return out;
}

// What a day is made of: the front end, then each level's pieces, each level
// after the first behind a loading screen.
struct Day {
  int character = 2;
  bool soundOff = false;
};

std::vector<std::string> dayPieces(const Day& day) {
  std::vector<std::string> pieces = {"start"};
  if (day.soundOff) pieces.emplace_back("sound_off");
  for (const char* piece :
       {"title", day.character == 1 ? "character1" : "character2", "level_list", "level1"}) {
    pieces.emplace_back(piece);
  }
  const std::vector<std::vector<std::string>> levels = {
      {"level2"}, {"level3"}, {"level4"},
      {"level5"}, {"level6"}, {"level7"},
      {"level8"}, {"level9"}, {"playground_slide", "ambulance", "arm", "ride_home"},
      {"level11"}};
  for (const auto& level : levels) {
    pieces.emplace_back("loading");
    pieces.insert(pieces.end(), level.begin(), level.end());
  }
  pieces.emplace_back("back_to_the_list");
  return pieces;
}

// The scenes a day enters, in order: each level's sub-scenes are new
// instances of its class (level 9: three games of three sets; level 10: the
// playground, the ambulance, the treatment and the ride home).
std::vector<std::string> dayScenes() {
  std::vector<std::string> scenes = {"LoadingScreenStart", "MainScreen", "CharSelection",
                                     "LevelScreen", "View1"};
  const std::vector<std::vector<std::string>> levels = {{"View2", "View2", "View2"},
                                                        {"View3", "View3", "View3"},
                                                        {"View4"},
                                                        {"View5"},
                                                        {"View6", "View6", "View6"},
                                                        {"View7"},
                                                        {"View8"},
                                                        std::vector<std::string>(9, "View9"),
                                                        {"View10", "View11", "View11", "View13"},
                                                        {"View12"}};
  for (const auto& level : levels) {
    scenes.emplace_back("LoadingScreen");
    scenes.insert(scenes.end(), level.begin(), level.end());
  }
  scenes.emplace_back("LevelScreen");
  return scenes;
}

std::vector<std::string> entered(const std::vector<json>& trace) {
  std::vector<std::string> names;
  for (const json& line : linesOf(trace, "enter")) names.push_back(line["name"]);
  return names;
}

const json* findFile(const json& node, const std::string& file) {
  if (node.value("file", "") == file) return &node;
  for (const json& child : node["children"]) {
    if (const json* found = findFile(child, file)) return found;
  }
  return nullptr;
}

// Each dump with the globals written after it.
struct Dump {
  std::string scene;
  json root;
  json globals;
};
std::vector<Dump> dumps(const std::vector<json>& trace) {
  std::vector<Dump> out;
  for (size_t i = 0; i + 1 < trace.size(); ++i) {
    if (trace[i].value("ev", "") != "dump") continue;
    out.push_back({trace[i]["scene"], trace[i]["root"], trace[i + 1]["values"]});
  }
  return out;
}

// The values each "LevelPlay%d" was stored with, in order.
std::map<std::string, std::vector<int>> playCounts(const std::vector<json>& trace) {
  std::map<std::string, std::vector<int>> counts;
  for (const json& line : linesOf(trace, "store")) {
    const std::string key = line.value("key", "");
    if (line["op"] == "setInteger" && key.starts_with("LevelPlay")) {
      counts[key].push_back(line["value"]);
    }
  }
  return counts;
}

class WholeDay : public testing::Test {
 protected:
  // Plays the pieces through the binary; the trace, once it ran clean.
  std::vector<json> play(BinaryRun& run, const std::string& script) {
    const int status = run.run(script, "--java isLoadinterstitialAd=YES");
    const std::string errors = run.errors();
    EXPECT_EQ(status, 0) << errors.substr(errors.size() > 2000 ? errors.size() - 2000 : 0);
    std::vector<json> trace = run.trace();
    EXPECT_EQ(lastEvent(trace), "end");
    if (HasFailure()) run.keep();
    return trace;
  }

  // What every day shows, played for the `visit`-th time on its data folder.
  static void expectDay(const std::vector<json>& trace, int visit) {
    EXPECT_EQ(entered(trace), dayScenes());

    // Every level counted once: level 1 by the level list's pick, the others
    // by the loading screen that announces them.
    std::map<std::string, std::vector<int>> expected;
    for (int n = 1; n <= 11; ++n) expected["LevelPlay" + std::to_string(n)] = {visit};
    EXPECT_EQ(playCounts(trace), expected);

    // LEVEL_NO names the next level at each loading screen, and level 11's
    // Next sets it back to 1; a loading screen starts every level at its
    // first sub-scene.
    std::vector<int> levels;
    int nexts = 0;
    for (const Dump& d : dumps(trace)) {
      if (d.scene == "LoadingScreen" || d.scene == "LevelScreen") {
        levels.push_back(d.globals["LEVEL_NO"]);
        EXPECT_EQ(d.globals["RSCENE_NO"], 1) << d.scene;
        continue;
      }
      // Before each tap on Next: Next stands on the screen, where a finger reaches.
      const json* next = findFile(d.root, "UI_Next.png");
      ASSERT_NE(next, nullptr) << d.scene;
      const json& box = (*next)["world"];
      const double x = box["x"].get<double>() + box["w"].get<double>() / 2;
      const double y = box["y"].get<double>() + box["h"].get<double>() / 2;
      EXPECT_TRUE(x >= 0 && x <= 768 && y >= 0 && y <= 1024)
          << d.scene << " Next at " << x << ", " << y;
      ++nexts;
    }
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1}));
    // Levels 1 to 8 and 11, three games of level 9 and the ride home.
    EXPECT_EQ(nexts, 9 + 3 + 1);
  }

  // The rating prompt: never on the first run of an installation; on every
  // later one once per loading screen, on the first tick that finds more than
  // 50 %: the 52nd, 0.2 s + 52 x 0.1 s after the screen opens.
  static void expectRatingPrompts(const std::vector<json>& trace, bool firstRun) {
    std::vector<double> openings;
    for (const json& line : linesOf(trace, "enter")) {
      if (line["name"] == "LoadingScreen") openings.push_back(line["t"]);
    }
    std::vector<double> prompts;
    for (const json& line : linesOf(trace, "java")) {
      if (line["method"] == "Review_Popup") prompts.push_back(line["t"]);
    }
    if (firstRun) {
      EXPECT_TRUE(prompts.empty());
      return;
    }
    ASSERT_EQ(prompts.size(), openings.size());
    for (size_t i = 0; i < prompts.size(); ++i) {
      EXPECT_NEAR(prompts[i] - openings[i], 5.4, 1.5 * kFrame) << "loading screen " << i + 1;
    }
  }

  // The first start-up stores the first-run flag; later ones leave it.
  static size_t firstRunFlags(const std::vector<json>& trace) {
    size_t n = 0;
    for (const json& line : linesOf(trace, "store")) {
      n += line.value("key", "") == "FirstTimeRateUs" && line["op"] == "setBool" ? 1 : 0;
    }
    return n;
  }
};

TEST_F(WholeDay, FirstChildPlaysTheDay) {
  BinaryRun run("day-first-child");
  const auto trace = play(run, script(dayPieces({.character = 1}), 1));
  expectDay(trace, 1);
  for (const Dump& d : dumps(trace)) EXPECT_EQ(d.globals["CHARACTER_NO"], 1) << d.scene;
}

TEST_F(WholeDay, SecondChildPlaysTheDayTwice) {
  BinaryRun run("day-second-child");
  for (const int visit : {1, 2}) {
    SCOPED_TRACE(visit);
    const auto trace = play(run, script(dayPieces({.character = 2}), 2));
    expectDay(trace, visit);
    expectRatingPrompts(trace, visit == 1);
    EXPECT_EQ(firstRunFlags(trace), visit == 1 ? 1U : 0U);
  }
}

TEST_F(WholeDay, WithTheSoundOffNoEffectIsHeard) {
  BinaryRun run("day-sound-off");
  const auto trace = play(run, script(dayPieces({.character = 2, .soundOff = true}), 2));
  expectDay(trace, 1);
  // The switch turns the music down; from then on the feedback sounds are
  // not played at all and every other sound plays at volume 0.
  const auto feedback = [](const std::string& file) {
    return file == "Tap Button.mp3" || file == "Other button.mp3" ||
           file == "Level Complete particle.mp3" || file.starts_with("vac_snd_") ||
           file.starts_with("EventCompleteSFX");
  };
  bool off = false;
  size_t silent = 0;
  for (const json& line : linesOf(trace, "audio")) {
    if (line["op"] == "volume" && line["volume"] == 0) off = true;
    if (!off || line["op"] != "play") continue;
    EXPECT_FALSE(feedback(line["file"])) << line.dump();
    EXPECT_EQ(line["volume"], 0) << line.dump();
    ++silent;
  }
  EXPECT_TRUE(off);
  EXPECT_GT(silent, 100U);
  for (const Dump& d : dumps(trace)) EXPECT_EQ(d.globals["MUSIC"], 0) << d.scene;
}

TEST_F(WholeDay, TripsToTheBackgroundBetweenStepsLeaveTheDayAsItWas) {
  // The background only stops the frame loop: the day goes on where it stood.
  BinaryRun run("day-trips");
  expectDay(play(run, script(dayPieces({.character = 2}), 2, true)), 1);
}

TEST_F(WholeDay, LegTreatmentPlaysToTheRideHome) {
  BinaryRun run("day-leg");
  const auto trace = play(run, script({"start", "level10_from_loading", "playground_trampoline",
                                       "ambulance", "leg", "ride_home", "loading"},
                                      1));
  EXPECT_EQ(entered(trace),
            (std::vector<std::string>{"LoadingScreenStart", "MainScreen", "LoadingScreen", "View10",
                                      "View11", "View11", "View13", "LoadingScreen", "View12"}));
  EXPECT_EQ(playCounts(trace),
            (std::map<std::string, std::vector<int>>{{"LevelPlay10", {1}}, {"LevelPlay11", {1}}}));
  std::vector<int> levels;
  for (const Dump& d : dumps(trace)) {
    if (d.scene == "LoadingScreen") levels.push_back(d.globals["LEVEL_NO"]);
    if (d.scene == "View13") {
      EXPECT_EQ(d.globals["SurgeryNO"], 2) << "the trampoline hurts the leg";
    }
  }
  EXPECT_EQ(levels, (std::vector<int>{10, 11}));
}

}  // namespace
}  // namespace play
