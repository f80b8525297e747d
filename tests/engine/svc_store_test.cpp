#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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
    fs::remove_all(folder_);
    Trace::instance().clear();
  }
  void TearDown() override {
    store_.reset();
    fs::remove_all(folder_);
  }
  [[nodiscard]] fs::path file() const { return folder_ / "store.json"; }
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
  for (const char* bad : {"{\"LEVEL_NO\": 4", "", "[1, 2]", "{\"nested\": {\"a\": 1}}"}) {
    SCOPED_TRACE(bad);
    fs::remove_all(folder_);
    writeFile(bad);
    testing::internal::CaptureStderr();
    store_.open(folder_.string());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("store.json.corrupt"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(read(folder_ / "store.json.corrupt"), bad);
    EXPECT_EQ(store_.getInteger("LEVEL_NO", -1), -1);

    store_.setInteger("LEVEL_NO", 5);
    EXPECT_EQ(nlohmann::json::parse(read(file()))["LEVEL_NO"], 5);
  }
}

TEST_F(StoreTest, AnEarlierAsideIsNeverOverwritten) {
  writeFile("first broken");
  testing::internal::CaptureStderr();
  store_.open(folder_.string());
  writeFile("second broken");
  store_.open(folder_.string());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(read(folder_ / "store.json.corrupt"), "first broken");
  EXPECT_EQ(read(folder_ / "store.json.corrupt.1"), "second broken");
}

}  // namespace
}  // namespace engine
