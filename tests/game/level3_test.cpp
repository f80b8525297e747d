// Level 3 played as a player plays it: the bathroom, the tub repair and
// washing the child, each sub-scene opened from its number, with the missed
// drops and interrupted rubs on the way.
#include <string>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/skeleton.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

constexpr const char* kDrop = "KVT_010622_V3S3WaterDrop.png";
constexpr const char* kTap = "KVT_010622_V3Nal2.png";

class Level3Test : public LevelFixture {
 protected:
  static engine::SkeletonNode* child(size_t k) {
    return dynamic_cast<engine::SkeletonNode*>(node("MOLR080322_f_Char1", k));
  }
  static float alpha(engine::SkeletonNode* skeleton, const std::string& slot) {
    return skeleton->findSlot(slot)->color.a;
  }
  static engine::Node* targetBox() { return node("CloseNormal.png", 2); }
  static float barFill() {
    return dynamic_cast<engine::ProgressTimer*>(node("KVT_010622_CMNPBMid.png"))->percentage();
  }
  // A tap on the node's centre, and the time of the frame that took it.
  double tapNode(engine::Node* n) {
    down(centreOf(n));
    const double t = now();
    up();
    return t;
  }
  // Counted moves of a rub, jiggling about `at`; the finger stays down.
  void rubMoves(Vec2 at, int count) {
    for (int i = 0; i < count; ++i) move(at + Vec2{i % 2 == 0 ? 1.0F : -1.0F, 0});
  }
  // Picks the node up, rubs `count` moves at `at` and lifts the finger;
  // returns the time of the last move.
  double rubWith(engine::Node* tool, Vec2 at, int count) {
    down(centreOf(tool));
    rubMoves(at, count);
    const double t = now();
    up();
    return t;
  }
  // The new `View3` the hand-over made, once its fade has run.
  void expectHandOver(int next, const std::string& background) {
    const auto replaces = sceneOps("replace");
    ASSERT_EQ(replaces.size(), 1U);
    EXPECT_EQ(replaces[0]["name"], "View3");
    EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 0.5);
    EXPECT_EQ(RSCENE_NO, next);
    wait(0.6);
    EXPECT_EQ(sceneName(), "View3");
    EXPECT_NE(nodeWithFile(background), nullptr);
  }
};

TEST_F(Level3Test, EachSubSceneIsBuiltFromItsNumber) {
  struct Case {
    int number;
    const char* background;  // empty: nothing built
    double firstArming;
    bool resumesAudio;
  };
  for (const Case& c :
       {Case{1, "KVT_010622_V3BG.png", 2.1, true}, Case{2, "KVT_010622_V3S2BG.png", 0.51, false},
        Case{3, "KVT_010622_V3Tub2.png", 0.51, false}, Case{4, "", 0, false}}) {
    SCOPED_TRACE(c.number);
    clearTrace();
    const double t0 = openSubScene("View3", c.number);
    if (c.background[0] != '\0') {
      expectFrom(
          t0 + c.firstArming, [] { return hasHint(layer()); }, "first step armed");
    }
    wait(1);
    EXPECT_EQ(audio("resumeAll").size(), c.resumesAudio ? 1U : 0U);
    if (c.resumesAudio) {
      EXPECT_NEAR(at(audio("resumeAll")[0]) - t0, 0.5, 1.5 * kFrame);
    }
    // The finger probe, the target box and the corner buttons in every one.
    EXPECT_EQ(nodesWithFile("CloseNormal.png").size(), 2U);
    EXPECT_NE(nodeWithFile("UI_Level.png"), nullptr);
    if (c.background[0] == '\0') {
      EXPECT_EQ(nodeWithFile("KVT_010622_V3BG.png"), nullptr);
      EXPECT_FALSE(hasHint(layer()));
      continue;
    }
    EXPECT_NE(nodeWithFile(c.background), nullptr);
  }
}

TEST_F(Level3Test, BathroomPlayedToTheHandOver) {
  for (const int music : {1, 0}) {
    SCOPED_TRACE(music);
    MUSIC = music;
    clearTrace();
    const double t0 = openSubScene("View3", 1);
    auto* box = targetBox();
    auto* tap = node("KVT_010622_V3Nal1.png");
    auto* tub = node("KVT_010622_V3Tub.png");
    auto* standing = child(1);

    // The walk: the curtains take no tap before step 0 is armed at 2.1 s.
    wait(1);
    tapAt({384, 591});
    EXPECT_TRUE(audio("play", "Tap Button.mp3").empty());
    EXPECT_FALSE(standing->isVisible());
    expectArmedFrom(t0 + 2.1, box, 254, "curtains");
    EXPECT_TRUE(standing->isVisible());
    EXPECT_EQ(standing->position(), (Vec2{160, 81}));
    const auto walk = loops("KVT_010622_CMNWalking.mp3");
    const auto shower = loops("KVT_010622_CMNShowerSFX.mp3");
    ASSERT_EQ(walk.size(), 1U);
    ASSERT_EQ(shower.size(), 1U);
    EXPECT_NEAR(at(walk[0]) - t0, 0.5, 1.5 * kFrame);
    EXPECT_NEAR(at(shower[0]) - t0, 0.5, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(walk[0]["volume"].get<float>(), static_cast<float>(music));
    EXPECT_FLOAT_EQ(shower[0]["volume"].get<float>(), static_cast<float>(music));
    EXPECT_TRUE(stopped(walk[0]));
    EXPECT_FALSE(stopped(shower[0]));

    // Step 0: the curtains open; the box stays there, used.
    const double t1 = tapNode(box);
    EXPECT_EQ(audio("play", "Tap Button.mp3").size(), music == 1 ? 1U : 0U);
    EXPECT_EQ(nodesWithFile("KVT_010622_V3Curtain1A1.png").size(), 2U);
    expectArmedFrom(t1 + 0.2, tap, 254, "tap");
    EXPECT_EQ(box->opacity(), 253);
    EXPECT_EQ(box->position(), (Vec2{384, 591}));
    tapAt({384, 591});
    EXPECT_EQ(tap->opacity(), 254);

    // Step 1: the tap closes and the shower stops.
    const double t2 = tapNode(tap);
    EXPECT_EQ(tap->fileName(), kTap);
    EXPECT_TRUE(stopped(shower[0]));
    EXPECT_FALSE(
        dynamic_cast<engine::ParticleSystem*>(node("KVT_010622_V3S3ShowerPar.plist"))->isActive());
    expectArmedFrom(t2 + 0.2, tub, 254, "tub");

    // Step 2: the tub hands over to the repair.
    clearTrace();
    tapNode(tub);
    EXPECT_EQ(tub->opacity(), 253);
    expectHandOver(2, "KVT_010622_V3S2BG.png");
    EXPECT_TRUE(audio("resumeAll").empty());
  }
}

TEST_F(Level3Test, TubRepairedStepByStep) {
  clearTrace();
  const double t0 = openSubScene("View3", 2);
  auto* tray = node("KVT_010622_V3S2Tray.png");
  auto tool = [](int k) { return node("KVT_010622_V3S2Tool" + std::to_string(k) + ".png"); };
  auto* cream = node("KVT_010622_V3S2Cream.png");
  auto* film = node("KVT_010622_V3S2Cream2.png");
  auto* bubbles = node("KVT_010622_V3S2Bub.png");
  auto* dirt = node("KVT_010622_V3S2TubDst.png");
  auto* puddle = node("KVT_010622_V3S2WaterDst.png");
  auto* towel = node("KVT_010622_V2S2UTool6.png");
  expectArmedFrom(t0 + 0.51, tool(1), 254, "glue tube");
  EXPECT_EQ(tray->position(), (Vec2{575, 121}));
  EXPECT_EQ(audio("play", "entry_sfx.mp3").size(), 1U);

  // Step 3: the glue runs along the crack, then the clock shows it setting.
  down(centreOf(tool(1)));
  move({342, 395});
  const double glued = now();
  up();
  EXPECT_FALSE(tool(1)->isVisible());
  wait(1);
  ASSERT_EQ(loops("KVT_010622_CMNTubeCreamSFX.mp3").size(), 1U);
  waitUntil(glued + 6.4);
  EXPECT_NEAR(node("KVT_010622_V3S2Clock.png")->scale(), 1, 1e-6);
  ASSERT_EQ(loops("KVT_010622_CMNClockSFX.mp3").size(), 1U);
  EXPECT_TRUE(stopped(loops("KVT_010622_CMNTubeCreamSFX.mp3")[0]));
  expectArmedFrom(glued + 9.31, tool(2), 254, "cream tube");
  EXPECT_EQ(node("KVT_010622_V3S2TubCrack.png")->opacity(), 0);
  EXPECT_TRUE(stopped(loops("KVT_010622_CMNClockSFX.mp3")[0]));
  EXPECT_FALSE(tool(1)->isVisible());

  // Step 4: two squeezes bring the cream to full size.
  down(centreOf(tool(2)));
  move({360, 438});
  const double squeezed = now();
  up();
  waitUntil(squeezed + 2.8);
  EXPECT_NEAR(cream->scale(), 1, 1e-6);
  EXPECT_EQ(audio("play", "KVT_010622_CMNDrop.mp3").size(), 2U);
  waitUntil(squeezed + 4.31);
  EXPECT_TRUE(hasHint(layer()));

  // Step 5: the finger rubs the cream in: 123 counted moves.
  down({360, 438});
  rubMoves({360, 438}, 122);
  EXPECT_EQ(cream->opacity(), 11);
  EXPECT_EQ(film->opacity(), 244);
  rubMoves({360, 438}, 1);
  const double rubbed = now();
  up();
  EXPECT_EQ(cream->opacity(), 0);
  EXPECT_EQ(film->opacity(), 255);
  EXPECT_FLOAT_EQ(barFill(), 100);
  ASSERT_EQ(loops("KVT_010622_CMNCottongRubSFX.mp3").size(), 1U);
  EXPECT_TRUE(stopped(loops("KVT_010622_CMNCottongRubSFX.mp3")[0]));
  expectArmedFrom(rubbed + 0.51, tool(3), 254, "soap");
  EXPECT_TRUE(tool(3)->isVisible());
  EXPECT_FALSE(tool(2)->isVisible());

  // Step 6: the soap on the cream film: 125 counted moves, then the tray swap.
  const double soaped = rubWith(tool(3), {360, 438}, 125);
  EXPECT_EQ(bubbles->opacity(), 255);
  EXPECT_EQ(film->opacity(), 0);
  expectArmedFrom(soaped + 2.0, tool(4), 254, "hand shower");
  EXPECT_FALSE(tool(3)->isVisible());

  // Step 7: the shower loop runs from the pick-up; the tip sits left of and
  // below the finger.
  down(centreOf(tool(4)));
  ASSERT_EQ(loops("KVT_010622_CMNShowerSFX.mp3").size(), 1U);
  rubMoves({383, 474}, 5);
  EXPECT_EQ(bubbles->opacity(), 255);
  rubMoves({383 + 140, 474 + 40}, 123);
  const double rinsed = now();
  up();
  EXPECT_EQ(bubbles->opacity(), 0);
  EXPECT_EQ(dirt->opacity(), 9);
  EXPECT_TRUE(stopped(loops("KVT_010622_CMNShowerSFX.mp3")[0]));
  expectArmedFrom(rinsed + 1.71, towel, 254, "towel");
  EXPECT_EQ(towel->position(), (Vec2{624, 671}));

  // Step 8: the towel dries the floor 680 points below the finger, then the
  // level hands over to the washing.
  clearTrace();
  down(centreOf(towel));
  rubMoves({391, 281 + 680}, 123);
  const double dried = now();
  up();
  EXPECT_EQ(puddle->opacity(), 0);
  waitUntil(dried + 1.2 - kFrame);
  EXPECT_TRUE(sceneOps("replace").empty());
  waitUntil(dried + 1.2 + kFrame);
  expectHandOver(3, "KVT_010622_V3Tub2.png");
}

TEST_F(Level3Test, ChildWashedToTheLevelEnd) {
  clearTrace();
  const double t0 = openSubScene("View3", 3);
  auto* tub = child(1);
  auto* standing = child(2);
  auto* tap = node(kTap);
  auto side = [](int k) { return node("KVT_010622_V3S3PTool" + std::to_string(k) + ".png"); };
  EXPECT_FALSE(tub->isVisible());
  for (const char* slot : {"N_Shirt", "L_leg", "SHD", "Sh_image"}) {
    EXPECT_EQ(alpha(tub, slot), 0) << slot;
  }
  EXPECT_EQ(alpha(standing, "N_Shirt"), 1);

  // Steps 9 and 10: undressed, then into the tub.
  expectArmedFrom(t0 + 0.51, standing, 254, "child");
  const double undressed = tapNode(standing);
  for (const char* slot : {"N_Shirt", "N_PENT", "N_l_s", "N_r_s", "R_s_n_d", "L_s_n_d"}) {
    EXPECT_EQ(alpha(standing, slot), 0) << slot;
  }
  expectArmedFrom(undressed + 0.1, standing, 252, "child again");
  const double inTub = tapNode(standing);
  EXPECT_FALSE(standing->isVisible());
  EXPECT_TRUE(tub->isVisible());
  expectArmedFrom(inTub + 0.51, side(1), 254, "shampoo");
  EXPECT_EQ(side(1)->position(), (Vec2{586, 179}));

  // Step 11: two squeezes of shampoo.
  down(centreOf(side(1)));
  move({384, 619});
  const double poured = now();
  up();
  waitUntil(poured + 1.4);
  EXPECT_FLOAT_EQ(alpha(tub, "Sh_image"), 0.5F);
  waitUntil(poured + 2.4);
  EXPECT_FLOAT_EQ(alpha(tub, "Sh_image"), 1);
  waitUntil(poured + 4.31);
  EXPECT_TRUE(hasHint(layer()));

  // Step 12: the foam rubbed in with a finger: 181 counted moves.
  down({384, 619});
  rubMoves({384, 619}, 180);
  EXPECT_NEAR(alpha(tub, "Sh_bubbls"), 0.9, 0.003);
  EXPECT_LT(alpha(tub, "Sh_bubbls"), 0.9);
  EXPECT_NEAR(barFill(), 91.8, 0.01);
  rubMoves({384, 619}, 1);
  const double foamed = now();
  up();
  EXPECT_EQ(alpha(tub, "Sh_bubbls"), 1);
  const size_t exits = audio("play", "exit_sfx.mp3").size();

  // Steps 13 and 14: the rinse drains foam and shampoo in 0.6 s; the tap
  // takes no tap while the water runs.
  expectArmedFrom(foamed + 0.2, tap, 254, "tap");
  const double opened = tapNode(tap);
  // The bar went up with the exit sound.
  EXPECT_EQ(audio("play", "exit_sfx.mp3").size(), exits + 1);
  EXPECT_EQ(tap->fileName(), "KVT_010622_V3Nal1.png");
  waitUntil(opened + 0.56);
  EXPECT_NEAR(alpha(tub, "Sh_bubbls"), 0.4, 1e-4);
  EXPECT_NEAR(alpha(tub, "Sh_image"), 0.4, 1e-4);
  tapNode(tap);
  EXPECT_EQ(tap->opacity(), 253);
  expectArmedFrom(opened + 0.7, tap, 252, "tap off");
  EXPECT_EQ(alpha(tub, "Sh_bubbls"), 0);
  EXPECT_EQ(alpha(tub, "Sh_image"), 0);
  const double closed = tapNode(tap);
  EXPECT_EQ(tap->fileName(), kTap);
  ASSERT_EQ(loops("KVT_010622_CMNShowerSFX.mp3").size(), 1U);
  EXPECT_TRUE(stopped(loops("KVT_010622_CMNShowerSFX.mp3")[0]));

  // Steps 15 to 17: soaped, rinsed again, the shower drops fall on the child.
  expectArmedFrom(closed + 0.51, side(2), 254, "soap");
  const double soaped = rubWith(side(2), {388, 466}, 181);
  EXPECT_EQ(alpha(tub, "BUBBLE"), 1);
  expectArmedFrom(soaped + 0.2, tap, 250, "tap again");
  const double rinsed = tapNode(tap);
  EXPECT_FALSE(node(kDrop, 1)->isVisible());
  expectArmedFrom(rinsed + 0.7, tap, 248, "tap off again");
  EXPECT_TRUE(node(kDrop, 1)->isVisible());
  EXPECT_EQ(alpha(tub, "BUBBLE"), 0);
  const double off = tapNode(tap);

  // Steps 18 and 19: out of the tub, wet, and dried with the towel.
  auto* box = targetBox();
  expectArmedFrom(off + 0.2, box, 252, "step out");
  const double out = tapNode(box);
  EXPECT_TRUE(standing->isVisible());
  EXPECT_FALSE(tub->isVisible());
  EXPECT_FALSE(node(kDrop, 1)->isVisible());
  EXPECT_EQ(node(kDrop, 17)->opacity(), 255);
  expectArmedFrom(out + 0.51, side(3), 254, "towel");
  const Vec2 aboveChild = standing->position() + Vec2{0, 300};
  EXPECT_EQ(box->position(), aboveChild);
  down(centreOf(side(3)));
  rubMoves(aboveChild, 122);
  EXPECT_EQ(node(kDrop, 17)->opacity(), 11);
  EXPECT_EQ(node(kDrop, 46)->opacity(), 11);
  rubMoves(aboveChild, 1);
  const double dried = now();
  up();
  EXPECT_EQ(node(kDrop, 46)->opacity(), 0);

  // The towel goes home and out (1.2 s); the cheer 1 s and Next 1.5 s later.
  auto* next = node("UI_Next.png");
  waitUntil(dried + 2.6);
  EXPECT_EQ(next->position(), (Vec2{100000, 100000}));
  EXPECT_EQ(audio("play", "Level Complete particle.mp3").size(), 1U);
  waitUntil(dried + 2.8);
  EXPECT_EQ(next->position(), (Vec2{700, static_cast<float>(950 + BtnPosI5)}));
  EXPECT_EQ(events("particle").back()["file"], "PC_Particle3.plist");
  clearTrace();
  tapNode(next);
  EXPECT_EQ(LEVEL_NO, 4);
  const auto replaces = sceneOps("replace");
  ASSERT_EQ(replaces.size(), 1U);
  EXPECT_EQ(replaces[0]["name"], "LoadingScreen");
  EXPECT_TRUE(replaces[0]["fade"].is_null());
}

TEST_F(Level3Test, MissedDropsReturnAndReArm) {
  // The shampoo bottle, lifted without a move, glides back and is armed again.
  clearTrace();
  openSubScene("View3", 3);
  auto* standing = child(2);
  auto* bottle = node("KVT_010622_V3S3PTool1.png");
  wait(0.6);
  tapNode(standing);
  wait(0.2);
  tapNode(standing);
  wait(0.6);
  ASSERT_EQ(bottle->opacity(), 254);
  down(centreOf(bottle));
  EXPECT_FALSE(bottle->isVisible());
  up();
  const double released = now();
  EXPECT_FALSE(hasHint(layer()));
  expectFrom(
      released + 0.5, [bottle] { return bottle->isVisible(); }, "bottle back");
  expectArmedFrom(released + 0.51, bottle, 254, "bottle again");
  EXPECT_TRUE(hasHint(layer()));

  // A finger rub lifted halfway keeps its foam and bar and is armed again
  // after 0.2 s; its sound starts again with the next touch.
  down(centreOf(bottle));
  move({384, 619});
  const double poured = now();
  up();
  waitUntil(poured + 4.31);
  auto* tub = child(1);
  down({384, 619});
  rubMoves({384, 619}, 60);
  up();
  const double lifted = now();
  const float foam = alpha(tub, "Sh_bubbls");
  const float bar = barFill();
  EXPECT_NEAR(foam, 0.3, 1e-3);
  ASSERT_EQ(loops("KVT_010622_CMNSoapSFX.mp3").size(), 1U);
  EXPECT_TRUE(stopped(loops("KVT_010622_CMNSoapSFX.mp3")[0]));
  EXPECT_FALSE(hasHint(layer()));
  expectFrom(
      lifted + 0.2, [] { return hasHint(layer()); }, "rub hint again");
  EXPECT_EQ(alpha(tub, "Sh_bubbls"), foam);
  EXPECT_EQ(barFill(), bar);
  down({384, 619});
  rubMoves({384, 619}, 1);
  EXPECT_GT(alpha(tub, "Sh_bubbls"), foam);
  EXPECT_EQ(loops("KVT_010622_CMNSoapSFX.mp3").size(), 2U);
  up();
}

}  // namespace
