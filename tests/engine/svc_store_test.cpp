/*
 * Exercises a key-value store kept as store.json in a data folder, mostly through one process-wide
 * instance that the fixture resets after each test. A typical test plants something in the folder,
 * captures standard error, opens the store and changes values, then compares what the getters read
 * from memory, the bytes on disk and the number of warning lines. A change reads the file again
 * before writing it, so a second Store object or a second game on the folder adds to the values
 * instead of replacing them. The mount tests reuse the same helpers on a tmpfs and skip where
 * mounting is refused.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/store.h"
#include "engine/trace.h"
#include "tests/play/binary_run.h"
#include "tests/test_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A play counted.
int plusOne(int count) { return count + 1; }

// Compared byte for byte in changeUnwritten, so even a rewrite with the same value but other
// spacing would be noticed.
constexpr const char* kOneCount = "{\"LevelPlay1\": 5}";

class StoreTest : public testing::Test {
 protected:
  // Clearing the trace here lets a test count events from zero, since the trace is shared by the
  // whole process.
  void SetUp() override {
    folder_ = tests::freshTestFolder("svc_store_");
    Trace::instance().clear();
  }
  // The store outlives the test, so it must forget its values here or the next test would start
  // with them.
  void TearDown() override {
    store_.reset();
    fs::remove_all(folder_);
  }
  [[nodiscard]] fs::path file() const { return folder_ / "store.json"; }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Replaces the whole file. The stream is a temporary that closes at the end of its statement, so
  // the bytes can be read back as soon as this returns.
  void writeFile(const std::string& text) const {
    fs::create_directories(folder_);
    std::ofstream(file()) << text;
  }
  // The names in the data folder, which a store leaves with only its file and
  // its lock.
  [[nodiscard]] std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      found.insert(entry.path().filename().string());
    }
    return found;
  }
  // Broken JSON gives a discarded value here instead of throwing a parse exception.
  [[nodiscard]] nlohmann::json stored() const {
    return nlohmann::json::parse(read(file()), nullptr, false);
  }
  // A warning takes one line, so counting newlines counts warnings.
  static int lines(const std::string& errors) {
    return static_cast<int>(std::count(errors.begin(), errors.end(), '\n'));
  }
  // The store opened on kOneCount, a play counted and a flag set where neither
  // can be written: memory has them, the file stays as it was, one warning
  // tells of both, and it is returned.
  std::string changeUnwritten() {
    // Capture starts before the open, so a warning given at the open counts towards the single one
    // allowed.
    testing::internal::CaptureStderr();
    store_.open(folder_.string());
    EXPECT_EQ(store_.getInteger("LevelPlay1"), 5);
    store_.changeInteger("LevelPlay1", plusOne);
    store_.setBool("FirstTimeRateUs", true);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(errors), 1) << errors;
    // Memory has 5 + 1 = 6 while the file still says 5.
    EXPECT_EQ(store_.getInteger("LevelPlay1"), 6);
    EXPECT_EQ(read(file()), kOneCount);
    return errors;
  }

  fs::path folder_;
  // The same object in each test of the process, which is why TearDown resets it.
  Store& store_ = Store::instance();
};

TEST_F(StoreTest, ValuesSurviveAReopen) {
  store_.open(folder_.string());
  store_.setInteger("LEVEL_NO", 7);
  store_.setBool("sound", true);
  store_.setFloat("volume", 0.25F);
  // A float without a fraction must come back through getFloat too, however its number is written
  // in the file.
  store_.setFloat("whole", 2.0F);
  store_.setString("name", "Kim");
  store_.reset();
  EXPECT_EQ(store_.getInteger("LEVEL_NO", -1), -1) << "reset forgets what is in memory";

  store_.open(folder_.string());
  EXPECT_EQ(store_.getInteger("LEVEL_NO"), 7);
  EXPECT_TRUE(store_.getBool("sound"));
  EXPECT_FLOAT_EQ(store_.getFloat("volume"), 0.25F);
  EXPECT_FLOAT_EQ(store_.getFloat("whole"), 2.0F);
  EXPECT_EQ(store_.getString("name"), "Kim");
  // Missing keys and keys of another type give the fallback.
  EXPECT_EQ(store_.getInteger("absent", 3), 3);
  // "sound" holds true, which is not turned into 1: the fallback 4 comes back.
  EXPECT_EQ(store_.getInteger("sound", 4), 4);
  EXPECT_EQ(store_.getString("LEVEL_NO", "none"), "none");
}

TEST_F(StoreTest, EveryChangeIsOnDiskAtOnceWithNoTemporaryLeft) {
  store_.open(folder_.string());
  store_.setInteger("count_3", 2);
  auto document = nlohmann::json::parse(read(file()));
  EXPECT_EQ(document["count_3"], 2);
  store_.setBool("seen", false);
  document = nlohmann::json::parse(read(file()));
  EXPECT_EQ(document["seen"], false);
  // A temporary left beside the store after a change would show up here as a third name.
  EXPECT_EQ(names(), (std::set<std::string>{"store.json", "store.json.lock"}));

  store_.flush();
  const auto& events = Trace::instance().events();
  // Two changes and one flush. The reads in between went straight to the file, not through the
  // store.
  ASSERT_EQ(events.size(), 3U);
  EXPECT_EQ(events[0]["op"], "setInteger");
  EXPECT_EQ(events[0]["key"], "count_3");
  EXPECT_EQ(events[0]["value"], 2);
  EXPECT_EQ(events[1]["op"], "setBool");
  EXPECT_EQ(events[1]["value"], false);
  // The event's own "t" is copied into the expected value, so its time is left open while an extra
  // field would still fail the comparison.
  EXPECT_EQ(events[2], (nlohmann::json{{"ev", "store"}, {"op", "flush"}, {"t", events[2]["t"]}}));
}

TEST_F(StoreTest, UnreadableFileIsSetAsideOnceAndTheStoreStartsEmpty) {
  // The brackets balance and the text is 200007 bytes, well below the 1 MiB limit, so it is the
  // nesting of 100000 arrays that has to be refused, without running out of stack.
  const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  // In order: an object cut short, an empty file, an array where an object is needed, too deep a
  // nesting, a number beyond the range of a double, and a byte that is not valid UTF-8.
  for (const std::string& bad :
       {std::string("{\"LEVEL_NO\": 4"), std::string(), std::string("[1, 2]"), deep,
        std::string("{\"LEVEL_NO\": 1e400}"), std::string("{\"name\": \"\xFF\"}")}) {
    SCOPED_TRACE(bad.substr(0, 40));
    // Without this the aside of the last round would still hold the name store.json.corrupt, and
    // the new one would become store.json.corrupt.1.
    fs::remove_all(folder_);
    writeFile(bad);
    testing::internal::CaptureStderr();
    store_.open(folder_.string());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("store.json.corrupt"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(read(folder_ / "store.json.corrupt"), bad);
    // No reset comes between the rounds, so this also shows that open drops the 5 set in the round
    // before.
    EXPECT_EQ(store_.getInteger("LEVEL_NO", -1), -1);

    store_.setInteger("LEVEL_NO", 5);
    EXPECT_EQ(nlohmann::json::parse(read(file()))["LEVEL_NO"], 5);
  }
}

// A value of the wrong kind or range costs only its own key: the file is not set aside, the other
// keys still read, and a later write carries the odd value along.
TEST_F(StoreTest, AValueNoGetterCanTakeReadsAsItsDefaultOnceAndStaysInTheFile) {
  struct Case {
    const char* stored;  // the JSON of "LevelPlay1"
    int integer;         // what getInteger reads
    float number;        // what getFloat reads
  };
  // -1 stands for the fallback. 2147483648 is one above the largest int and is parsed as an
  // integer, which neither getter takes. 18446744073709551616 is 2 to the 64th, too large for a
  // 64-bit integer, so the parser makes it a double and getFloat can take it. 1e+39 fits a double
  // but is above the largest float, about 3.4e+38.
  const Case cases[] = {
      {"2147483647", 2147483647, 2147483647.0F},
      {"-2147483648", -2147483647 - 1, -2147483648.0F},
      {"2147483648", -1, -1},
      {"4294967297", -1, -1},
      {"-2147483649", -1, -1},
      {"18446744073709551616", -1, 18446744073709551616.0F},
      {"0.1", -1, 0.1F},
      {"1e+39", -1, -1},
      {"-1e+300", -1, -1},
      {"2.5", -1, 2.5F},
      {"\"three\"", -1, -1},
      {"true", -1, -1},
      {"null", -1, -1},
      {"[1,2]", -1, -1},
      {"{\"a\":1}", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    fs::remove_all(folder_);
    writeFile(std::string("{\"LevelPlay1\": ") + c.stored + ", \"LevelPlay2\": 3}");
    testing::internal::CaptureStderr();
    store_.open(folder_.string());
    EXPECT_EQ(store_.getInteger("LevelPlay1", -1), c.integer);
    // Read twice, and then as a float, to show that repeated misses on one key do not add
    // warnings.
    EXPECT_EQ(store_.getInteger("LevelPlay1", -1), c.integer);
    EXPECT_FLOAT_EQ(store_.getFloat("LevelPlay1", -1), c.number);
    EXPECT_EQ(store_.getInteger("LevelPlay2"), 3) << "the rest of the file is kept";
    store_.setInteger("LevelPlay2", 4);
    const std::string errors = testing::internal::GetCapturedStderr();
    // One getter falling back is enough for the warning: 0.1 reads well as a float, but getInteger
    // gives -1, so one line is expected. This works because no case stores -1 itself.
    const bool readable = c.integer != -1 && c.number != -1;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), readable ? 0 : 1) << errors;
    EXPECT_FALSE(fs::exists(folder_ / "store.json.corrupt"));

    const auto written = nlohmann::json::parse(read(file()));
    // Both sides are compared as parsed values, so the file may write the number in another form.
    EXPECT_EQ(written["LevelPlay1"], nlohmann::json::parse(c.stored)) << "stored as it stood";
    EXPECT_EQ(written["LevelPlay2"], 4);
    store_.reset();
  }
}

// JSON has no infinity or NaN, and its strings must be valid UTF-8. Each of the five calls is
// refused by itself with its own warning, unlike failed writes, which share one.
TEST_F(StoreTest, WhatTheFileCouldNotHoldIsRefusedAndTheFileLeftAsItWas) {
  store_.open(folder_.string());
  store_.setFloat("volume", 0.5F);
  const std::string before = read(file());
  testing::internal::CaptureStderr();
  store_.setFloat("volume", std::numeric_limits<float>::infinity());
  store_.setFloat("volume", -std::numeric_limits<float>::infinity());
  store_.setFloat("volume", std::numeric_limits<float>::quiet_NaN());
  store_.setString("name", "Kim\xFF");
  // Here the key holds the bad byte and the value is fine, so keys are checked as well as values.
  store_.setInteger("LevelPlay\xFE", 1);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 5) << errors;
  EXPECT_EQ(read(file()), before);
  EXPECT_FLOAT_EQ(store_.getFloat("volume"), 0.5F);
  EXPECT_EQ(store_.getString("name", "none"), "none");
  // The trace was last cleared in SetUp, so this also expects no event from the accepted setFloat
  // at the top.
  EXPECT_TRUE(Trace::instance().events().empty()) << "a refused change is no change";
}

TEST_F(StoreTest, AnEarlierAsideIsNeverOverwritten) {
  writeFile("first broken");
  testing::internal::CaptureStderr();
  store_.open(folder_.string());
  // The open has moved the first file away, so this makes a new store.json and leaves the aside as
  // it is.
  writeFile("second broken");
  store_.open(folder_.string());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(read(folder_ / "store.json.corrupt"), "first broken");
  EXPECT_EQ(read(folder_ / "store.json.corrupt.1"), "second broken");
}

// A hang fails the test (the alarm's default action ends the process) rather
// than stalling the run.
struct Watchdog {
  // The 10 seconds cover the whole test, not each round of its loop.
  Watchdog() { alarm(10); }
  ~Watchdog() { alarm(0); }
  // A copy would call alarm(0) when destroyed and end the guard while the first object still
  // relied on it.
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};

// What may stand under the store's name instead of a store.
struct Stand {
  const char* what;
  std::function<void(const fs::path&)> make;
  // Compared with symlink_status, which does not follow links, so a link must be set aside as the
  // link itself.
  fs::file_type type;  // of the name set aside
};

// Opening a FIFO to read waits for a writer, and the two devices have no end, so a store that
// simply read its file would hang on the first three.
std::vector<Stand> stands() {
  const auto link = [](const char* target) {
    // The lambda keeps the pointer, not a copy of the text, so the target must outlive it, as a
    // string literal does.
    return [target](const fs::path& path) { fs::create_symlink(target, path); };
  };
  return {
      {"a FIFO", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       fs::file_type::fifo},
      {"a link to /dev/zero", link("/dev/zero"), fs::file_type::symlink},
      {"a link to /dev/urandom", link("/dev/urandom"), fs::file_type::symlink},
      {"a store of more than 1 MiB",
       [](const fs::path& path) {
         // 1048576 letters and 11 characters around them make 1048587 bytes, 11 over the limit, in
         // JSON that is otherwise well formed.
         std::ofstream(path) << "{\"pad\": \"" << std::string(1 << 20, 'x') << "\"}";
       },
       fs::file_type::regular},
      {"broken text", [](const fs::path& path) { std::ofstream(path) << "{\"LevelPlay1\": "; },
       fs::file_type::regular},
  };
}

TEST_F(StoreTest, WhatIsNoStoreIsSetAsideUnreadAtTheStartAndAtEachChange) {
  const Watchdog watchdog;
  for (const Stand& stand : stands()) {
    SCOPED_TRACE(stand.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    stand.make(file());
    testing::internal::CaptureStderr();
    store_.open(folder_.string());
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("set aside as " + file().string() + ".corrupt"), std::string::npos)
        << errors;
    EXPECT_EQ(lines(errors), 1) << errors;
    EXPECT_EQ(fs::symlink_status(folder_ / "store.json.corrupt").type(), stand.type);
    EXPECT_EQ(store_.getInteger("LevelPlay1", -1), -1);
    // Both values must be in memory before the file is replaced below, as the later check expects
    // them back.
    store_.setInteger("LevelPlay1", 5);
    store_.setBool("FirstTimeRateUs", true);
    EXPECT_EQ(stored()["LevelPlay1"], 5);

    // Found in place of the store when a change reads it again: the change
    // goes with what was read before, never with its own key alone.
    fs::remove(file());
    stand.make(file());
    testing::internal::CaptureStderr();
    // The first change sets the intruder aside and writes a good file, so the second finds a store
    // again and adds no warning.
    store_.setInteger("LevelPlay2", 1);
    store_.setInteger("LevelPlay2", 2);
    errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("set aside as " + file().string() + ".corrupt.1"), std::string::npos)
        << errors;
    EXPECT_EQ(lines(errors), 1) << errors;
    EXPECT_EQ(fs::symlink_status(folder_ / "store.json.corrupt.1").type(), stand.type);
    // LevelPlay1 and FirstTimeRateUs can only come from memory, since the file that held them was
    // removed.
    EXPECT_EQ(stored(),
              (nlohmann::json{{"LevelPlay1", 5}, {"FirstTimeRateUs", true}, {"LevelPlay2", 2}}));
    store_.reset();
  }

  // Up to 1 MiB is a store.
  fs::remove_all(folder_);
  // The wrapping is 11 characters, so 1048576 - 11 = 1048565 letters give a file of exactly 1 MiB,
  // the largest one taken.
  const std::string pad((1 << 20) - std::string("{\"pad\": \"\"}").size(), 'x');
  writeFile("{\"pad\": \"" + pad + "\"}");
  store_.open(folder_.string());
  EXPECT_EQ(store_.getString("pad"), pad);
}

TEST_F(StoreTest, NothingUnderATemporarysNameIsWrittenThrough) {
  const Watchdog watchdog;
  fs::create_directories(folder_);
  // Opening this to write would wait for a reader, so a store using the plain name would hang
  // until the watchdog ends it.
  ASSERT_EQ(mkfifo((folder_ / "store.json.tmp").c_str(), 0600), 0);
  // Lies beside the data folder, where names() does not list it and TearDown does not delete it,
  // hence the removal at the end.
  const fs::path outside = folder_.string() + "_outside";
  std::ofstream(outside) << "keep";
  // The name this process writes its temporary under.
  fs::create_symlink(outside, folder_ / ("store.json.tmp." + std::to_string(getpid())));
  // Left by a game that died while it wrote.
  std::ofstream(folder_ / "store.json.tmp.1") << "{";

  store_.open(folder_.string());
  store_.setInteger("LevelPlay1", 1);
  EXPECT_EQ(stored(), (nlohmann::json{{"LevelPlay1", 1}}));
  // Writing through the link would have replaced this text.
  EXPECT_EQ(read(outside), "keep");
  // The link and the dead game's leftover are gone, while the FIFO, whose name carries no process
  // number, is left alone.
  EXPECT_EQ(names(), (std::set<std::string>{"store.json", "store.json.lock", "store.json.tmp"}));
  fs::remove(outside);
}

TEST_F(StoreTest, ALockThatCannotBeMadeKeepsTheChangesInMemoryWithOneWarning) {
  const Watchdog watchdog;
  int held = -1;  // the lock of a game that stopped while it held it
  const std::vector<Stand> locks = {
      {"a folder", [](const fs::path& path) { fs::create_directory(path); },
       fs::file_type::directory},
      {"a FIFO", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       fs::file_type::fifo},
      {"a lock another game keeps",
       [&held](const fs::path& path) {
         // A flock belongs to the open file description, so holding it here shuts out another open
         // of the same file even within this process.
         held = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
         ASSERT_EQ(::flock(held, LOCK_EX), 0);
       },
       fs::file_type::regular},
  };
  for (const Stand& lock : locks) {
    SCOPED_TRACE(lock.what);
    fs::remove_all(folder_);
    writeFile(kOneCount);
    lock.make(folder_ / "store.json.lock");
    const auto start = std::chrono::steady_clock::now();
    const std::string errors = changeUnwritten();
    // A game that keeps the lock is waited for a second once, not at each change.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_NE(errors.find("store.json.lock"), std::string::npos) << errors;

    // Closing the descriptor releases the lock, and the exchange puts back -1 so that it is not
    // closed twice.
    if (held >= 0) ::close(std::exchange(held, -1));
    fs::remove(folder_ / "store.json.lock");
    store_.setString("name", "Kim");
    // One successful change writes the two that were waiting as well: the count 5 + 1 = 6 and the
    // flag.
    EXPECT_EQ(stored(),
              (nlohmann::json{{"LevelPlay1", 6}, {"FirstTimeRateUs", true}, {"name", "Kim"}}));
    store_.reset();
  }
}

TEST_F(StoreTest, TwoStoresOnOneFolderKeepEachOthersChanges) {
  // A separate object with its own memory, so the two share nothing but the folder, as two games
  // would.
  Store other;
  store_.open(folder_.string());
  other.open(folder_.string());
  store_.setInteger("LevelPlay1", 3);
  other.setBool("FirstTimeRateUs", true);
  store_.setFloat("volume", 0.5F);
  EXPECT_EQ(stored(),
            (nlohmann::json{{"LevelPlay1", 3}, {"FirstTimeRateUs", true}, {"volume", 0.5}}));
  EXPECT_TRUE(store_.getBool("FirstTimeRateUs")) << "read again at its own change";

  // Counted by turns, each from the other's count.
  for (int i = 0; i < 50; ++i) {
    store_.changeInteger("LevelPlay2", plusOne);
    other.changeInteger("LevelPlay2", plusOne);
  }
  // 50 rounds of two counts. Had either store counted from its own memory, some of the other's
  // plays would be lost.
  EXPECT_EQ(stored()["LevelPlay2"], 100);
  // Getters answer from memory: this store wrote 99, then the other read that and wrote 100.
  EXPECT_EQ(store_.getInteger("LevelPlay2"), 99) << "as this store last wrote it";
  store_.flush();
  EXPECT_EQ(store_.getInteger("LevelPlay2"), 100) << "a flush reads what the other wrote";

  // A value no getter takes, written by another hand, stays as it stands.
  nlohmann::json document = stored();
  document["LevelPlay9"] = {1, 2};
  writeFile(document.dump());
  other.setString("name", "Kim");
  EXPECT_EQ(stored()["LevelPlay9"], (nlohmann::json{1, 2}));
  EXPECT_EQ(stored()["LevelPlay1"], 3);
  other.reset();
}

// Games at once on one data folder, each starting level 1 from the loading
// screen again and again, as its own picker does.
TEST(StoreGamesTest, TwoGamesCountingPlaysOnOneDataFolderLoseNone) {
  constexpr int kGames = 2;
  constexpr int kStarts = 300;
  play::BinaryRun run("svc_store_games");
  // The loading screen counts its level 0.15 s after it opens.
  std::string script = "set LEVEL_NO 1\n";
  for (int i = 0; i < kStarts; ++i) script += "open LoadingScreen\nframes 10\n";
  std::ofstream(run.scriptPath()) << script;
  const fs::path folder = run.folder();
  fs::create_directories(folder / "assets");
  std::string command;
  // Each game runs in the background with its process number kept in a shell variable, game0 or
  // game1, so both write to the one data folder at the same time. One that hangs is killed after
  // 60 seconds.
  for (int game = 0; game < kGames; ++game) {
    command += std::string("timeout -s KILL 60 '") + BRINLOFT_BINARY +
               "' --headless --seed 1 --assets '" + (folder / "assets").string() + "' --data '" +
               (folder / "data").string() + "' --script '" + run.scriptPath() + "' 2>'" +
               (folder / ("errors" + std::to_string(game))).string() + "' >/dev/null & game" +
               std::to_string(game) + "=$!; ";
  }
  // Builds "wait $game0 && wait $game1". Waiting for a process by number gives its exit status, so
  // the command returns 0 only if both games ended well.
  for (int game = 0; game < kGames; ++game) {
    command += (game > 0 ? " && wait $game" : "wait $game") + std::to_string(game);
  }

  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(folder / "data" / "store.json");
    const auto document = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(document.is_object());
    // The data folder is kept between rounds, so the count goes on from the last one: 2 * 300 =
    // 600, then 1200, then 1800.
    EXPECT_EQ(document.value("LevelPlay1", 0), kGames * kStarts * round);
    for (int game = 0; game < kGames; ++game) {
      std::ifstream errors(folder / ("errors" + std::to_string(game)));
      const std::string text{std::istreambuf_iterator<char>(errors), {}};
      // A warning about the store or its lock would name the file, so a game that gave up on a
      // write is caught here too.
      EXPECT_EQ(text.find("store"), std::string::npos) << text;
    }
  }
  EXPECT_FALSE(fs::exists(folder / "data" / "store.json.corrupt"));
}

// A data folder on a tmpfs of its own, mounted in a mount namespace that only
// this test process sees, so the mount goes with the process.
class StoreMountTest : public StoreTest {
 protected:
  void TearDown() override {
    // Unmounting comes first because a mount point cannot be removed, nor files deleted on a
    // read-only mount. MNT_DETACH works even if something there is still open.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    StoreTest::TearDown();
  }
  // False where the test may not mount (not root).
  bool mountTmpfs(const char* options) {
    fs::create_directories(folder_);
    // The order matters: the new namespace comes first, then its mounts are made private so that
    // the tmpfs does not spread back to the rest of the system. A failed step stops the chain and
    // leaves mounted_ false, so TearDown does not unmount.
    mounted_ = unshare(CLONE_NEWNS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", folder_.c_str(), "tmpfs", 0, options) == 0;
    return mounted_;
  }
  // The store with its counts on disk, then the folder made unwritable by
  // `spoil`: changes leave the file byte for byte with one warning for them
  // all, and stay in memory until `mend` lets the next change write them.
  void expectTheOldStoreKept(const std::function<void()>& spoil, const std::function<void()>& mend,
                             const char* reason) {
    store_.open(folder_.string());
    store_.setInteger("LevelPlay1", 5);
    store_.setBool("FirstTimeRateUs", true);
    const std::string before = read(file());
    spoil();
    testing::internal::CaptureStderr();
    store_.setInteger("LevelPlay1", 6);
    // Counts from the unwritten 6 in memory, not from the 5 on disk, which gives the 7 expected
    // below.
    store_.changeInteger("LevelPlay1", plusOne);
    store_.flush();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(reason), std::string::npos) << errors;
    EXPECT_EQ(lines(errors), 1) << errors;
    EXPECT_EQ(read(file()), before);
    EXPECT_EQ(store_.getInteger("LevelPlay1"), 7);
    std::set<std::string> left = names();
    // Present only when the spoiling was done by filling the disk.
    left.erase("filler");
    EXPECT_EQ(left, (std::set<std::string>{"store.json", "store.json.lock"}));
    // A store opened afresh sees what a restarted game would: the old count 5.
    Store other;
    other.open(folder_.string());
    EXPECT_EQ(other.getInteger("LevelPlay1"), 5);

    mend();
    testing::internal::CaptureStderr();
    store_.setBool("sound", true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The count of 7, made while nothing could be written, reaches the disk together with the new
    // flag.
    EXPECT_EQ(stored(),
              (nlohmann::json{{"LevelPlay1", 7}, {"FirstTimeRateUs", true}, {"sound", true}}));
  }
  bool mounted_ = false;
};

TEST_F(StoreMountTest, AFullDataFolderLeavesTheOldStore) {
  // The skip leaves the test at once, but TearDown still runs.
  if (!mountTmpfs("size=64k")) GTEST_SKIP() << "a tmpfs of its own needs root";
  expectTheOldStoreKept(
      [this] {
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        const std::vector<char> block(4096, 'x');
        // At most 16 blocks of 4096 bytes fit in 64 KiB. The stream buffers, so it is the flush
        // that meets the full disk, and the next write then fails and ends the loop.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
          filler.flush();
        }
      },
      [this] { fs::remove(folder_ / "filler"); }, "No space left on device");
}

TEST_F(StoreMountTest, AReadOnlyDataFolderLeavesTheOldStore) {
  if (!mountTmpfs("size=64k")) GTEST_SKIP() << "a tmpfs of its own needs root";
  expectTheOldStoreKept(
      [this] {
        // A remount changes the flags of the same tmpfs and keeps its files, so mending takes only
        // a second remount without MS_RDONLY.
        ASSERT_EQ(mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
      },
      [this] { ASSERT_EQ(mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT, nullptr), 0); },
      "Read-only file system");
}

// Where the lock was never made, the store is still read, and what cannot be
// written is said once.
TEST_F(StoreMountTest, AStoreInAReadOnlyFolderIsReadAndItsChangesWarnedOfOnce) {
  if (!mountTmpfs("size=64k")) GTEST_SKIP() << "a tmpfs of its own needs root";
  // Has to come before the remount, after which nothing can be created here.
  writeFile(kOneCount);
  ASSERT_EQ(mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  const std::string errors = changeUnwritten();
  EXPECT_NE(errors.find("Read-only file system"), std::string::npos) << errors;
  // Neither a lock nor a temporary could be made, and the store was read all the same.
  EXPECT_EQ(names(), (std::set<std::string>{"store.json"}));
}

}  // namespace
}  // namespace engine
