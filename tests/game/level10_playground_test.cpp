// Level 10's playground: the child dragged onto the slide or the trampoline
// and on into the hospital, and the child released short of both.
#include <string>

#include "engine/skeleton.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

// A child with a body to pick up, and animations of lengths of their own, so
// that a wait timed to a length cannot pass on a fixed delay.
const ChildSkeleton kPlaygroundSkeleton{
    .animations = {{"Idle_eb", 1},
                   {"Slide_0", 1},
                   {"Slide_1", 1.2},
                   {"Slide_2", 0.7},
                   {"Jump_0", 1},
                   {"Jump_1", 0.9},
                   {"Jump_2", 1.1},
                   {"Jump_3", 0.4}},
    .body = true,
};

constexpr Vec2 kChildHome{103, 108};
// The probe that decides the drop rides 200 above the finger.
constexpr Vec2 kBelowSlide{237, 369};
constexpr Vec2 kBelowTrampoline{595, 375};
constexpr Vec2 kParked{100000, 100000};

class Level10PlaygroundTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    useChildSkeleton(kPlaygroundSkeleton);
  }

  // The sliding, the jumping and the standing child, in creation order.
  static engine::SkeletonNode* child(size_t k) {
    return dynamic_cast<engine::SkeletonNode*>(node("MOLR080322_f_Char1", k));
  }
  static engine::Node* standing() { return child(3); }

  // Opens the playground and waits for the child to be armed; the time of
  // the opening.
  double openArmed() {
    open("View10");
    const double t0 = now();
    expectArmedFrom(t0 + 0.5, standing(), 254, "standing child");
    return t0;
  }

  static void expectNoLevelEnd() {
    EXPECT_TRUE(audio("play", "Level Complete particle.mp3").empty());
    for (const auto& p : events("particle")) EXPECT_NE(p["file"], "PC_Particle1.plist");
    EXPECT_EQ(nodeWithFile("UI_Next.png")->position(), kParked);
  }
};

TEST_F(Level10PlaygroundTest, ChildOnSlideOrTrampolineGoesToHospital) {
  struct Case {
    const char* name;
    Vec2 drop;
    int surgery;
    size_t hurtChild;
    double animations;
    int music;
  };
  const Case cases[] = {
      {"slide", kBelowSlide, 1, 1, 1.2 + 0.7, 1},
      {"trampoline", kBelowTrampoline, 2, 2, 0.9 + 1.1 + 0.4, 1},
      {"trampoline silent", kBelowTrampoline, 2, 2, 0.9 + 1.1 + 0.4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MUSIC = c.music;
    RSCENE_NO = 0;
    SurgeryNO = 0;
    openArmed();
    EXPECT_TRUE(hasHint(layer()));
    EXPECT_FALSE(child(c.hurtChild)->isVisible());

    down(centreOf(standing()));
    EXPECT_EQ(standing()->opacity(), 253);
    EXPECT_FALSE(hasHint(layer()));
    // The child's feet over the target do not drop it: the probe is above.
    move(c.drop + Vec2{0, 200});
    EXPECT_EQ(standing()->position(), (c.drop + Vec2{0, 200}));
    EXPECT_FALSE(child(c.hurtChild)->isVisible());
    clearTrace();
    move(c.drop);
    const double dropped = now();
    up();
    EXPECT_TRUE(child(c.hurtChild)->isVisible());
    EXPECT_FALSE(standing()->isVisible());
    EXPECT_EQ(RSCENE_NO, 1);
    EXPECT_EQ(node("KVT_010622_V10Jumping.png")->isVisible(), c.surgery == 1);
    tapAt(c.drop);  // nothing more to drop

    const double leaves = dropped + 0.2 + c.animations + 0.3;
    auto* hurt = child(c.hurtChild);
    waitUntil(dropped + 0.2 + kFrame);
    EXPECT_EQ(hurt->currentAnimation(1), c.surgery == 1 ? "Slide_1" : "Jump_1");
    waitUntil(leaves - 3 * kFrame);
    EXPECT_EQ(hurt->currentAnimation(1), c.surgery == 1 ? "Slide_2" : "Jump_3");
    expectFrom(
        leaves, [] { return !sceneOps("replace").empty(); }, "the hospital");
    const auto replaces = sceneOps("replace");
    ASSERT_EQ(replaces.size(), 1U);
    EXPECT_EQ(replaces[0]["name"], "View11");
    EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 0.5);
    EXPECT_EQ(SurgeryNO, c.surgery);
    EXPECT_EQ(RSCENE_NO, 1);
    expectNoLevelEnd();

    if (c.surgery == 2) {
      const auto plays = audio("play", "KVT_010622_CMNJumpSFX.mp3");
      ASSERT_EQ(plays.size(), 1U);
      EXPECT_NEAR(at(plays[0]), dropped + 0.2, 1.5 * kFrame);
      EXPECT_TRUE(plays[0]["loop"].get<bool>());
      EXPECT_FLOAT_EQ(plays[0]["volume"].get<float>(), static_cast<float>(c.music));
      bool stopped = false;
      for (const auto& stop : audio("stop")) {
        if (stop["id"] != plays[0]["id"]) continue;
        stopped = true;
        EXPECT_NEAR(at(stop), dropped + 0.2 + 0.9 + 1.1 - 0.7, 1.5 * kFrame);
      }
      EXPECT_TRUE(stopped);
    }
    wait(0.6);
    EXPECT_EQ(sceneName(), "View11");
  }
}

TEST_F(Level10PlaygroundTest, ChildReleasedShortOfBothGlidesHomeAndIsArmedAgain) {
  openArmed();
  down(centreOf(standing()));
  move({400, 150});
  up();
  const double released = now();
  EXPECT_EQ(standing()->opacity(), 253);
  expectArmedFrom(released + 0.5, standing(), 254, "child again");
  EXPECT_EQ(standing()->position(), kChildHome);
  EXPECT_TRUE(hasHint(layer()));

  // A touch beside the child picks nothing.
  down(centreOf(standing()) + Vec2{200, 0});
  EXPECT_EQ(standing()->opacity(), 254);
  up();
  expectNoLevelEnd();
  EXPECT_EQ(sceneName(), "View10");
}

}  // namespace
