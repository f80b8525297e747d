// The stored play counts as the level pickers write them: they only grow, stop
// at the top of their range, and survive the game being killed while it writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/store.h"
#include "engine/trace.h"
#include "shell/globals.h"
#include "shell/launcher.h"
#include "tests/test_folder.h"

namespace {

namespace fs = std::filesystem;

class PlayCountTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = tests::freshTestFolder("play_count_");
    shell::resetGameState();
    engine::Trace::instance().clear();
  }
  void TearDown() override {
    engine::Store::instance().reset();
    engine::Trace::instance().clear();
    fs::remove_all(folder_);
  }
  [[nodiscard]] std::string storeText() const {
    std::ifstream in(folder_ / "store.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
};

TEST_F(PlayCountTest, ACountGoesUpByOneAndStopsAtTheTopOfItsRange) {
  struct Case {
    int stored;
    int counted;
  };
  const Case cases[] = {
      {0, 1}, {41, 42}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}, {-5, 1},
  };
  auto& store = engine::Store::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store.open(folder_.string());
    store.setInteger("LevelPlay4", c.stored);
    shell::countPlay(4);
    EXPECT_EQ(store.getInteger("LevelPlay4"), c.counted);
    EXPECT_EQ(LevelValue[4], c.counted);
    store.reset();
    store.open(folder_.string());
    EXPECT_EQ(store.getInteger("LevelPlay4"), c.counted) << "as written to the file";
    store.reset();
  }
}

// The child counts plays round the levels without end, as pickers would, until
// it is killed at a random moment; each time the file it leaves is a whole
// store that holds every count it had before.
TEST_F(PlayCountTest, AKillWhileCountsAreWrittenNeverLeavesAStoreThatCannotBeRead) {
  auto& store = engine::Store::instance();
  store.open(folder_.string());
  shell::countPlay(1);
  store.reset();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> microseconds(0, 20000);
  int lastTotal = 1;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::Trace::instance().setKeepInMemory(false);
      store.open(folder_.string());
      for (int level = 1;; level = level % shell::kLevelCount + 1) shell::countPlay(level);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto document = nlohmann::json::parse(storeText(), nullptr, false);
    ASSERT_TRUE(document.is_object() && !document.empty()) << storeText();
    int total = 0;
    for (const auto& [key, value] : document.items()) {
      ASSERT_TRUE(value.is_number_integer()) << key;
      total += value.get<int>();
    }
    EXPECT_GE(total, lastTotal) << "no count is lost";
    lastTotal = total;
    EXPECT_FALSE(fs::exists(folder_ / "store.json.corrupt"));
  }
  EXPECT_GT(lastTotal, 1) << "the child did count";
}

}  // namespace
