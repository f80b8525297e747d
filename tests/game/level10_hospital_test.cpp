// Level 10's hospital scene: the ambulance ride into the treatment, and a
// scene built for numbers that select nothing.
#include <string>

#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

constexpr const char* kSiren = "KVT_010622_CMNAmbulanceSFX.mp3";
// Far outside the 768 by 1024 frame, where the scene keeps nodes that are not in use.
constexpr Vec2 kParked{100000, 100000};

class Level10HospitalTest : public LevelFixture {
 protected:
  static engine::Node* ambulance() { return node("KVT_010622_V11Ambulance.png"); }

  // The siren's one play event, once it is checked.
  static nlohmann::json siren(int music) {
    const auto plays = audio("play", kSiren);
    EXPECT_EQ(plays.size(), 1U);
    // ASSERT_EQ cannot be used in a function that returns a value, so an empty list returns a null
    // json here instead of reaching plays[0].
    if (plays.empty()) return {};
    EXPECT_TRUE(plays[0]["loop"].get<bool>());
    // With MUSIC at 0 the siren must still play, at volume 0, rather than be skipped.
    EXPECT_FLOAT_EQ(plays[0]["volume"].get<float>(), static_cast<float>(music));
    return plays[0];
  }
};

TEST_F(Level10HospitalTest, AmbulanceRidesAcrossThenOpensTheTreatment) {
  for (const int music : {1, 0}) {
    SCOPED_TRACE(music);
    MUSIC = music;
    SurgeryNO = 2;
    // Both passes share one trace, so the first pass's siren and replace would otherwise be
    // counted again in the second.
    clearTrace();
    const double t0 = openSubScene("View11", 1);
    EXPECT_EQ(ambulance()->position(), (Vec2{995, 380}));
    // Read before the trace is cleared; the copy keeps the id by which its stop is matched later.
    const auto sirenPlay = siren(music);
    clearTrace();

    // The wheels turn, the light blinks and the ambulance drives left.
    waitUntil(t0 + 0.25);
    EXPECT_NEAR(node("KVT_010622_V11AmbWheel.png", 1)->rotation(), -180, 8);
    EXPECT_NEAR(node("KVT_010622_V11AmbWheel.png", 2)->rotation(), -180, 8);
    EXPECT_EQ(nodesWithFile("KVT_010622_V11AmbLight2.png").size(), 1U);
    waitUntil(t0 + 2);
    // Halfway through the 4 s ride from x 995 to -300: (995 - 300) / 2 = 347.5.
    EXPECT_NEAR(ambulance()->position().x, (995 - 300) / 2.0, 5);

    // Only the corner buttons answer a touch.
    tapAt(ambulance()->position());
    tapAt({384, 512});
    EXPECT_TRUE(audio("play", "Tap Button.mp3").empty());
    EXPECT_TRUE(sceneOps("replace").empty());

    expectFrom(
        t0 + 4, [] { return !sceneOps("replace").empty(); }, "the treatment");
    EXPECT_TRUE(stopped(sirenPlay));
    EXPECT_EQ(RSCENE_NO, 2);
    const auto replaces = sceneOps("replace");
    ASSERT_EQ(replaces.size(), 1U);
    EXPECT_EQ(replaces[0]["name"], "View11");
    EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 0.5);
    EXPECT_TRUE(audio("play", "Level Complete particle.mp3").empty());
    // Outlasts the 0.5 s fade. Both scenes are named View11, so only the missing ambulance shows
    // that the new one has taken over.
    wait(0.6);
    EXPECT_EQ(sceneName(), "View11");
    EXPECT_TRUE(nodesWithFile("KVT_010622_V11Ambulance.png").empty());
  }
}

TEST_F(Level10HospitalTest, RideWaitsUnderThePausePopup) {
  SurgeryNO = 1;
  const double t0 = openSubScene("View11", 1);
  const auto sirenPlay = siren(MUSIC);
  clearTrace();
  waitUntil(t0 + 1);
  back();
  const double paused = now();
  ASSERT_EQ(sceneName(), "Ad_Popup");
  EXPECT_FALSE(audio("pauseAll").empty());
  waitUntil(paused + 2);
  back();
  const double resumed = now();
  EXPECT_FALSE(audio("resumeAll").empty());
  ASSERT_EQ(sceneName(), "View11");
  EXPECT_FALSE(stopped(sirenPlay));
  // The time under the popup is added to the ride's 4 s: paused at 1 s and resumed at about 3 s,
  // it ends at about 6 s.
  expectFrom(
      t0 + 4 + (resumed - paused), [] { return !sceneOps("replace").empty(); }, "the treatment");
  EXPECT_TRUE(stopped(sirenPlay));
}

TEST_F(Level10HospitalTest, NumbersThatSelectNothingLeaveOnlyTheCommonNodes) {
  struct Case {
    int subScene;
    int surgery;
  };
  // Each case has one number wrong: sub-scene 2 with a surgery other than 1 or 2, then a valid
  // surgery with sub-scene 3 or 0.
  for (const Case c : {Case{2, 0}, Case{2, 3}, Case{3, 1}, Case{0, 2}}) {
    SCOPED_TRACE(std::to_string(c.subScene) + " " + std::to_string(c.surgery));
    SurgeryNO = c.surgery;
    const double t0 = openSubScene("View11", c.subScene);
    clearTrace();
    // The treatment uses these two boxes as finger probe and drop target; here they stay hidden
    // and parked.
    EXPECT_EQ(nodesWithFile("CloseNormal.png").size(), 2U);
    for (auto* box : nodesWithFile("CloseNormal.png")) {
      EXPECT_EQ(box->position(), kParked);
      EXPECT_FALSE(box->isVisible());
    }
    auto* bar = node("KVT_010622_CMNPBBck.png");
    EXPECT_EQ(bar->position(), (Vec2{424, static_cast<float>(1750 + ToolPosI5)}));
    EXPECT_EQ(bar->localZOrder(), 2);
    EXPECT_TRUE(audio("play", kSiren).empty());
    // Well past the 4 s at which a ride would have replaced the scene, so finding no replace means
    // something.
    waitUntil(t0 + 6);
    tapAt({384, 512});
    EXPECT_TRUE(audio("play", "Tap Button.mp3").empty());
    EXPECT_FALSE(hasHint(layer()));
    EXPECT_TRUE(sceneOps("replace").empty());
    EXPECT_EQ(nodeWithFile("UI_Next.png")->position(), kParked);
  }
}

}  // namespace
