// Start-up loading, the title screen and the character choice, driven by taps,
// the back key and the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/ui/widget.h"
#include "menus_fixture.h"

namespace {

double now() { return engine::Director::instance().time(); }

class StartUpTest : public MenuTest {
 protected:
  void waitUntil(double t) { wait(t - now()); }
  static int shownCount() {
    auto* label = dynamic_cast<engine::Label*>(nodeWithFile("fonts/arial.ttf"));
    return label ? std::stoi(label->string()) : -1;
  }
};

TEST_F(StartUpTest, CountsSlowlyUntilAnInterstitialLoadsThenFastThenOpensTheTitle) {
  ASSERT_EQ(sceneName(), "LoadingScreenStart");
  const double start = now();
  waitUntil(start + 1.0);
  EXPECT_EQ(shownCount(), 0);
  // Neither touches nor the back key do anything here.
  back();
  tap(384, 512);
  EXPECT_FALSE(engine::Director::instance().hasEnded());

  waitUntil(start + 2.4);
  EXPECT_EQ(shownCount(), 3);  // at 1.1, 1.7 and 2.3 s
  play("java isLoadinterstitialAd YES");
  waitUntil(start + 3.0);  // the poll at 2.5 s finds it; a step every 0.05 s since
  EXPECT_NEAR(shownCount(), 13, 1);
  waitUntil(start + 7.2);
  EXPECT_EQ(sceneName(), "LoadingScreenStart");
  EXPECT_EQ(countOf(adCalls(), "AppOpenMethod"), 0);

  waitUntil(start + 7.6);
  EXPECT_EQ(sceneName(), "MainScreen");
  EXPECT_EQ(countOf(adCalls(), "AppOpenMethod"), 1);
  EXPECT_TRUE(engine::Store::instance().getBool("FirstTimeRateUs"));
  EXPECT_FALSE(RateUsManage);
  bool replacedPlainly = false;
  for (const auto& e : sceneChanges()) {
    if (e["name"] == "MainScreen") replacedPlainly = e["op"] == "replace" && e["fade"].is_null();
  }
  EXPECT_TRUE(replacedPlainly);
}

// A later start-up, with an interstitial ready from the first poll at 1.5 s.
class LaterStartUpTest : public StartUpTest {
 protected:
  LaterStartUpTest() { java_ = {{"isLoadinterstitialAd", "YES"}}; }
  void beforeLaunch() override { engine::Store::instance().setBool("FirstTimeRateUs", true); }
};

TEST_F(LaterStartUpTest, EnablesTheRatingPromptWithoutStoringAgain) {
  clearTrace();
  wait(1.5 + 99 * 0.05 - 0.1);
  EXPECT_EQ(sceneName(), "LoadingScreenStart");
  wait(0.3);
  EXPECT_EQ(sceneName(), "MainScreen");
  EXPECT_TRUE(RateUsManage);
  EXPECT_TRUE(events("store").empty());
}

class TitleTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    open("MainScreen");
    opened_ = now();
    clearTrace();
  }
  void waitUntil(double sinceOpened) { wait(opened_ + sinceOpened - now()); }
  double opened_ = 0;
};

TEST_F(TitleTest, SoundSwitchChangesOnlyTheMusicVolume) {
  const int music = soundID;
  waitUntil(1);
  tapOn("KVT_010622_MSSoundBtn1.png");
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(audioOps(), (std::vector<std::string>{"play Other button.mp3", "volume"}));
  EXPECT_EQ(events("audio").back()["id"], music);
  EXPECT_EQ(events("audio").back()["volume"], 0.0);
  ASSERT_NE(nodeWithFile("KVT_010622_MSSoundBtn2.png"), nullptr);

  // Live again once its press and fade are over; switching on is silent.
  wait(1);
  clearTrace();
  tapOn("KVT_010622_MSSoundBtn2.png");
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(audioOps(), (std::vector<std::string>{"volume"}));
  EXPECT_EQ(events("audio").back()["volume"], 1.0);
  EXPECT_EQ(soundID, music);
  EXPECT_TRUE(engine::Audio::instance().isLoop(music));
}

TEST_F(MenuTest, TitleWithTheSoundOffGreetsSilently) {
  MUSIC = 0;
  clearTrace();
  open("MainScreen");
  ASSERT_TRUE(played("KVT_010622_TitleSFX1.mp3"));
  EXPECT_EQ(events("audio").front()["volume"], 0.0);
  EXPECT_NE(nodeWithFile("KVT_010622_MSSoundBtn2.png"), nullptr);
}

TEST_F(TitleTest, TitleHopsOnlyOnceItsLockIsFree) {
  auto tapTitle = [&] { tapOn("KVT_010622_MSTitle.png"); };

  waitUntil(2.4);
  tapTitle();
  EXPECT_FALSE(played("KVT_010622_TitleSFX2.mp3"));
  waitUntil(2.6);
  tapTitle();
  EXPECT_TRUE(played("KVT_010622_TitleSFX2.mp3"));
  EXPECT_TRUE(played("Other button.mp3"));

  // Locked for the hop, its rest and 0.2 s more: 2.99 s.
  clearTrace();
  waitUntil(2.6 + 2.9);
  tapTitle();
  EXPECT_FALSE(played("KVT_010622_TitleSFX2.mp3"));
  waitUntil(2.6 + 3.1);
  tapTitle();
  EXPECT_TRUE(played("KVT_010622_TitleSFX2.mp3"));
}

TEST_F(TitleTest, PlayFadesToTheCharacterChoice) {
  // Still sliding in: the button is not live yet.
  waitUntil(0.3);
  tapOn("KVT_010622_MSPlayBtn.png");
  EXPECT_FALSE(played("Tap Button.mp3"));

  // With an icon ad ready, the character choice shows it instead of hiding it.
  play("java isIconLoaded YES");
  waitUntil(1);
  tapOn("KVT_010622_MSPlayBtn.png");
  EXPECT_TRUE(played("Tap Button.mp3"));
  EXPECT_FALSE(events("particle").empty());
  // Nothing else answers once play was pressed.
  tapOn("P_YouTubeIcon_YT.png");
  EXPECT_EQ(countOf(adCalls(), "showVideoSponsorAds"), 0);

  wait(0.6);
  EXPECT_EQ(sceneName(), "MainScreen");
  wait(0.2);
  ASSERT_FALSE(sceneChanges().empty());
  EXPECT_EQ(sceneChanges().back()["name"], "CharSelection");
  EXPECT_EQ(sceneChanges().back()["fade"], 0.5);
  EXPECT_EQ(countOf(adCalls(), "hideIconAd"), 1);
}

TEST_F(TitleTest, BackKeyEndsTheApplication) {
  back();
  EXPECT_EQ(adCalls(), (std::vector<std::string>{"hideIconAd"}));
  EXPECT_TRUE(engine::Director::instance().hasEnded());
}

TEST_F(MenuTest, CharacterChoiceGoesBackToTheTitleByKeyOrLevelButton) {
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  for (const Case& c :
       {Case{"back key", [&] { back(); }}, Case{"level button", [&] { tapOn("UI_Level.png"); }}}) {
    SCOPED_TRACE(c.name);
    open("CharSelection");
    wait(1.1);  // the level button has slid in
    clearTrace();
    c.leave();
    const auto calls = adCalls();
    ASSERT_GE(calls.size(), 2U);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"hideIconAd", "hideRectangleBanner"}));
    ASSERT_FALSE(sceneChanges().empty());
    EXPECT_EQ(sceneChanges().front()["name"], "MainScreen");
    EXPECT_EQ(sceneChanges().front()["fade"], 0.5);
    wait(0.6);
  }
}

TEST_F(MenuTest, CharacterChoiceButtonsAreLiveOnceTheyHaveSlidIn) {
  open("CharSelection");
  // Pressed while still sliding in: live again when the slide ends at 1 s,
  // not only after its own press and fade.
  wait(0.9);
  tapOn("UI_MoreGames.png");
  wait(0.15);
  tapOn("UI_MoreGames.png");
  EXPECT_EQ(countOf(adCalls(), "showMoreApps"), 2);
}

// The leaving scene is frozen behind its fade, so the late events are sent
// to it directly: once a way out is taken, no other one is.
TEST_F(MenuTest, CharacterChoiceAndLevelListTakeOneWayOut) {
  stubLevels({1});
  auto layerOf = [] { return engine::Director::instance().runningScene()->children().at(0); };
  auto widget = [](const std::string& file, size_t k) {
    return dynamic_cast<engine::ui::Widget*>(nodeWithFile(file, k));
  };

  open("CharSelection");
  wait(1.5);
  auto* choice = dynamic_cast<CharSelection*>(layerOf());
  auto* secondChild = widget("QOB_25219_CS_Btn1.png", 2);
  ASSERT_NE(choice, nullptr);
  ASSERT_NE(secondChild, nullptr);
  clearTrace();
  choice->onKeyReleased(engine::kKeyBack);
  choice->onButtonClicked(secondChild, engine::ui::TouchEvent::Ended);
  choice->onKeyReleased(engine::kKeyBack);
  wait(0.6);
  EXPECT_EQ(CHARACTER_NO, 1);
  ASSERT_EQ(sceneChanges().size(), 1U);
  EXPECT_EQ(sceneChanges()[0]["name"], "MainScreen");

  open("LevelScreen");
  wait(2.6);
  auto* list = dynamic_cast<LevelScreen*>(layerOf());
  auto* first = widget(levelButton(1), 1);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(first, nullptr);
  clearTrace();
  list->onKeyReleased(engine::kKeyBack);
  list->OnButtonClick(first, engine::ui::TouchEvent::Ended);
  list->onKeyReleased(engine::kKeyBack);
  wait(1);
  EXPECT_EQ(stored("LevelPlay1"), 0);
  ASSERT_EQ(sceneChanges().size(), 1U);
  EXPECT_EQ(sceneChanges()[0]["name"], "CharSelection");
}

TEST_F(MenuTest, ChoosingAChildLeadsThroughTheLevelListIntoTheLevel) {
  stubLevels({1});
  open("CharSelection");
  // The page view is disabled until its opening scroll is over.
  tapOn("QOB_25219_CS_Btn1.png", 1);
  EXPECT_EQ(sceneName(), "CharSelection");
  wait(1.5);
  clearTrace();
  tapOn("QOB_25219_CS_Btn1.png", 2);
  EXPECT_EQ(CHARACTER_NO, 2);
  ASSERT_EQ(sceneName(), "LevelScreen");
  EXPECT_EQ(sceneChanges().back()["fade"], 0.0);
  // The choice's own calls, then the level list's at its creation.
  EXPECT_EQ(adCalls(),
            (std::vector<std::string>{"hideIconAd", "hideRectangleBanner", "hideBannerAds",
                                      "hideIconAd", "showRectangleBanner"}));
  EXPECT_EQ(nodesWithFile(levelButton(1, 2)).size(), 1U);
  EXPECT_EQ(nodesWithFile(levelButton(1, 1)).size(), 0U);

  // The list takes a pick once it has scrolled up, 2.5 s after it opened.
  RSCENE_NO = 3;
  wait(1);
  tapOn(levelButton(1, 2));
  EXPECT_EQ(stored("LevelPlay1"), 0);
  wait(1.6);
  clearTrace();
  tapOn(levelButton(1, 2));
  EXPECT_EQ(stored("LevelPlay1"), 1);
  EXPECT_EQ(LEVEL_NO, 1);
  EXPECT_EQ(RSCENE_NO, 1);
  EXPECT_FALSE(events("particle").empty());
  EXPECT_TRUE(adCalls().empty());

  wait(0.6);
  EXPECT_EQ(adCalls(),
            (std::vector<std::string>{"hideNativeAds", "hideRectangleBanner", "showInterstitialAds",
                                      "hideIconAd", "showBannerAdsTop"}));
  EXPECT_EQ(audioOps().back(), "pauseAll");
  EXPECT_EQ(stack(), (std::vector<std::string>{"View1"}));
}

}  // namespace
