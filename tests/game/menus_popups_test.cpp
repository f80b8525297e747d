// The pause pop-up and the level pop-up over a paused level: resuming it,
// leaving to the level list, picking a level, and what stays on the stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "menus_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// Each test starts over a View3 that has already run for a while. level_ is a plain pointer that
// keeps nothing alive: read it only while that View3 is still on the stack, not after an exit that
// replaces it.
class PopupTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The stubs must be registered before runLevel opens one of them.
    stubLevels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    runLevel("View3");
    level_ = engine::Director::instance().runningScene();
    // Stops between two of the 0.1 s ticks, so small timing differences around a push do not add a
    // tick.
    wait(0.35);
    ticks_ = stubOf(level_)->ticks;
  }
  void pushPause() { push(Ad_Popup::createScene()); }
  void pushLevels() { push(PopupLevelScreen::createScene()); }
  // The level button in the strip's first slot.
  static std::string firstInStrip(engine::Vec2 slot) {
    for (int level = 1; level <= shell::kLevelCount; ++level) {
      auto* button = nodeWithFile(levelButton(level));
      // Compares with a tolerance because slot positions are computed in floats.
      if (button && button->position().distance(slot) < 0.01F) return levelButton(level);
    }
    return {};
  }
  // The first slot of the row in Ad_Popup and of the grid in PopupLevelScreen; each has to match
  // its own layout or firstInStrip finds no button.
  static constexpr engine::Vec2 kRowFirst{119.7F, 102.8F};
  static constexpr engine::Vec2 kGridFirst{159, 792.54F};

  engine::Scene* level_ = nullptr;
  int ticks_ = 0;
};

TEST_F(PopupTest, PausePopupNoResumesTheLevelWhereItStood) {
  clearTrace();
  pushPause();
  EXPECT_EQ(audioOps().front(), "pauseAll");
  wait(1);
  EXPECT_EQ(stubOf(level_)->ticks, ticks_);

  clearTrace();
  tapOn("AdPopupNo.png");
  // The ad calls go out with the press itself, while the pop-up leaves the stack only later.
  EXPECT_EQ(adCalls(), (Calls{"hideIconAd", "showBannerAdsTop", "hideRectangleBanner"}));
  EXPECT_TRUE(played("Tap Button.mp3"));
  // While No's press runs, neither the back key nor Yes takes the pop-up away.
  back();
  tapOn("AdPopupYes.png");
  // The pop falls between these two waits: the pop-up is still up after 0.6 s and gone 0.1 s
  // later.
  wait(0.6);
  EXPECT_EQ(sceneName(), "Ad_Popup");
  wait(0.1);
  EXPECT_EQ(stack(), Calls{"View3"});
  EXPECT_EQ(audioOps().back(), "resumeAll");
  // Its timer goes on from where the push stopped it: a tick 0.05 s after the pop.
  const int resumed = stubOf(level_)->ticks;
  // Had the level kept running under the pop-up, the 1.7 s of waiting would have added about 17
  // ticks.
  EXPECT_LE(resumed - ticks_, 1);
  wait(0.5);
  EXPECT_EQ(stubOf(level_)->ticks, resumed + 5);
}

TEST_F(PopupTest, PausePopupBackKeyPopsAtOnce) {
  pushPause();
  clearTrace();
  back();
  EXPECT_EQ(adCalls(), (Calls{"hideIconAd", "showBannerAdsTop", "hideRectangleBanner"}));
  // resumeAll alone: unlike No, the back key plays no tap sound.
  EXPECT_EQ(audioOps(), Calls{"resumeAll"});
  EXPECT_EQ(stack(), Calls{"View3"});
}

TEST_F(PopupTest, PausePopupYesLeavesForTheLevelListAlone) {
  pushPause();
  clearTrace();
  tapOn("AdPopupYes.png");
  const Calls ops = audioOps();
  const auto stopAll = std::find(ops.begin(), ops.end(), "stopAll");
  const auto uncache = std::find(ops.begin(), ops.end(), "uncacheAll");
  ASSERT_NE(uncache, ops.end());
  // This also proves that stopAll was found, since a failed search gives ops.end(), which is not
  // less than uncache.
  EXPECT_LT(stopAll, uncache);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "play " + std::string(shell::kBackgroundMusic)), 1);
  ASSERT_EQ(events("log").size(), 1U);
  EXPECT_EQ(events("log")[0]["text"], "ENTER_Volume");
  EXPECT_TRUE(engine::Audio::instance().isLoop(soundID));
  // Both the pop-up and the View3 beneath it are gone, not just the top scene.
  EXPECT_EQ(stack(), Calls{"LevelScreen"});
  EXPECT_EQ(sceneChanges().back()["fade"], 0.0);
}

TEST_F(PopupTest, PausePopupStripStartsThePickAtItsFirstSubScene) {
  // Levels 1 to 3 have one play each and the rest none, so level 4 is the least played and takes
  // the first slot.
  storeCounts({1, 1, 1});
  RSCENE_NO = 3;
  pushPause();
  ASSERT_EQ(firstInStrip(kRowFirst), levelButton(4));
  clearTrace();
  tapOn(levelButton(4));
  // The play is counted and the level chosen at the tap; the ad calls and the scene change wait
  // for the launch.
  EXPECT_EQ(stored("LevelPlay4"), 1);
  EXPECT_EQ(LEVEL_NO, 4);
  EXPECT_EQ(RSCENE_NO, 1);
  EXPECT_EQ(events("log").size(), 1U);
  // The pick is on its way: the back key, No and the more-games button stand down.
  back();
  tapOn("AdPopupNo.png");
  tapOn("AdPopupMoreGames.png");
  EXPECT_EQ(sceneName(), "Ad_Popup");
  EXPECT_TRUE(adCalls().empty());

  wait(0.6);
  EXPECT_EQ(adCalls(), (Calls{"hideRectangleBanner", "showBannerAdsTop", "hideIconAd",
                              "showInterstitialAds"}));
  EXPECT_EQ(stack(), Calls{"View4"});
}

TEST_F(PopupTest, PausePopupMoreGamesAnswersAgainAfterASecond) {
  pushPause();
  clearTrace();
  tapOn("AdPopupMoreGames.png");
  // The second tap, 0.9 s after the first, is ignored; the third, at about 1.1 s, is answered.
  wait(0.9);
  tapOn("AdPopupMoreGames.png");
  EXPECT_EQ(countOf(adCalls(), "showMoreApps"), 1);
  wait(0.2);
  tapOn("AdPopupMoreGames.png");
  EXPECT_EQ(countOf(adCalls(), "showMoreApps"), 2);
}

TEST_F(PopupTest, LevelPopupCloseReturnsToThePausedLevel) {
  clearTrace();
  pushLevels();
  EXPECT_EQ(audioOps(), Calls{"pauseAll"});
  // This grid stops at level 10, while the row in the pause pop-up also offers level 11.
  EXPECT_EQ(nodeWithFile(levelButton(11)), nullptr);
  EXPECT_EQ(nodeWithFile("Ad_icon.png")->position(), engine::Vec2(10650, -10));
  wait(1);
  clearTrace();
  tapOn("N_Close_Button.png");
  EXPECT_EQ(adCalls(), (Calls{"showBannerAdsTop", "hideIconAd"}));
  EXPECT_EQ(audioOps(), Calls{"resumeAll"});
  EXPECT_EQ(stack(), Calls{"View3"});
  // A level left running would have gained about 10 ticks during the 1 s wait.
  EXPECT_EQ(stubOf(level_)->ticks, ticks_);
}

TEST_F(PopupTest, LevelPopupPickRestartsTheMusicWithoutALogLine) {
  storeCounts({1, 1, 1});
  RSCENE_NO = 2;
  pushLevels();
  ASSERT_EQ(firstInStrip(kGridFirst), levelButton(4));
  clearTrace();
  tapOn(levelButton(4));
  // at() throws when there are too few operations, which fails the test, where an unchecked index
  // would be undefined behaviour.
  EXPECT_EQ(audioOps().at(0), "stopAll");
  EXPECT_EQ(audioOps().at(1), "play " + std::string(shell::kBackgroundMusic));
  EXPECT_TRUE(events("log").empty());
  EXPECT_EQ(stored("LevelPlay4"), 1);
  EXPECT_EQ(RSCENE_NO, 1);
  EXPECT_FALSE(events("particle").empty());
  // The close button is off once a level is picked.
  tapOn("N_Close_Button.png");
  EXPECT_EQ(sceneName(), "PopupLevelScreen");

  wait(0.6);
  // The same kind of pick as in the pause pop-up, but here the interstitial goes first and no
  // hideRectangleBanner is sent.
  EXPECT_EQ(adCalls(), (Calls{"showInterstitialAds", "showBannerAdsTop", "hideIconAd"}));
  EXPECT_EQ(stack(), Calls{"View4"});
}

TEST_F(PopupTest, BothPopupsAnswerTheirVideoSponsorAlways) {
  // With the music off the tap sound is still played, only at volume 0, so the test checks both
  // the play and its volume.
  MUSIC = 0;
  for (const char* popup : {"Ad_Popup", "PopupLevelScreen"}) {
    SCOPED_TRACE(popup);
    // Opens View3 afresh so that the second pop-up does not land on top of the first.
    runLevel("View3");
    push(std::string(popup) == "Ad_Popup" ? Ad_Popup::createScene()
                                          : PopupLevelScreen::createScene());
    wait(0.6);
    clearTrace();
    // Twice in a row: it answers again while its squeeze runs.
    tapOn("P_YouTubeIcon_YT.png");
    tapOn("P_YouTubeIcon_YT.png");
    EXPECT_EQ(countOf(adCalls(), "showVideoSponsorAds"), 2);
    ASSERT_TRUE(played("tapbutton.mp3"));
    EXPECT_EQ(events("audio").front()["volume"], 0.0);
  }
}

// Takes the three ways out in turn: 17 by Yes, 17 by a row pick and 16 by a grid pick. An exit
// that left its paused level behind would show as a depth of 2 or more.
TEST_F(PopupTest, FiftyExitsThroughThePopupsLeaveOneSceneOnTheStack) {
  size_t deepest = 0;
  for (int exit = 0; exit < 50; ++exit) {
    SCOPED_TRACE(exit);
    runLevel("View3");
    switch (exit % 3) {
      case 0:
        pushPause();
        tapOn("AdPopupYes.png");
        break;
      case 1:
        pushPause();
        // Looked up each time because picks change the order: exit 1 counts level 1, so exit 2
        // finds level 2 in the first slot.
        tapOn(firstInStrip(kRowFirst));
        break;
      default:
        pushLevels();
        tapOn(firstInStrip(kGridFirst));
        break;
    }
    // Lets a picked level launch before the depth is measured; until then the pop-up still stands
    // over View3.
    wait(0.6);
    deepest = std::max(deepest, stack().size());
  }
  EXPECT_EQ(deepest, 1U);
}

}  // namespace
