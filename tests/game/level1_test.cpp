// Level 1 played as a player plays it, from creation to Next.
#include <cmath>
#include <string>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "engine/registry.h"
#include "engine/skeleton.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

class Level1Test : public LevelFixture {
 protected:
  // Opens level 1 and returns the time its layer started running.
  double openLevel1() {
    clearTrace();
    open("View1");
    for (const auto& e : events("enter")) {
      if (e["name"] == "View1") return e["t"].get<double>();
    }
    ADD_FAILURE() << "View1 never entered";
    return now();
  }
  static engine::Node* curtain1() { return nodeWithFile("KVT_010622_V1WindowCloth1.png"); }
  static engine::SkeletonNode* child(size_t k) {
    return dynamic_cast<engine::SkeletonNode*>(nodeWithFile("MOLR080322_f_Char1", k));
  }
  // Runs frames up to the one `seconds` after `from`.
  void runUntil(double from, double seconds) {
    const long frames = std::lround((from + seconds - now()) / kFrame);
    if (frames > 0) session().frames(static_cast<int>(frames));
  }
};

TEST_F(Level1Test, PlayedFromCreationToNext) {
  const double t0 = openLevel1();

  wait(3);
  tapOn("KVT_010622_V1WindowCloth1.png");  // the opening takes no taps
  EXPECT_TRUE(audio("play", "Tap Button.mp3").empty());
  // The watch leaves at 6.4 s and curtain 1 is armed 0.51 s later, on the
  // first frame at or after 6.91 s.
  const double armed = std::ceil(6.91 / kFrame) * kFrame;
  runUntil(t0, armed - kFrame);
  EXPECT_EQ(curtain1()->opacity(), 255);
  EXPECT_FALSE(hasHint(layer()));

  const auto clock = audio("play", "KVT_010622_CMNClockSFX.mp3");
  ASSERT_EQ(clock.size(), 1U);
  EXPECT_TRUE(clock[0]["loop"].get<bool>());
  EXPECT_FLOAT_EQ(clock[0]["volume"].get<float>(), 1);
  EXPECT_NEAR(at(clock[0]) - t0, 0.5, 1e-6);
  const auto alarm = audio("play", "KVT_010622_CMNAlarmSFX.mp3");
  ASSERT_EQ(alarm.size(), 1U);
  EXPECT_TRUE(alarm[0]["loop"].get<bool>());
  EXPECT_NEAR(at(alarm[0]) - t0, 4, 1e-6);
  const auto stops = audio("stop");
  ASSERT_EQ(stops.size(), 2U);
  EXPECT_EQ(stops[0]["id"], clock[0]["id"]);
  EXPECT_NEAR(at(stops[0]) - t0, 4, 1e-6);
  EXPECT_EQ(stops[1]["id"], alarm[0]["id"]);
  EXPECT_NEAR(at(stops[1]) - t0, 6.4, 1e-6);

  session().frames(1);
  EXPECT_NEAR(now() - t0, 6.9167, 1e-4);
  EXPECT_EQ(curtain1()->opacity(), 254);
  EXPECT_TRUE(hasHint(layer()));
  EXPECT_NEAR(nodeWithFile("KVT_010622_V1Watch.png")->scale(), 0, 1e-6);

  clearTrace();
  tapOn("KVT_010622_V1WindowCloth1.png");
  EXPECT_EQ(audio("play", "Tap Button.mp3").size(), 1U);
  const auto yawn = audio("play", "KVT_010622_NYawnSFX.mp3");
  ASSERT_EQ(yawn.size(), 1U);
  EXPECT_FALSE(yawn[0]["loop"].get<bool>());
  EXPECT_NE(nodeWithFile("KVT_010622_V1WindowCloth11.png"), nullptr);
  EXPECT_NE(nodeWithFile("KVT_010622_V1WindowCloth21.png"), nullptr);
  EXPECT_EQ(child(1)->currentAnimation(1), "yawn");
  EXPECT_FALSE(hasHint(layer()));

  // The child answers only once the yawn is over.
  const double yawnLength = child(1)->animationDuration("yawn");
  tapOn("MOLR080322_f_Char1", 1);
  EXPECT_EQ(audio("play", "Tap Button.mp3").size(), 1U);
  wait(yawnLength + 0.11);
  EXPECT_EQ(child(1)->opacity(), 254);

  // The tap is tested in the skeleton's own space: a point at the box's own
  // coordinates, taken in the layer, misses the child.
  tapAt(child(1)->boundingBox().center());
  EXPECT_EQ(child(1)->opacity(), 254);
  clearTrace();
  tapOn("MOLR080322_f_Char1", 1);
  ASSERT_EQ(audio("play", "Tap Button.mp3").size(), 1U);
  const double lastTap = at(audio("play", "Tap Button.mp3")[0]);
  EXPECT_FALSE(child(1)->isVisible());
  EXPECT_TRUE(child(2)->isVisible());
  EXPECT_FALSE(nodeWithFile("KVT_010622_V1Shoes.png")->isVisible());

  runUntil(lastTap, 1 - kFrame);
  EXPECT_TRUE(events("particle").empty());
  runUntil(lastTap, 1);
  const auto confetti = events("particle");
  ASSERT_EQ(confetti.size(), 3U);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(confetti[i]["file"], "PC_Particle" + std::to_string(i + 1) + ".plist");
    EXPECT_FLOAT_EQ(confetti[i]["x"].get<float>(), 384);
    EXPECT_FLOAT_EQ(confetti[i]["y"].get<float>(), 512);
    EXPECT_EQ(confetti[i]["z"], 500);
    EXPECT_NEAR(at(confetti[i]) - lastTap, 1, 1e-6);
    auto* system = dynamic_cast<engine::ParticleSystem*>(nodeWithFile(confetti[i]["file"]));
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isAutoRemoveOnFinish());
  }
  const size_t cheers =
      audio("play", "vac_snd_8.mp3").size() + audio("play", "vac_snd_9.mp3").size();
  EXPECT_EQ(cheers, 1U);
  EXPECT_EQ(audio("play", "Level Complete particle.mp3").size(), 1U);

  auto* next = nodeWithFile("UI_Next.png");
  runUntil(lastTap, 1.5 - kFrame);
  EXPECT_EQ(next->position(), (Vec2{100000, 100000}));
  runUntil(lastTap, 1.5);
  EXPECT_EQ(next->position(), (Vec2{700, static_cast<float>(950 + BtnPosI5)}));
  EXPECT_EQ(next->opacity(), 255);
  EXPECT_GT(next->numberOfRunningActions(), 0);

  clearTrace();
  wait(0.3);
  tapOn("UI_Next.png");
  EXPECT_EQ(audio("play", "Other button.mp3").size(), 1U);
  EXPECT_EQ(LEVEL_NO, 2);
  const auto replaces = sceneOps("replace");
  ASSERT_EQ(replaces.size(), 1U);
  EXPECT_EQ(replaces[0]["name"], "LoadingScreen");
  EXPECT_TRUE(replaces[0]["fade"].is_null());
  EXPECT_EQ(sceneName(), "LoadingScreen");
}

TEST_F(Level1Test, WithMusicOffLoopsPlayAtVolumeZeroAndNoEffectPlays) {
  MUSIC = 0;
  const double t0 = openLevel1();
  wait(7);
  tapOn("KVT_010622_V1WindowCloth1.png");
  wait(child(1)->animationDuration("yawn") + 0.2);
  tapOn("MOLR080322_f_Char1", 1);
  wait(2);

  for (const char* loop : {"KVT_010622_CMNClockSFX.mp3", "KVT_010622_CMNAlarmSFX.mp3"}) {
    SCOPED_TRACE(loop);
    const auto plays = audio("play", loop);
    ASSERT_EQ(plays.size(), 1U);
    EXPECT_FLOAT_EQ(plays[0]["volume"].get<float>(), 0);
  }
  EXPECT_NEAR(at(audio("play", "KVT_010622_CMNAlarmSFX.mp3")[0]) - t0, 4, 2 * kFrame);
  const auto yawn = audio("play", "KVT_010622_NYawnSFX.mp3");
  ASSERT_EQ(yawn.size(), 1U);
  EXPECT_FLOAT_EQ(yawn[0]["volume"].get<float>(), 0);
  const auto plays = audio("play");
  EXPECT_EQ(plays.size(), 3U);               // the two loops and the yawn, nothing else
  EXPECT_EQ(events("particle").size(), 4U);  // the step reward's and the confetti
  EXPECT_EQ(nodeWithFile("UI_Next.png")->opacity(), 255);
  EXPECT_NE(nodeWithFile("UI_Next.png")->position(), (Vec2{100000, 100000}));
}

TEST_F(Level1Test, BackKeyDuringTheOpeningPausesTheLoopAndPushesThePausePopUp) {
  openLevel1();
  wait(2);
  back();
  EXPECT_FALSE(audio("pauseAll").empty());
  ASSERT_EQ(sceneOps("push").size(), 1U);
  EXPECT_EQ(sceneOps("push")[0]["name"], "Ad_Popup");
  // The corner buttons answer during the opening.
  engine::Director::instance().popScene();
  wait(0.1);
  tapOn("UI_MoreGames.png");
  EXPECT_EQ(javaCalls("moreApps"), 1U);
}

// The ways in and out of level 1 through the front end's scenes.
class Level1FrontEndTest : public LevelFixture {
 protected:
  void beforeLaunch() override {
    for (const char* name : {"LevelScreen", "Ad_Popup", "PopupLevelScreen"}) {
      built_ = built_ && engine::Registry::instance().hasScene(name);
    }
    LevelFixture::beforeLaunch();
  }
  void SetUp() override {
    LevelFixture::SetUp();
    if (!built_) GTEST_SKIP() << "the front end's scenes are not built";
  }
  static size_t played(const std::string& file) { return audio("play", file).size(); }

 private:
  bool built_ = true;
};

// Each way in on a fresh store: a pick counts, and a counted level moves to
// the end of the pop-ups' strips.
struct WayIn {
  const char* name;
  const char* opener;  // a corner button of level 1, or none for the level list
  const char* scene;
};

class Level1WayInTest : public Level1FrontEndTest, public ::testing::WithParamInterface<WayIn> {};

TEST_P(Level1WayInTest, ReachesLevel1FromTheStrip) {
  const WayIn& c = GetParam();
  if (c.opener == nullptr) {
    open("LevelScreen");
    wait(3);
  } else {
    open("View1");
    wait(7);
    tapOn(c.opener);
    wait(1);
  }
  play(std::string("expect-scene ") + c.scene);
  clearTrace();
  tapOn("LS_Levels1_1.png");
  wait(0.6);
  EXPECT_EQ(sceneName(), "View1");
  EXPECT_EQ(LEVEL_NO, 1);
  const auto replaces = sceneOps("replace");
  ASSERT_EQ(replaces.size(), 1U);
  EXPECT_EQ(replaces[0]["name"], "View1");
}

INSTANTIATE_TEST_SUITE_P(Strips, Level1WayInTest,
                         ::testing::Values(WayIn{"LevelList", nullptr, "LevelScreen"},
                                           WayIn{"PausePopUp", "UI_Level.png", "Ad_Popup"},
                                           WayIn{"LevelPopUp", "NewGameIcon.png",
                                                 "PopupLevelScreen"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level1FrontEndTest, LeftThroughThePausePopUpsNoAndYes) {
  open("View1");
  wait(2);
  tapOn("UI_Level.png");  // pushed 0.2 s later, 2.2 s into the opening
  wait(0.3);
  play("expect-scene Ad_Popup");
  wait(1);
  tapOn("AdPopupNo.png");
  wait(0.8);
  EXPECT_EQ(sceneName(), "View1");
  // It goes on where it stood: the alarm comes 1.8 s of level time after the pop.
  wait(1.6);
  EXPECT_EQ(played("KVT_010622_CMNAlarmSFX.mp3"), 0U);
  wait(0.2);
  EXPECT_EQ(played("KVT_010622_CMNAlarmSFX.mp3"), 1U);

  tapOn("UI_Level.png");
  wait(0.3);
  tapOn("AdPopupYes.png");
  wait(0.1);
  EXPECT_EQ(sceneName(), "LevelScreen");
}

}  // namespace
