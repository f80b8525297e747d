// The game binary as outside checks drive it: a headless script in, exit
// status and JSON Lines trace out, in the formats the checks are written against.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/play/binary_run.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test a run folder named after the test, so tests do not read each other's scripts,
// traces or assets. Tests call `run` first and then read `trace()` and `errors()`, which tell of
// the latest run only.
class BinaryTest : public testing::Test {
 protected:
  // Member initializers run before this body, so `folder_` already names the run's folder.
  BinaryTest() { fs::create_directories(folder_ / "assets"); }

  // Runs the binary headless on `script`, with the test's own asset folder
  // unless `ownAssets` is false, when it looks for its assets where it does by
  // itself, after the shell commands `before`; returns its exit status.
  int run(const std::string& script, const std::string& extra = {}, bool ownAssets = true,
          const std::string& before = {}) {
    // The variable is removed from the environment as well, since a value set on the developer's
    // machine would otherwise choose the asset folder.
    if (!ownAssets) {
      return binary_.run(script, extra, before + home() + " env -u BRINLOFT_ASSETS", kSeconds);
    }
    // The options in `extra` come after the fixture's own `--assets`, so a case that passes
    // `--assets ''` gives the option twice and the empty one must still be noticed.
    return binary_.run(script, "--assets '" + (folder_ / "assets").string() + "' " + extra,
                       before + home(), kSeconds);
  }
  // The user's data folder is one of the test's own, which no run should ever make.
  [[nodiscard]] std::string home() const {
    // The single quotes keep a path with spaces in one piece for the shell. The leading space in
    // the result separates the assignments from whatever `before` ends with.
    const std::string home = "'" + (folder_ / "home").string() + "'";
    return " HOME=" + home + " XDG_DATA_HOME=" + home;
  }
  // Far longer than any of these runs takes: a run that hits it hangs.
  static constexpr int kSeconds = 60;
  [[nodiscard]] std::vector<json> trace() const { return binary_.trace(); }
  [[nodiscard]] std::string errors() const { return binary_.errors(); }

  play::BinaryRun binary_{std::string("svc_binary_") +
                          testing::UnitTest::GetInstance()->current_test_info()->name()};
  // Has to stay below `binary_`: members are initialized in the order of declaration, and this one
  // asks `binary_` for its folder.
  fs::path folder_{binary_.folder()};
};

// A set, so that two objects compare by exactly which keys they have, whatever the order they were
// written in.
std::set<std::string> keysOf(const json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

void expectRect(const json& rect, const std::string& where) {
  EXPECT_EQ(keysOf(rect), (std::set<std::string>{"x", "y", "w", "h"})) << where;
  for (const auto& [key, value] : rect.items()) EXPECT_TRUE(value.is_number()) << where;
}

// Every node of a dump: the common fields, then the fields of its type.
void expectNode(const json& node, std::set<std::string>& types) {
  // `at` throws on a missing key, so a node without one of the common fields ends the test instead
  // of passing quietly.
  const std::string type = node.at("type");
  types.insert(type);
  for (const char* key : {"tag", "x", "y", "sx", "sy", "rot", "opacity", "z", "actions"}) {
    EXPECT_TRUE(node.at(key).is_number()) << type << " " << key;
  }
  EXPECT_TRUE(node.at("visible").is_boolean()) << type;
  expectRect(node.at("box"), type + " box");
  expectRect(node.at("world"), type + " world");
  // The check goes one way: a listed type must have these fields, but further fields are allowed,
  // and a type that is not listed is held to the common fields alone.
  const std::map<std::string, std::vector<std::string>> extras = {
      {"progress", {"percentage"}},
      {"label", {"text"}},
      {"skeleton", {"file", "animation", "slots"}},
      {"particle", {"file"}},
      {"button", {"enabled", "file"}},
      {"scroll", {"enabled"}},
      {"pageview", {"enabled"}},
      {"layout", {"enabled"}}};
  if (const auto found = extras.find(type); found != extras.end()) {
    for (const std::string& key : found->second) EXPECT_TRUE(node.contains(key)) << type << key;
  }
  // A leaf needs a `children` array too, even if empty, because `at` throws without it. The one
  // `types` set is handed down, so it ends up with the types of the whole tree.
  for (const json& child : node.at("children")) expectNode(child, types);
}

TEST_F(BinaryTest, ScriptThatTapsDragsAndWaitsWritesTheTraceLines) {
  // The length of the script is part of the test. At 60 frames a second the waits take 60 and 30
  // frames, the tap 2, the drag 14 with its press and release, and down, move and up one each: 60
  // + 2 + 14 + 3 + 30 = 109. Changing a command changes the end time expected below.
  ASSERT_EQ(run("# taps, drags and waits\n"
                "wait 1\n"
                "tap 384 512\n"
                "drag 100 100 300 300 0.2\n"
                "down 10 10\nmove 20 20\nup\n"
                "wait 0.5\n"
                "dump\n"),
            0)
      << errors();
  const std::vector<json> lines = trace();
  ASSERT_GE(lines.size(), 4U);

  // Each kind of line with exactly its keys (besides "ev" and "t").
  const std::map<std::string, std::set<std::string>> keys = {
      {"scene", {"op", "name", "fade"}},
      {"enter", {"name"}},
      {"java", {"class", "method", "sig", "args", "ret"}},
      {"particle", {"file", "x", "y", "z"}},
      {"dump", {"scene", "stack", "root"}},
      {"globals", {"values"}},
      {"end", {}}};
  // Audio lines are looked up by `op`, since their keys differ from one operation to the next.
  const std::map<std::string, std::set<std::string>> audio = {
      {"play", {"file", "loop", "volume", "id"}},
      {"stop", {"id"}},
      {"volume", {"id", "volume"}},
      {"pauseAll", {}},
      {"resumeAll", {}},
      {"stopAll", {}},
      {"uncacheAll", {}}};
  double last = 0;
  std::set<std::string> types;
  bool tagged = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const json& line = lines[i];
    SCOPED_TRACE(line.dump());
    ASSERT_TRUE(line.at("t").is_number());
    EXPECT_GE(line["t"].get<double>(), last) << "time never goes back";
    last = line["t"];
    const std::string ev = line.at("ev");
    std::set<std::string> rest = keysOf(line);
    rest.erase("ev");
    rest.erase("t");
    // What is left in `rest` is compared whole, so a surplus key fails as a missing one does. For
    // example, a stop line with ev, op, id and t is reduced to id, which is what the table gives
    // for "stop".
    if (ev == "audio") {
      rest.erase("op");
      ASSERT_TRUE(audio.contains(line.at("op"))) << "audio op";
      EXPECT_EQ(rest, audio.at(line["op"]));
    } else if (ev == "store") {
      const std::string op = line.at("op");
      EXPECT_TRUE(op == "setInteger" || op == "setBool" || op == "flush");
      const std::set<std::string> expected =
          op == "flush" ? std::set<std::string>{"op"} : std::set<std::string>{"op", "key", "value"};
      EXPECT_EQ(rest, expected);
    } else if (ev == "log") {
      EXPECT_TRUE(line.at("text").is_string());
      // A line under a tag keeps it, as the entry's "main" line has one.
      if (line.contains("tag")) {
        EXPECT_TRUE(line["tag"].is_string());
        tagged = true;
      }
      // Erasing a key that is not there does nothing, so lines with and without a tag both come
      // down to `text`.
      rest.erase("tag");
      EXPECT_EQ(rest, std::set<std::string>{"text"});
    } else {
      // Stops the test here with a readable message; `keys.at` below would throw for an event the
      // table does not have.
      ASSERT_TRUE(keys.contains(ev)) << "unknown ev";
      EXPECT_EQ(rest, keys.at(ev));
    }
    if (ev == "scene") {
      EXPECT_TRUE(std::set<std::string>({"run", "replace", "push", "pop"}).contains(line["op"]));
      EXPECT_TRUE(line["fade"].is_null() || line["fade"].is_number());
    }
    if (ev == "dump") {
      // The stack is written from bottom to top, so its last name is the scene being dumped.
      EXPECT_EQ(line["stack"].back(), line["scene"]);
      expectNode(line["root"], types);
      // Guards the look at the following line: a dump that came last would be read past the end of
      // the vector.
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(lines[i + 1]["ev"], "globals") << "the globals follow each dump";
      EXPECT_TRUE(lines[i + 1]["values"].is_object());
    }
  }
  EXPECT_EQ(lines.front()["t"], 0.0);
  EXPECT_TRUE(types.contains("scene"));
  // Without this the tag check above could pass by never meeting a tagged line.
  EXPECT_TRUE(tagged);
  EXPECT_EQ(lines.back(), (json{{"ev", "end"}, {"t", lines.back()["t"]}}));
  // 1 s, tap 2 frames, drag 1 + 12 + 1, down, move, up, 0.5 s: 109 frames.
  EXPECT_DOUBLE_EQ(lines.back()["t"].get<double>(), 109.0 / 60);
}

// Every node of a dump, depth first.
void collectNodes(const json& node, std::vector<json>& out) {
  // Each entry is a copy that still contains its children, so a node can be examined after the
  // parsed trace is gone.
  out.push_back(node);
  for (const json& child : node.at("children")) collectNodes(child, out);
}

TEST_F(BinaryTest, RunFromTheBuildFolderItFindsTheRepositorysStandInSizes) {
  ASSERT_EQ(run("wait 0.1\ndump\n", "", false), 0) << errors();
  std::vector<json> nodes;
  for (const json& line : trace()) {
    if (line["ev"] == "dump") collectNodes(line["root"], nodes);
  }
  // Many kinds of node have no `file`; `value` gives the empty string for them, where `at` would
  // throw.
  const auto background = std::find_if(nodes.begin(), nodes.end(), [](const json& node) {
    return node.value("file", "") == "KVT_010622_LSBG.png";
  });
  // Has to be an ASSERT, as the lines below dereference the iterator.
  ASSERT_NE(background, nodes.end());
  EXPECT_EQ((*background)["box"]["w"], 768) << "the size the repository's table gives";
  EXPECT_EQ((*background)["box"]["h"], 1024);
}

TEST_F(BinaryTest, BadInputStopsWithStatusTwoAndSaysWhere) {
  const std::string folder = folder_.string();
  const std::string fifo = (folder_ / "fifo").string();
  // Opening a FIFO to read normally waits for a writer, and none ever comes here, so a binary that
  // opened it that way would hang until the time limit.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string script;
    std::string options;
    std::string says;
  };
  const Case cases[] = {
      {"wait 0.5\ntap 10 10\n\n# a comment\ntap ten 10\ndump\n", "", "line 5: 'tap'"},
      {"wait 0.1\nleap 1 2\ndump\n", "", "line 2: unknown command 'leap'"},
      {"dump\n", "--frame 0x10", "--frame"},
      {"dump\n", "--frame ''", "--frame"},
      // An empty value is no value: `--data "$DIR"` with DIR unset would
      // count plays into the player's own store.
      {"dump\n", "--data ''", "--data needs a value, not an empty one"},
      {"dump\n", "--trace ''", "--trace needs a value, not an empty one"},
      {"dump\n", "--assets ''", "--assets needs a value, not an empty one"},
      {"dump\n", "--script ''", "--script needs a value, not an empty one"},
      {"dump\n", "--script '" + folder + "'", folder + ": cannot be read: is a folder"},
      {"dump\n", "--script /dev/zero", "/dev/zero: cannot be read: is a character device"},
      {"dump\n", "--script '" + fifo + "'", fifo + ": cannot be read: is a FIFO"},
      {"dump\n", "--trace '" + folder + "'",
       "cannot write the trace to " + folder + ": Is a directory"},
      {"dump\n", "--trace '" + folder + "/nowhere/trace.jsonl'",
       "cannot write the trace to " + folder + "/nowhere/trace.jsonl: No such file or directory"},
      {"dump\n", "--java isLoadInterstitialAd=YES",
       "--java isLoadInterstitialAd=YES: the Java stand-in knows no method "
       "'isLoadInterstitialAd': the nearest is 'isLoadinterstitialAd'"},
      {"wait 0.1\njava isLoadInterstitialAd YES\ndump\n", "",
       "line 2: 'java': the Java stand-in knows no method 'isLoadInterstitialAd': the nearest "
       "is 'isLoadinterstitialAd'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options + " " + c.script);
    EXPECT_EQ(run(c.script, c.options), 2);
    EXPECT_NE(errors().find(c.says), std::string::npos) << errors();
    // In the cases with a bad script line the dump stands after it, so a dump in the trace would
    // mean the run went on past the error.
    for (const json& line : trace()) EXPECT_NE(line["ev"], "dump") << "nothing after the bad line";
    EXPECT_FALSE(fs::exists(folder_ / "home")) << "nothing is stored in the user's data folder";
  }
}

// The trace is made anew when it opens, so one that names the script would
// empty it before a line of it is read.
TEST_F(BinaryTest, ATraceThatNamesTheScriptLeavesTheScriptAsItWas) {
  const std::string script = binary_.scriptPath();
  EXPECT_EQ(run("dump\n", "--trace '" + script + "'"), 2);
  EXPECT_NE(errors().find("--trace " + script + " names the script itself"), std::string::npos)
      << errors();
  std::ifstream in(script);
  // Reads the whole file back, so a script that was emptied or overwritten by trace lines fails
  // alike.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "dump\n");
}

TEST_F(BinaryTest, AScriptFileOfAtMost64MiBIsRead) {
  // 64 shifted left by 20 bits is 67108864, the number the error message further down must name.
  constexpr size_t kMost = size_t{64} << 20;
  const std::string big = (folder_ / "big.txt").string();
  const std::string command = "dump\n";
  // The filler is one long comment line: 5 bytes of command and 67108859 of '#' reach the bound
  // exactly, and the script still does nothing but dump.
  std::ofstream(big, std::ios::binary) << command << std::string(kMost - command.size(), '#');
  ASSERT_EQ(fs::file_size(big), kMost);
  EXPECT_EQ(run("", "--script '" + big + "'"), 0) << errors();
  // The script given to `run` is empty, so this one dump can only come from the big file.
  EXPECT_EQ(play::linesOf(trace(), "dump").size(), 1U);

  // One byte more makes 67108865, the smallest size that is refused.
  std::ofstream(big, std::ios::binary | std::ios::app) << '#';
  EXPECT_EQ(run("", "--script '" + big + "'"), 2);
  EXPECT_NE(errors().find(big + ": cannot be read: holds 67108865 bytes, more than 67108864"),
            std::string::npos)
      << errors();
  EXPECT_TRUE(play::linesOf(trace(), "dump").empty());
}

TEST_F(BinaryTest, AWriteThatFailsEndsTheRunWithStatusOneAndSaysWhy) {
  // The path is needed for the expected message and for reading the raw bytes later. The variable
  // hides the fixture's method of the same name, hence `this->trace()` below.
  const std::string trace = (folder_ / "trace.jsonl").string();
  struct Case {
    const char* script;
    const char* options;
    // Before the command: a file may grow to 8 blocks of 512 bytes, and one
    // that would grow further fails its write instead of killing the run.
    bool smallFiles;
    std::string says;
  };
  // A picture cut short is removed, not left behind empty.
  const std::string shot = (folder_ / "shot.png").string();
  const std::string cutShort = "wait 0.1\nscreenshot " + shot + "\ndump\n";
  // The order matters: the case whose trace outgrows the limit has to stay last, because the
  // checks after the loop read the trace file it leaves behind.
  const Case cases[] = {
      {"wait 0.1\ndump\n", "--trace /dev/full", false,
       "brinloft: cannot write the trace to /dev/full: No space left on device"},
      {"wait 0.1\nscreenshot /dev/full\ndump\n", "", false,
       "cannot write /dev/full: No space left on device"},
      {cutShort.c_str(), "", true, "cannot write " + shot + ": File too large"},
      {"wait 1\ndump\nwait 1\ndump\nwait 1\ndump\n", "", true,
       "brinloft: cannot write the trace to " + trace + ": File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Status 1 stands for a failed write, apart from the 2 that bad input gives.
    EXPECT_EQ(run(c.script, c.options, true, c.smallFiles ? "trap '' XFSZ; ulimit -f 8;" : ""), 1);
    EXPECT_NE(errors().find(c.says), std::string::npos) << errors();
    // Nothing after the failed write: the screenshot's script stops before its dump.
    if (!c.smallFiles) {
      EXPECT_TRUE(play::linesOf(this->trace(), "dump").empty());
    }
  }
  EXPECT_FALSE(fs::exists(shot));
  // The last run's disk was full: its trace holds whole lines only, up to the one that did not fit.
  std::ifstream in(trace, std::ios::binary);
  // The braces are needed: with parentheses this line would declare a function.
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(text.empty());
  // 8 blocks of 512 bytes are 4096, the most the limit lets the file hold.
  EXPECT_LE(text.size(), 4096U);
  EXPECT_EQ(text.back(), '\n') << "the trace ends inside a line";
  const std::vector<json> lines = this->trace();
  for (const json& line : lines) EXPECT_TRUE(line.is_object()) << "a line that is not whole";
  // An `end` line would claim a complete run, so a trace that was cut short must not have one.
  EXPECT_NE(play::lastEvent(lines), "end");
}

TEST_F(BinaryTest, AnAssetFolderThatIsNotThereIsSaidOnceAtStart) {
  const std::string nowhere = (folder_ / "nowhere").string();
  const std::string file = binary_.scriptPath();
  // With the variable removed, the first two cases can only get their folder from the option; the
  // third sets it and passes no option.
  const std::string unset = home() + " env -u BRINLOFT_ASSETS";
  struct Case {
    std::string options;
    std::string environment;
    std::string says;
  };
  const Case cases[] = {
      {"--assets '" + nowhere + "'", unset, "the asset folder " + nowhere + " is not there"},
      {"--assets '" + file + "'", unset, "the asset folder " + file + " is not a folder"},
      {"", home() + " BRINLOFT_ASSETS='" + nowhere + "'",
       "the asset folder " + nowhere + " is not there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options + c.environment);
    // Calls `binary_` directly, since the fixture's `run` would add an `--assets` of its own. The
    // status is 0 because a missing asset folder is reported but does not stop the run.
    ASSERT_EQ(binary_.run("wait 0.1\n", c.options, c.environment, kSeconds), 0) << errors();
    const std::string said = errors();
    const size_t at = said.find(c.says);
    ASSERT_NE(at, std::string::npos) << said;
    // The search resumes one character after the first match, so it finds only a second copy of
    // the message.
    EXPECT_EQ(said.find(c.says, at + 1), std::string::npos) << "said once";
    EXPECT_NE(said.find("missing picture"), std::string::npos) << "the pictures stand in";
  }
}

TEST_F(BinaryTest, JavaAnswersThatAreNotUtf8AreTracedReplacedAndTheRunEnds) {
  // Neither 0xFE nor 0xFF can occur in UTF-8. One answer comes from the script and the other from
  // the command line, so both ways in are covered. Each escape ends where it should because N and
  // Y are not hexadecimal digits.
  EXPECT_EQ(run("java isLoadinterstitialAd \xFENO\nwait 2\n", "--java 'isIconLoaded=\xFFYES'"), 0)
      << errors();
  const std::vector<json> lines = trace();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["ev"], "end");
  int answers = 0;
  for (const json& line : lines) {
    if (line["ev"] == "java" && line["method"] == "isLoadinterstitialAd") {
      // The three bytes EF BF BD are U+FFFD, the replacement character: the one bad byte becomes
      // one such character and the rest of the answer is kept.
      EXPECT_EQ(line["ret"], "\xEF\xBF\xBDNO");
      ++answers;
    }
  }
  // The check inside the loop proves nothing if the method is never called, so at least one call
  // is required.
  EXPECT_GT(answers, 0) << "the loading screen asks for an interstitial";
}

}  // namespace
}  // namespace engine
