// The loading screen between levels: its ad calls by level, the play count at
// 0.15 s, the rating prompt, the launch at 100 % and the strip pick.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "menus_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// One level and the ad calls, in order, that opening the loading screen for it must send before
// the test waits at all.
struct EntryCase {
  int level;
  Calls atCreation;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << "level " << c.level; }

class LoadingEntryTest : public MenuTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LoadingEntryTest, AnnouncesTheLevelAndStartsItAtTheEnd) {
  const EntryCase& c = GetParam();
  stubLevels({c.level});
  LEVEL_NO = c.level;
  // Starts away from 1, so the later check for 1 proves that opening the screen resets it.
  RSCENE_NO = 2;
  clearTrace();
  open("LoadingScreen");
  EXPECT_EQ(adCalls(), c.atCreation);
  EXPECT_EQ(RSCENE_NO, 1);
  ASSERT_NE(nodeWithFile("KVT_010622_LSTxt2.png"), nullptr);

  clearTrace();
  wait(0.15);
  EXPECT_EQ(adCalls(), Calls{"showRectangleBanner"});
  EXPECT_EQ(stored("LevelPlay" + std::to_string(c.level)), 1);

  // The screen is still up about 10.25 s after opening (0.15 + 10.1); the launch has to fall
  // within the 0.4 s waited next.
  wait(10.1);
  EXPECT_EQ(sceneName(), "LoadingScreen");
  clearTrace();
  wait(0.4);
  EXPECT_EQ(adCalls(),
            (Calls{"hideNativeAds", "hideRectangleBanner", "hideIconAd", "showBannerAdsTop"}));
  // A single entry means the level replaced the loading screen and was not pushed on top of it.
  EXPECT_EQ(stack(), Calls{shell::levelSceneName(c.level)});
  EXPECT_EQ(sceneChanges().back()["fade"], 0.0);
}

// Levels 1, 7 and 11 expect an interstitial on entry, 2 and 5 do not.
INSTANTIATE_TEST_SUITE_P(
    Levels, LoadingEntryTest,
    ::testing::Values(EntryCase{1, {"hideIconAd", "hideBannerAds", "showInterstitialAds"}},
                      EntryCase{2, {"hideIconAd", "hideBannerAds"}},
                      EntryCase{5, {"hideIconAd", "hideBannerAds"}},
                      EntryCase{7, {"hideIconAd", "hideBannerAds", "showInterstitialAds"}},
                      EntryCase{11, {"hideIconAd", "hideBannerAds", "showInterstitialAds"}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(MenuTest, LoadingWithNoLevelLeadsToTheTitle) {
  LEVEL_NO = 0;
  clearTrace();
  open("LoadingScreen");
  EXPECT_EQ(adCalls(), Calls{"hideIconAd"});
  EXPECT_NE(nodeWithFile("KVT_010622_LSTxt1.png"), nullptr);
  EXPECT_EQ(nodeWithFile("KVT_010622_LSDot.png")->position(), engine::Vec2(643, 134));

  wait(0.2);
  // The trace still holds the calls made on opening, so hideIconAd leads the list.
  EXPECT_EQ(adCalls(), (Calls{"hideIconAd", "showRectangleBanner"}));
  // With level 0 there is no play to count, so the 0.15 s step writes nothing to the store.
  EXPECT_TRUE(events("store").empty());

  clearTrace();
  wait(10.5);
  // The title then makes its own calls.
  EXPECT_EQ(adCalls().front(), "hideRectangleBanner");
  ASSERT_FALSE(sceneChanges().empty());
  EXPECT_EQ(sceneChanges().front()["name"], "MainScreen");
  EXPECT_EQ(sceneChanges().front()["fade"], 0.5);
}

class LoadingRatingTest : public MenuTest, public ::testing::WithParamInterface<bool> {};

// No level exists here, so the launch at 100 % starts nothing and the screen stays up to be
// watched past its end.
TEST_P(LoadingRatingTest, AsksForARatingOncePastHalfWayOnLaterRuns) {
  RateUsManage = GetParam();
  LEVEL_NO = 3;
  stubLevels({});
  open("LoadingScreen");
  clearTrace();
  wait(5.1);
  EXPECT_EQ(countOf(adCalls(), "RateGame"), 0);
  wait(0.4);  // the tick at 5.4 s is the first to find 51 %
  EXPECT_EQ(countOf(adCalls(), "RateGame"), GetParam() ? 1 : 0);
  // Runs on to about 11.5 s, beyond 100 %, to show that the prompt is not repeated on later ticks.
  wait(6);
  EXPECT_EQ(countOf(adCalls(), "RateGame"), GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, LoadingRatingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Later" : "First"; });

TEST_F(MenuTest, LoadingPickStartsThePickedLevelHalfASecondLater) {
  stubLevels({1});
  LEVEL_NO = 3;
  RateUsManage = true;
  open("LoadingScreen");
  wait(1);
  // Level 3 was counted at 0.15 s, so level 1 leads the strip.
  tapOn(levelButton(1));
  EXPECT_EQ(stored("LevelPlay1"), 1);
  EXPECT_EQ(stored("LevelPlay3"), 1);
  EXPECT_EQ(LEVEL_NO, 1);
  // Outlasts the half second between the pick and its launch.
  wait(0.6);
  EXPECT_EQ(stack(), Calls{"View1"});
}

TEST_F(MenuTest, LoadingPickIsTheOneLaunchEvenWhenItsLevelIsMissing) {
  stubLevels({});
  LEVEL_NO = 3;
  RateUsManage = true;
  open("LoadingScreen");
  wait(1);
  clearTrace();
  tapOn(levelButton(1));
  // Takes the screen to about 16 s, far beyond both 51 % and 100 %. The launch sends
  // showBannerAdsTop, so one such call means the pick also ended the normal countdown, and no
  // RateGame means the prompt went with it.
  wait(15);
  EXPECT_EQ(sceneName(), "LoadingScreen");
  EXPECT_EQ(countOf(adCalls(), "showBannerAdsTop"), 1);
  EXPECT_EQ(countOf(adCalls(), "RateGame"), 0);
}

TEST_F(MenuTest, LoadingIgnoresTheBackKey) {
  LEVEL_NO = 3;
  stubLevels({});
  open("LoadingScreen");
  clearTrace();
  back();
  EXPECT_EQ(sceneName(), "LoadingScreen");
  EXPECT_TRUE(sceneChanges().empty());
  EXPECT_FALSE(engine::Director::instance().hasEnded());
}

}  // namespace
