// The game's globals in the runner's table: every one by its name, at its
// value of process start, and set from a script line.
#include <gtest/gtest.h>

#include "engine/registry.h"
#include "game_fixture.h"
#include "shell/bridges.h"

namespace {

using nlohmann::json;

class GlobalsTest : public GameTest {};

// Every global of the runner's table at its value of process start.
json startValues() {
  // Values compare as JSON, where true and 1 differ, so flags must be listed as 0 or 1 even though
  // the code sets them with true and false. Sizes are pairs, the listener shows only whether one
  // is set, and Gen appears as its class name.
  return {
      {"LEVEL_NO", 0},
      {"RSCENE_NO", 1},
      {"MiniL_NO", 1},
      {"SurgeryNO", 1},
      {"CHARACTER_NO", 1},
      {"TSHIRTNO", 1},
      {"PANTNO", 1},
      {"SHOESNO", 1},
      {"MUSIC", 1},
      {"soundID", 0},
      {"MuteSnd2", 0},
      {"ISMOREGAMES", 1},
      {"iPhone5", 0},
      {"BtnPosI5", 0},
      {"ToolPosI5", 0},
      {"WinSize", {0.0, 0.0}},
      {"ResolutionSize", {0.0, 0.0}},
      {"Device_Resosultion_Height", 0.0},
      {"LevelValue", json(std::vector<int>(kLevelValueCount, 0))},
      {"RateUsManage", 0},
      {"LockManage", 0},
      {"vessoraRewardListener", false},
      {"Gen", "GeneratorClass2"},
  };
}

TEST_F(GlobalsTest, TableHoldsEveryGlobalAtItsStartValue) {
  // The launch in the fixture has already written some globals, such as soundID and WinSize, so
  // the table is read only after a reset.
  shell::resetGameState();
  // The whole table is compared at once: a global that is added, renamed or dropped fails here
  // until startValues() follows.
  EXPECT_EQ(engine::Registry::instance().globals(), startValues());
}

// Does nothing when called; it is there to give the listener global a pointer that is not null.
struct SilentListener : VessoraRewardListener {
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override {}
};

// A new run in the same process starts where a fresh process does, whatever
// the run before left behind.
TEST_F(GlobalsTest, ResetBringsEveryGlobalBackToItsStartValue) {
  // Lives on this test's stack. The reset below takes the pointer out of the global before the
  // object goes away.
  SilentListener listener;
  // Each value from here on differs from the start value, so a global that the reset forgets shows
  // up in the comparison. A new global needs its own line here.
  LEVEL_NO = 11;
  RSCENE_NO = 3;
  MiniL_NO = 3;
  SurgeryNO = 2;
  CHARACTER_NO = 2;
  TSHIRTNO = 3;
  PANTNO = 2;
  SHOESNO = 3;
  MUSIC = 0;
  soundID = 7;
  MuteSnd2 = 9;
  ISMOREGAMES = false;
  iPhone5 = true;
  BtnPosI5 = 120;
  ToolPosI5 = 120;
  WinSize = {1080, 2400};
  ResolutionSize = {1080, 2400};
  Device_Resosultion_Height = 2400;
  LevelValue.fill(4);
  RateUsManage = true;
  LockManage = true;
  vessoraRewardListener = &listener;

  shell::resetGameState();
  EXPECT_EQ(engine::Registry::instance().globals(), startValues());
}

TEST_F(GlobalsTest, ScriptLinesSetGlobalsOfEachKind) {
  play(
      "set LEVEL_NO 11\nset ISMOREGAMES 0\nset WinSize 1080x2400\n"
      "set Device_Resosultion_Height 2400\nset LevelValue [0,3,1]\nset LockManage 1");
  EXPECT_EQ(LEVEL_NO, 11);
  EXPECT_FALSE(ISMOREGAMES);
  EXPECT_EQ(WinSize, engine::Size(1080, 2400));
  EXPECT_FLOAT_EQ(Device_Resosultion_Height, 2400);
  EXPECT_EQ(LevelValue[1], 3);
  EXPECT_EQ(LevelValue[2], 1);
  EXPECT_TRUE(LockManage);

  auto& registry = engine::Registry::instance();
  // One refusal for each kind: characters left after a number, a word for a flag, a size with one
  // side, and a list with a non-number in it. The listener and Gen cannot be set from text, not
  // even Gen to the name it already shows.
  for (const auto& [name, text] :
       std::vector<std::pair<const char*, const char*>>{{"LEVEL_NO", "3x"},
                                                        {"ISMOREGAMES", "yes"},
                                                        {"WinSize", "1080"},
                                                        {"LevelValue", "[1,\"two\"]"},
                                                        {"vessoraRewardListener", "0"},
                                                        {"Gen", "GeneratorClass2"}}) {
    EXPECT_FALSE(registry.setGlobal(name, text)) << name << " " << text;
  }
  // A refused line must leave the old value: "3x" does not store its leading 3, and the broken
  // list does not disturb index 2.
  EXPECT_EQ(LEVEL_NO, 11);
  EXPECT_EQ(LevelValue[2], 1);
}

}  // namespace
