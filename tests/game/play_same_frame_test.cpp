// Two buttons pressed in the same frame, as a child's two hands do: both taps
// reach the scene before any action or timer runs, and only the first may act.
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/node.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

struct Button {
  const char* file;
  size_t k = 1;
};

class SameFrameTest : public LevelFixture {
 protected:
  // Both buttons tapped, down and up each, in one frame.
  void tapTogether(const Button& first, const Button& second) {
    std::vector<Vec2> pixels;
    for (const Button& b : {first, second}) {
      engine::Node* node = nodeWithFile(b.file, b.k);
      ASSERT_NE(node, nullptr) << b.file;
      const Vec2 world = node->parent()->convertToWorldSpace(node->boundingBox().center());
      pixels.push_back(engine::Director::instance().renderView()->designToFrame(world));
    }
    auto& director = engine::Director::instance();
    for (const Vec2& pixel : pixels) {
      director.queueTouchDown(pixel);
      director.queueTouchUp(pixel);
    }
    session().frames(1);
  }

  static std::vector<std::string> stack() {
    std::vector<std::string> names;
    for (const auto* scene : engine::Director::instance().stack()) {
      names.push_back(scene->className());
    }
    return names;
  }
  static std::vector<std::string> counted() {
    std::vector<std::string> keys;
    for (const auto& e : events("store")) {
      const std::string key = e.value("key", "");
      if (key.starts_with("LevelPlay")) keys.push_back(key);
    }
    return keys;
  }
};

TEST_F(SameFrameTest, LevelButtonAndNewGameIconBringOnePopUp) {
  play("open View1\nwait 1");
  clearTrace();
  tapTogether({"UI_Level.png"}, {"NewGameIcon.png"});
  wait(1.5);
  EXPECT_EQ(stack(), (std::vector<std::string>{"View1", "Ad_Popup"}));
  EXPECT_EQ(sceneOps("push").size(), 1U);
}

TEST_F(SameFrameTest, NextAndLevelButtonLeaveForTheLoadingScreenOnly) {
  // Level 7's one step is the house door; Next comes in 10.2 s later.
  play("open View7\nwait 0.6\ntap 382 563\nwait 10.5");
  clearTrace();
  tapTogether({"UI_Next.png"}, {"UI_Level.png"});
  wait(1);
  EXPECT_EQ(stack(), (std::vector<std::string>{"LoadingScreen"}));
  EXPECT_TRUE(sceneOps("push").empty());
  EXPECT_EQ(LEVEL_NO, 8);
}

TEST_F(SameFrameTest, PausePopUpTakesOnlyTheFirstOfYesAndNo) {
  const struct {
    Button first;
    Button second;
    const char* running;
  } cases[] = {
      {{"AdPopupYes.png"}, {"AdPopupNo.png"}, "LevelScreen"},
      {{"AdPopupNo.png"}, {"AdPopupYes.png"}, "View1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first.file);
    play("open View1\nwait 1\nkey back");
    ASSERT_EQ(stack(), (std::vector<std::string>{"View1", "Ad_Popup"}));
    clearTrace();
    tapTogether(c.first, c.second);
    wait(1.5);
    EXPECT_EQ(sceneName(), c.running);
    // Yes leaves for the level list, No pops back to the level: never both.
    const bool popped = !sceneOps("pop").empty();
    EXPECT_EQ(popped, std::string(c.running) == "View1");
  }
}

TEST_F(SameFrameTest, TwoLevelsPickedTogetherStartTheFirstCountedOnce) {
  const struct {
    const char* scene;
    const char* ready;
    Button first;
    Button second;
    const char* started;
    const char* counted;
  } cases[] = {
      // The list is enabled 2.5 s after it opens, in level order.
      {"LevelScreen",
       "wait 2.6",
       {"LS_Levels1_1.png"},
       {"LS_Levels1_2.png"},
       "View1",
       "LevelPlay1"},
      // The strip at once, least played first: level 1, just counted, is last.
      {"LoadingScreen",
       "wait 0.5",
       {"LS_Levels1_3.png"},
       {"LS_Levels1_2.png"},
       "View3",
       "LevelPlay3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    CHARACTER_NO = 1;
    LEVEL_NO = 5;
    play(std::string("open ") + c.scene + "\n" + c.ready);
    clearTrace();
    tapTogether(c.first, c.second);
    wait(0.7);
    EXPECT_EQ(sceneName(), c.started);
    EXPECT_EQ(counted(), (std::vector<std::string>{c.counted}));
  }
}

TEST_F(SameFrameTest, PlayAndTheSoundSwitchLeaveTheSoundOn) {
  play("open MainScreen\nwait 1");
  tapTogether({"KVT_010622_MSPlayBtn.png"}, {"KVT_010622_MSSoundBtn1.png"});
  wait(1.5);
  EXPECT_EQ(sceneName(), "CharSelection");
  EXPECT_EQ(MUSIC, 1);
}

TEST_F(SameFrameTest, LevelPopUpClosedAndPickedTogetherGoesBackToTheLevel) {
  play("open View5\nwait 0.6\ntap-on NewGameIcon.png\nwait 1");
  ASSERT_EQ(stack(), (std::vector<std::string>{"View5", "PopupLevelScreen"}));
  clearTrace();
  tapTogether({"N_Close_Button.png"}, {"LS_Levels1_3.png"});
  wait(1);
  EXPECT_EQ(stack(), (std::vector<std::string>{"View5"}));
  EXPECT_TRUE(counted().empty());
}

}  // namespace
