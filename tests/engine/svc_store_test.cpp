/*
 * Puts the key-value store through its file: values are set, the store is reset and opened again,
 * and store.json is read directly to see what reached the disk. Store and trace are shared by the
 * whole process, so each test starts on a wiped folder and an empty trace and resets the store at
 * the end. Damaged files, values that do not fit and folders that refuse writing are each expected
 * to cost one warning on stderr and no stored data.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/store.h"
#include "engine/trace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::path(testing::TempDir()) /
        (std::string("svc_store_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder is wiped but not made again, so a test that opens the store at once also shows
    // that it copes with a missing folder.
    fs::remove_all(folder_);
    Trace::instance().clear();
  }
  void TearDown() override {
    // The shared store forgets this test's values before its folder goes, so the next test does
    // not see them.
    store_.reset();
    fs::remove_all(folder_);
  }
  [[nodiscard]] fs::path file() const { return folder_ / "store.json"; }
  // Gives an empty string for a file that cannot be opened.
  static std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void writeFile(const std::string& text) const {
    fs::create_directories(folder_);
    std::ofstream(file()) << text;
  }

  fs::path folder_;
  Store& store_ = Store::instance();
};

TEST_F(StoreTest, ValuesSurviveAReopen) {
  store_.open(folder_.string());
  store_.setInteger("LEVEL_NO", 7);
  store_.setBool("sound", true);
  store_.setFloat("volume", 0.25F);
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
  // There is no conversion between types: a stored true does not read as 1, nor the number 7 as
  // "7".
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
  EXPECT_FALSE(fs::exists(folder_ / "store.json.tmp"));

  store_.flush();
  const auto& events = Trace::instance().events();
  ASSERT_EQ(events.size(), 3U);
  EXPECT_EQ(events[0]["op"], "setInteger");
  EXPECT_EQ(events[0]["key"], "count_3");
  EXPECT_EQ(events[0]["value"], 2);
  EXPECT_EQ(events[1]["op"], "setBool");
  EXPECT_EQ(events[1]["value"], false);
  EXPECT_EQ(events[2], (nlohmann::json{{"ev", "store"}, {"op", "flush"}, {"t", events[2]["t"]}}));
}

TEST_F(StoreTest, UnreadableFileIsSetAsideOnceAndTheStoreStartsEmpty) {
  // Well-formed JSON nested 100000 deep. It must be set aside like the others: a cut-off object,
  // an empty file, an array where an object belongs, a number beyond the range of double, and a
  // byte that is not UTF-8.
  const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const std::string& bad :
       {std::string("{\"LEVEL_NO\": 4"), std::string(), std::string("[1, 2]"), deep,
        std::string("{\"LEVEL_NO\": 1e400}"), std::string("{\"name\": \"\xFF\"}")}) {
    SCOPED_TRACE(bad.substr(0, 40));
    // Clears the last round's aside, whose name would otherwise be taken and push this one to
    // another name.
    fs::remove_all(folder_);
    writeFile(bad);
    testing::internal::CaptureStderr();
    store_.open(folder_.string());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("store.json.corrupt"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(read(folder_ / "store.json.corrupt"), bad);
    // The round before left LEVEL_NO at 5 in memory, so -1 also shows that opening drops the old
    // values.
    EXPECT_EQ(store_.getInteger("LEVEL_NO", -1), -1);

    store_.setInteger("LEVEL_NO", 5);
    EXPECT_EQ(nlohmann::json::parse(read(file()))["LEVEL_NO"], 5);
  }
}

TEST_F(StoreTest, AValueNoGetterCanTakeReadsAsItsDefaultOnceAndStaysInTheFile) {
  struct Case {
    const char* stored;  // the JSON of "LevelPlay1"
    int integer;         // what getInteger reads
    float number;        // what getFloat reads
  };
  // The first two are the ends of int; one step past either, both getters give the default.
  // 18446744073709551616 is 2 to the 64th, too big for a 64-bit integer, so the parser keeps it as
  // a double and getFloat can take it. 1e+39 is a fine double but exceeds the largest float, about
  // 3.4e38.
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
    EXPECT_EQ(store_.getInteger("LevelPlay1", -1), c.integer);
    EXPECT_FLOAT_EQ(store_.getFloat("LevelPlay1", -1), c.number);
    EXPECT_EQ(store_.getInteger("LevelPlay2"), 3) << "the rest of the file is kept";
    // Changing the neighbour rewrites the file, which shows whether the unusable value is written
    // back.
    store_.setInteger("LevelPlay2", 4);
    const std::string errors = testing::internal::GetCapturedStderr();
    // The three reads above share one warning, given if either getter had to fall back. 0.1 reads
    // well as a float but not as an integer, so it counts as unreadable here.
    const bool readable = c.integer != -1 && c.number != -1;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), readable ? 0 : 1) << errors;
    EXPECT_FALSE(fs::exists(folder_ / "store.json.corrupt"));

    const auto written = nlohmann::json::parse(read(file()));
    EXPECT_EQ(written["LevelPlay1"], nlohmann::json::parse(c.stored)) << "stored as it stood";
    EXPECT_EQ(written["LevelPlay2"], 4);
    store_.reset();
  }
}

TEST_F(StoreTest, WhatTheFileCouldNotHoldIsRefusedAndTheFileLeftAsItWas) {
  store_.open(folder_.string());
  store_.setFloat("volume", 0.5F);
  const std::string before = read(file());
  testing::internal::CaptureStderr();
  // JSON has no infinity or NaN and its text must be UTF-8, so these five changes, the last with a
  // bad key, are refused with a warning each.
  store_.setFloat("volume", std::numeric_limits<float>::infinity());
  store_.setFloat("volume", -std::numeric_limits<float>::infinity());
  store_.setFloat("volume", std::numeric_limits<float>::quiet_NaN());
  store_.setString("name", "Kim\xFF");
  store_.setInteger("LevelPlay\xFE", 1);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 5) << errors;
  EXPECT_EQ(read(file()), before);
  EXPECT_FLOAT_EQ(store_.getFloat("volume"), 0.5F);
  EXPECT_EQ(store_.getString("name", "none"), "none");
  EXPECT_TRUE(Trace::instance().events().empty()) << "a refused change is no change";
}

TEST_F(StoreTest, AnEarlierAsideIsNeverOverwritten) {
  writeFile("first broken");
  testing::internal::CaptureStderr();
  store_.open(folder_.string());
  // A second bad file while the first aside is still there: it gets the next free name,
  // ".corrupt.1".
  writeFile("second broken");
  store_.open(folder_.string());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(read(folder_ / "store.json.corrupt"), "first broken");
  EXPECT_EQ(read(folder_ / "store.json.corrupt.1"), "second broken");
}

// A data folder on a tmpfs of its own, mounted in a mount namespace that only
// this test process sees, so the mount goes with the process.
class StoreMountTest : public StoreTest {
 protected:
  void TearDown() override {
    // The unmount comes first, since the base class deletes the folder and a mount point cannot be
    // removed. MNT_DETACH takes it off the tree even while something still uses it.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    StoreTest::TearDown();
  }
  // False where the test may not mount (not root).
  bool mountTmpfs(const char* options) {
    fs::create_directories(folder_);
    // The order matters: first a mount namespace of its own, then every mount in it made private
    // so that nothing spreads back to the system, then the tmpfs. A failed step skips the rest,
    // and mounted_ stays false.
    mounted_ = unshare(CLONE_NEWNS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", folder_.c_str(), "tmpfs", 0, options) == 0;
    return mounted_;
  }
  // The store with its counts on disk, then the folder made unwritable by
  // `spoil`; a change must leave the file byte for byte with one warning.
  void expectTheOldStoreKept(const std::function<void()>& spoil, const char* reason) {
    store_.open(folder_.string());
    store_.setInteger("LevelPlay1", 5);
    store_.setBool("FirstTimeRateUs", true);
    const std::string before = read(file());
    spoil();
    testing::internal::CaptureStderr();
    store_.setInteger("LevelPlay1", 6);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(reason), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(read(file()), before);
    EXPECT_FALSE(fs::exists(folder_ / "store.json.tmp"));
    // The value in memory may differ from the file after a failed write, so the store is emptied
    // and opened again; 5 can then come from the disk alone.
    store_.reset();
    store_.open(folder_.string());
    EXPECT_EQ(store_.getInteger("LevelPlay1"), 5);
  }
  bool mounted_ = false;
};

TEST_F(StoreMountTest, AFullDataFolderLeavesTheOldStore) {
  if (!mountTmpfs("size=64k")) GTEST_SKIP() << "a tmpfs of its own needs root";
  expectTheOldStoreKept(
      [this] {
        // Adds blocks of 4096 bytes until the 64 KiB are used up. Each flush pushes its block to
        // the file system, so a full disk puts the stream into a failed state and ends the loop.
        // The filler file stays behind and keeps the space taken.
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        const std::vector<char> block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
          filler.flush();
        }
      },
      "No space left on device");
}

TEST_F(StoreMountTest, AReadOnlyDataFolderLeavesTheOldStore) {
  if (!mountTmpfs("size=64k")) GTEST_SKIP() << "a tmpfs of its own needs root";
  expectTheOldStoreKept(
      [this] {
        // Remounting changes the same tmpfs to read-only and keeps its files, so the old store can
        // still be read. A failed ASSERT leaves just this function, not the whole test.
        ASSERT_EQ(mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
      },
      "Read-only file system");
}

}  // namespace
}  // namespace engine
