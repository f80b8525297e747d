// The level frame's rules, on the test level.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/runner.h"
#include "engine/skeleton.h"
#include "levels/level_scene.h"
#include "shell/globals.h"
#include "shell/launcher.h"
#include "tests/game/level_fixture.h"

namespace {

// Plays taps, waits and the back key against small test levels, then reads the outcome from node
// opacities and the event trace. TL_Tap.png shows its state by its opacity: 255 before it is
// armed, 254 when armed and 253 once used. Time matters throughout, since arming and the pushes of
// pop-ups come a set delay after their cause; the waits are chosen to fall just before or after
// those moments. Tests that run several cases open a level anew for each one, so a used node or a
// pending push does not carry over.
class LevelFrameTest : public LevelFixture {
 protected:
  // There is no wait after the opening, so a test starts with the tap node still unarmed and waits
  // as long as it needs.
  void SetUp() override {
    LevelFixture::SetUp();
    open("TestLevel");
  }
  // Looked up on every call, because the tests reopen the level and a pointer kept from before
  // would belong to the earlier one.
  static engine::Node* tapNode() { return nodeWithFile("TL_Tap.png"); }
  static size_t tapSounds() { return audio("play", "Tap Button.mp3").size(); }
};

TEST_F(LevelFrameTest, TouchesThatTheFrameRefuses) {
  struct Case {
    const char* name;
    // Runs after the trace has been cleared, so its own events count in `check` unless it clears
    // the trace again.
    std::function<void()> arrange;
    std::function<void()> act;
    std::function<void()> check;
  };
  // A wait of 0.6 s is past the arming of the first step and one of 0.3 s is before it.
  const std::vector<Case> cases = {
      {"an armed node is accepted", [&] { wait(0.6); }, [&] { tapOn("TL_Tap.png"); },
       [&] {
         EXPECT_EQ(tapNode()->opacity(), 253);
         EXPECT_EQ(tapSounds(), 1U);
         EXPECT_FALSE(hasHint(layer()));
       }},
      {"a node not yet armed ignores a tap", [&] { wait(0.3); }, [&] { tapOn("TL_Tap.png"); },
       [&] {
         EXPECT_EQ(tapNode()->opacity(), 255);
         EXPECT_EQ(tapSounds(), 0U);
       }},
      {"a node at its armed code ignores a tap while the step lock holds",
       [&] {
         // The opacity is set by hand ahead of the real arming. The node then looks armed while
         // the step is not open yet, which shows that the code alone does not let a tap through.
         wait(0.3);
         tapNode()->setOpacity(254);
       },
       [&] { tapOn("TL_Tap.png"); },
       [&] {
         EXPECT_EQ(tapNode()->opacity(), 254);
         EXPECT_EQ(tapSounds(), 0U);
       }},
      {"a used node ignores a second tap",
       [&] {
         wait(0.6);
         tapOn("TL_Tap.png");
         // Drops the sound of the first, accepted tap, so that the count of 0 below speaks for the
         // second tap alone.
         clearTrace();
       },
       [&] { tapOn("TL_Tap.png"); },
       [&] {
         EXPECT_EQ(tapNode()->opacity(), 253);
         EXPECT_EQ(tapSounds(), 0U);
       }},
      {"the level button's Leaving blocks the armed node",
       [&] {
         wait(0.6);
         tapOn("UI_Level.png");
         // Still inside the 0.2 s between the press and the push, so the level is the running
         // scene and gets the next tap itself.
         wait(0.05);
       },
       [&] { tapOn("TL_Tap.png"); },
       [&] {
         EXPECT_EQ(tapNode()->opacity(), 254);
         EXPECT_EQ(tapSounds(), 0U);
       }},
      {"the level button's Leaving blocks the other corner buttons",
       [&] {
         wait(0.6);
         tapOn("UI_Level.png");
         wait(0.05);
       },
       [&] { tapOn("UI_MoreGames.png"); }, [&] { EXPECT_EQ(javaCalls("moreApps"), 0U); }},
      {"the new-game icon's Leaving lasts through its press",
       [&] {
         wait(0.6);
         tapOn("NewGameIcon.png");
         // Short of this button's 0.7 s delay: the pop-up is not there yet, and the refusal comes
         // from the level.
         wait(0.5);
       },
       [&] { tapOn("TL_Tap.png"); }, [&] { EXPECT_EQ(tapNode()->opacity(), 254); }},
      {"after the pop-up pops the level takes taps again",
       [&] {
         wait(0.6);
         tapOn("UI_Level.png");
         // Longer than the 0.2 s delay, so there is a pop-up on the stack to pop. Popping earlier
         // would take the level itself.
         wait(0.3);
         engine::Director::instance().popScene();
         wait(0.1);
       },
       [&] { tapOn("TL_Tap.png"); }, [&] { EXPECT_EQ(tapNode()->opacity(), 253); }},
      {"a Next button not yet entered is not where it will enter", [&] { wait(0.6); },
       [&] {
         // The place the button takes after its entry; a tap there must hit nothing while it is
         // still away.
         tapAt({700, static_cast<float>(950 + BtnPosI5)});
       },
       [&] {
         EXPECT_EQ(LEVEL_NO, 0);
         EXPECT_TRUE(sceneOps("replace").empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open("TestLevel");
    // Clears the events of the opening, so that the counts in `check` start from here.
    clearTrace();
    c.arrange();
    c.act();
    c.check();
  }
}

TEST_F(LevelFrameTest, CornerButtonsPushTheirPopUpsAfterTheirPress) {
  struct Case {
    const char* button;
    const char* popup;
    double delay;
  };
  for (const Case& c :
       {Case{"UI_Level.png", "Ad_Popup", 0.2}, Case{"NewGameIcon.png", "PopupLevelScreen", 0.7}}) {
    SCOPED_TRACE(c.button);
    open("TestLevel");
    wait(0.6);
    clearTrace();
    const double pressed = now();
    tapOn(c.button);
    EXPECT_EQ(audio("play", "Other button.mp3").size(), 1U);
    // The push is bracketed: for the level button there is none after 0.15 s and exactly one after
    // 0.25 s.
    wait(c.delay - 0.05);
    EXPECT_TRUE(sceneOps("push").empty());
    wait(0.1);
    const auto pushes = sceneOps("push");
    ASSERT_EQ(pushes.size(), 1U);
    EXPECT_EQ(pushes[0]["name"], c.popup);
    // The push happens on a frame, so its time may differ from the nominal delay by up to one and
    // a half frames, 0.025 s.
    EXPECT_NEAR(pushes[0]["t"].get<double>() - pressed, c.delay, 1.5 / 60);
    engine::Director::instance().popScene();
    wait(0.1);
    // Full opacity shows the press effect undone, with the button ready for another press.
    EXPECT_EQ(nodeWithFile(c.button)->opacity(), 255);
  }
}

TEST_F(LevelFrameTest, MoreGamesCanBePressedAgainOnceItsFadeInEnds) {
  wait(0.6);
  tapOn("UI_MoreGames.png");
  EXPECT_EQ(javaCalls("moreApps"), 1U);
  // The button still refuses after this wait and accepts after 0.1 s more, which places the end of
  // its fade-in between the two.
  wait(0.8);
  tapOn("UI_MoreGames.png");
  EXPECT_EQ(javaCalls("moreApps"), 1U);
  wait(0.1);
  tapOn("UI_MoreGames.png");
  EXPECT_EQ(javaCalls("moreApps"), 2U);
  // It never leaves the level.
  tapOn("TL_Tap.png");
  EXPECT_EQ(tapNode()->opacity(), 253);
  EXPECT_TRUE(sceneOps("push").empty());
}

TEST_F(LevelFrameTest, MoreGamesIsParkedWithoutMoreGames) {
  // Set before the level is opened again, because the button gets its place while the level is
  // built.
  ISMOREGAMES = false;
  open("TestLevel");
  EXPECT_EQ(nodeWithFile("UI_MoreGames.png")->position(), (engine::Vec2{100000, 100000}));
  // The parked button keeps its actions; only its position takes it out of reach.
  EXPECT_GT(nodeWithFile("UI_MoreGames.png")->numberOfRunningActions(), 0);
}

TEST_F(LevelFrameTest, LevelIsFrozenUnderThePausePopUpAndGoesOnAfterThePop) {
  wait(0.6);
  // The pointer stays good through the test, since the pop-up is pushed over the level and the
  // level is not replaced.
  auto* tool = nodeWithFile("TL_Tool.png");
  tapOn("TL_Tap.png");  // step 1 is armed 0.5 s later
  // Uses up 0.1 s of the 0.5 s to the arming, leaving 0.4 s for the time after the pop.
  wait(0.1);
  clearTrace();
  back();
  ASSERT_FALSE(audio("pauseAll").empty());
  ASSERT_EQ(sceneOps("push").size(), 1U);
  EXPECT_EQ(sceneOps("push")[0]["name"], "Ad_Popup");
  EXPECT_EQ(events("audio")[0]["op"], "pauseAll");  // before the pop-up's own
  // Far longer than the 0.4 s left, so the tool would be armed here if the level's time ran on
  // under the pop-up.
  wait(3);
  EXPECT_EQ(tool->opacity(), 255);
  engine::Director::instance().popScene();
  // Adds up to 0.4 s of level time, still short of 0.5 s; the next 0.15 s takes it to 0.55 s and
  // past the arming.
  wait(0.3);
  EXPECT_EQ(tool->opacity(), 255);
  wait(0.15);
  EXPECT_EQ(tool->opacity(), 254);
}

TEST_F(LevelFrameTest, BackKeyDuringAPendingPushBringsNoSecondPopUp) {
  for (const char* button : {"UI_Level.png", "NewGameIcon.png"}) {
    SCOPED_TRACE(button);
    open("TestLevel");
    wait(0.6);
    clearTrace();
    tapOn(button);
    back();
    // Outlasts both delays, 0.2 s and 0.7 s, so the button's own push has happened and a second
    // one from the back key would show.
    wait(0.8);
    EXPECT_EQ(sceneOps("push").size(), 1U);
    engine::Director::instance().popScene();
    wait(0.1);
    // Once the push is done the back key works again, also while a step runs.
    tapOn("TL_Tap.png");
    back();
    // The trace still holds the button's push, so the back key's is the second.
    ASSERT_EQ(sceneOps("push").size(), 2U);
    EXPECT_EQ(sceneOps("push")[1]["name"], "Ad_Popup");
  }
}

TEST_F(LevelFrameTest, BallGameRowHasTwoButtonsAndALevelButtonThatPausesAtOnceAndLeaves) {
  open("TestLevelTwoButtons");
  EXPECT_EQ(nodeWithFile("UI_MoreGames.png"), nullptr);
  EXPECT_EQ(nodeWithFile("NewGameIcon.png"), nullptr);
  ASSERT_NE(nodeWithFile("UI_Next.png"), nullptr);
  wait(0.6);
  // Opening the level resumes no audio, and the same check after the pop shows that returning to
  // it does not either.
  EXPECT_TRUE(audio("resumeAll").empty());

  clearTrace();
  tapOn("UI_Level.png");
  const auto paused = audio("pauseAll");
  // Stops the test when there is no pause event, before the lines below index into the lists.
  ASSERT_EQ(paused.size(), 1U);
  EXPECT_EQ(events("audio")[0]["op"], "pauseAll");  // before the press sound
  EXPECT_TRUE(sceneOps("push").empty());
  // `Leaving` holds for the wait: the armed node takes no tap and the back
  // key brings no second pop-up.
  tapOn("TL_Tap.png");
  EXPECT_EQ(tapNode()->opacity(), 254);
  back();
  wait(0.2);
  ASSERT_EQ(sceneOps("push").size(), 1U);
  // Measured from the pause to the push, both read from the trace, so the tolerance need not allow
  // for a frame.
  EXPECT_NEAR(sceneOps("push")[0]["t"].get<double>() - paused[0]["t"].get<double>(), 0.2, 1e-6);
  engine::Director::instance().popScene();
  wait(0.1);
  EXPECT_EQ(nodeWithFile("UI_Level.png")->opacity(), 255);
  EXPECT_TRUE(audio("resumeAll").empty());
  tapOn("TL_Tap.png");
  EXPECT_EQ(tapNode()->opacity(), 253);
}

TEST_F(LevelFrameTest, ASceneWhoseLayerCannotBeMadeLeavesTheStackAsItWas) {
  auto& director = engine::Director::instance();
  auto& registry = engine::Registry::instance();
  // From here on a request for View2 gives no scene, which the next line confirms before the cases
  // rely on it.
  registry.addScene("View2", [] { return TestLevel::createUnbuildable("View2"); });
  EXPECT_EQ(registry.makeScene("View2"), nullptr);

  struct Case {
    const char* name;
    // The scene pushed over the test level, and what asks for the new scene.
    const char* over;
    // Acts on the scene on top: tapAt goes through the running scene's layer, which here is the
    // one pushed over the test level.
    std::function<void()> ask;
  };
  const std::vector<Case> cases = {
      {"a level's move to its next sub-scene", "TestLevelMovingOn",
       [&] {
         tapAt({300, 500});
       }},
      {"a level launch", "Ad_Popup",
       [&] {
         LEVEL_NO = 2;
         EXPECT_FALSE(shell::launchLevel());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open("TestLevel");
    director.pushScene(registry.makeScene(c.over));
    wait(0.6);
    // A known value, so that a failed move that still counted the sub-scene up would show below.
    RSCENE_NO = 1;
    // A copy of the scene pointers: the later comparison asks for the same scene objects in the
    // same order, not just for equal names.
    const std::vector<engine::Scene*> before = director.stack();
    ASSERT_EQ(before.size(), 2U);
    clearTrace();
    c.ask();
    // Gives a delayed scene change time to happen before the stack is compared.
    wait(1);
    EXPECT_EQ(director.stack(), before);
    EXPECT_TRUE(sceneOps("replace").empty());
    EXPECT_EQ(RSCENE_NO, 1);
    director.popScene();
    wait(0.1);
  }

  // The level that could not move on is not left behind: it still answers.
  open("TestLevelMovingOn");
  wait(0.6);
  tapAt({300, 500});
  clearTrace();
  back();
  EXPECT_EQ(sceneOps("push").size(), 1U);
}

TEST_F(LevelFrameTest, AnimationLengthsAreZeroWhenMissingAndNeverNegative) {
  engine::Assets::instance().setRoot(std::string(BRINLOFT_TEST_DATA) + "/media");
  auto* figure = engine::SkeletonNode::create("figure.json", "figure.atlas");
  ASSERT_NE(figure, nullptr);
  // The lengths below have to come from the loaded figure, so the test stops if a placeholder took
  // its place.
  ASSERT_FALSE(figure->isPlaceholder());
  layer()->addChild(figure);
  EXPECT_DOUBLE_EQ(levels::lengthOf(figure, "idle"), 0.25);
  // The figure has no such animation, and the length is 0 rather than an error.
  EXPECT_DOUBLE_EQ(levels::lengthOf(figure, "yawn"), 0);
  // 0.25 - 0.3 would be -0.05, and `span` raises it to 0. The 2 s animation in the next check
  // keeps its 1.7 s.
  EXPECT_DOUBLE_EQ(levels::span(levels::lengthOf(figure, "idle") - 0.3), 0);
  EXPECT_DOUBLE_EQ(levels::span(levels::lengthOf(figure, "wave") - 0.3), 1.7);
}

}  // namespace
