// Level 2 played as a player plays it: walking in, the basin repair with its
// pipe close-up, the tooth brushing to Next, and the missed drops on the way.
#include <string>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

constexpr Vec2 kParked{100000, 100000};

// The child with the foam slot and a rinse whose length is its own, so that a
// wait timed to the animation cannot pass on a fixed delay.
constexpr double kRinseSeconds = 2.3;

class Level2Test : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    useChildSkeleton({.animations = {{"Idle_eb", 1},
                                     {"Walk", 0.8},
                                     {"Brush_s_1", 1},
                                     {"Brush_s_2", 0.5},
                                     {"Brush_s_3", 0.5},
                                     {"Brush_s_4", 0.5},
                                     {"Brush_s_5", 0.5},
                                     {"Brush_water_f", kRinseSeconds}},
                      .slots = {"C_bubble"}});
  }

  static engine::SkeletonNode* child(size_t k = 1) {
    return dynamic_cast<engine::SkeletonNode*>(node("MOLR080322_f_Char1", k));
  }
  static float foam() { return child()->findSlot("C_bubble")->color.a; }
  static engine::Node* targetBox() { return node("CloseNormal.png", closeNormalBefore() + 2); }
  // The hidden boxes a sub-scene makes before its probe and target box.
  static size_t closeNormalBefore() { return RSCENE_NO == 1 ? 0 : 1; }
  static engine::Node* barBack() { return node("KVT_010622_CMNPBBck.png"); }
  static float barFill() {
    return dynamic_cast<engine::ProgressTimer*>(node("KVT_010622_CMNPBMid.png"))->percentage();
  }

  // A drag from `from` that meets its target on the move to `to`; the time of
  // that move. The finger stays down.
  double dragOnto(Vec2 from, Vec2 to) {
    down(from);
    move(to);
    return now();
  }
  // A tap; the time of the frame that took it.
  double tapTime(Vec2 at) {
    down(at);
    const double t = now();
    up();
    return t;
  }
  // `n` moves that wobble about `at`, each one a frame.
  void rubAt(Vec2 at, int n) {
    for (int i = 0; i < n; ++i) move(at + Vec2{static_cast<float>(i % 2 == 0 ? 4 : -4), 0});
  }
  // The loop of `file` started once, at `start`, and was stopped at `stop`.
  static void expectLoop(const std::string& file, double start, double stop) {
    const auto plays = audio("play", file);
    ASSERT_EQ(plays.size(), 1U) << file;
    EXPECT_TRUE(plays[0]["loop"].get<bool>()) << file;
    EXPECT_FLOAT_EQ(plays[0]["volume"].get<float>(), static_cast<float>(MUSIC)) << file;
    EXPECT_NEAR(at(plays[0]), start, 1.5 * kFrame) << file;
    for (const auto& e : audio("stop")) {
      if (e["id"] == plays[0]["id"]) {
        EXPECT_NEAR(at(e), stop, 1.5 * kFrame) << file;
        return;
      }
    }
    ADD_FAILURE() << file << " never stopped";
  }

  // Steps 2 to 5 played without a miss, up to the pipe's tap being armed.
  void repairToPipe() {
    openSubScene("View2", 2);
    wait(0.5 + kFrame);
    dragOnto({697, 601}, {157, 696});
    up();
    wait(0.5 + kFrame);
    dragOnto(centreOf(node("KVT_010622_V2S2Tool1.png")), {157, 696});
    up();
    wait(4.2 + kFrame);
    dragOnto(centreOf(node("KVT_010622_V2S2Tool2.png")), {384, 703});
    up();
    wait(3.8 + kFrame);
    tapOn("KVT_010622_V2S2ToolPlucker.png");
    wait(2.7 + kFrame);
  }
  static engine::Node* panelPart(int k) {
    return node("KVT_010622_V2MPopPTool" + std::to_string(k) + ".png");
  }
  static engine::Node* placedPart(int k) {
    return node("KVT_010622_V2MPopPipePart" + std::to_string(k) + ".png");
  }
  static Vec2 outline(int k) {
    return centreOf(node("KVT_010622_V2MPopPipePart" + std::to_string(k) + "OLin.png"));
  }
  // The pipe opened and its parts placed in `order`; the time the last one
  // dropped.
  double mendPipe(std::initializer_list<int> order) {
    tapAt({416, 254});
    wait(0.51 + kFrame);
    double dropped = 0;
    for (const int k : order) {
      dropped = dragOnto(centreOf(panelPart(k)), outline(k));
      up();
      wait(0.6 + kFrame);
    }
    return dropped;
  }
};

TEST_F(Level2Test, EachSubSceneIsBuiltFromItsNumber) {
  const struct {
    int number;
    const char* background;
    const char* firstArmed;
    double firstAllTouchSet;
  } cases[] = {
      {1, "KVT_010622_V2BG1.png", nullptr, 0.5},
      {2, "KVT_010622_V2S2BG.png", "KVT_010622_V2S2ToolScrew.png", 0.5},
      {3, "KVT_010622_V2BG1.png", "KVT_010622_V2BrushStand.png", 0.2},
      {4, nullptr, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const double t0 = openSubScene("View2", c.number);
    EXPECT_EQ(sceneName(), "View2");
    EXPECT_EQ(nodesWithFile("KVT_010622_V2S2BG.png").size(), c.number == 2 ? 1U : 0U);
    EXPECT_EQ(nodesWithFile("KVT_010622_V2S3Glass.png").size(), c.number == 3 ? 1U : 0U);
    EXPECT_EQ(nodesWithFile("KVT_010622_V2BasingWaterA1.png").size(), c.number == 1 ? 1U : 0U);
    EXPECT_EQ(nodesWithFile("KVT_010622_CMNPBBck.png").size(), 2U) << "the bar, always";
    if (c.background == nullptr) {
      EXPECT_EQ(nodesWithFile("KVT_010622_V2BG1.png").size(), 0U);
      wait(2);
      EXPECT_FALSE(hasHint(layer()));
      continue;
    }
    EXPECT_EQ(nodesWithFile(c.background).size(), 1U);
    engine::Node* armed = c.firstArmed != nullptr ? node(c.firstArmed) : targetBox();
    expectArmedFrom(t0 + c.firstAllTouchSet, armed, 254, "first step");
    EXPECT_TRUE(hasHint(layer()));
  }
}

TEST_F(Level2Test, WalkingInHandsOverToTheRepair) {
  for (const int music : {1, 0}) {
    SCOPED_TRACE(music);
    MUSIC = music;
    const double t0 = openSubScene("View2", 1);
    const Vec2 tallArea{689, 1000};
    tapAt(tallArea);  // before the first `AllTouchSet`
    EXPECT_FALSE(child()->isVisible());
    expectArmedFrom(t0 + 0.5, targetBox(), 254, "tall area");
    EXPECT_TRUE(hasHint(layer()));

    clearTrace();
    down(tallArea);
    const double tapped = now();
    up();
    EXPECT_FALSE(hasHint(layer()));
    EXPECT_EQ(node("KVT_010622_V2BG2.png")->fileName(), "KVT_010622_V2BG2.png");
    EXPECT_TRUE(child()->isVisible());
    auto* basin = node("KVT_010622_V2WashBasing.png");
    wait(1);
    EXPECT_EQ(child()->currentAnimation(1), "Walk");
    tapOn("KVT_010622_V2WashBasing.png");  // the walk takes no taps
    EXPECT_EQ(basin->opacity(), 255);

    expectArmedFrom(tapped + 3.4, basin, 254, "basin");
    expectLoop("KVT_010622_CMNWalking.mp3", tapped + 0.3, tapped + 3.3);
    EXPECT_EQ(child()->position(), (Vec2{384, -168}));
    EXPECT_FLOAT_EQ(child()->scale(), 0.9F);
    EXPECT_EQ(child()->currentAnimation(1), "Idle_eb");

    clearTrace();
    const Vec2 onBasin = world(centreOf(basin));
    tap(onBasin.x, onBasin.y);
    tap(onBasin.x, onBasin.y);  // the fade takes no second tap
    EXPECT_EQ(RSCENE_NO, 2);
    const auto replaces = sceneOps("replace");
    ASSERT_EQ(replaces.size(), 1U);
    EXPECT_EQ(replaces[0]["name"], "View2");
    EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 0.5);
    wait(0.6);
    EXPECT_EQ(nodesWithFile("KVT_010622_V2S2BG.png").size(), 1U);
  }
}

TEST_F(Level2Test, BasinRepairedStepByStep) {
  const double t0 = openSubScene("View2", 2);
  auto* newScrew = node("KVT_010622_V2S2ToolScrew.png");
  expectArmedFrom(t0 + 0.5, newScrew, 254, "new screw");
  EXPECT_EQ(newScrew->position(), (Vec2{697, 601}));
  EXPECT_EQ(audio("play", "entry_sfx.mp3").size(), 1U) << "the screwdriver's slide only";

  // Step 2: the new screw drops onto the screw when the probe at the finger
  // meets it.
  const Vec2 screw{157, 696};
  auto* tool1 = node("KVT_010622_V2S2Tool1.png");
  dragOnto({697, 601}, screw + Vec2{200, 0});
  up();
  double dropped = now();
  expectArmedFrom(dropped + 0.51, newScrew, 254, "new screw after a miss");
  dropped = dragOnto({697, 601}, screw);
  up();
  expectFrom(
      dropped + 0.5, [] { return node("KVT_010622_V2S2Screw.png")->isVisible(); }, "screw in");
  EXPECT_EQ(newScrew->position(), kParked);
  EXPECT_EQ(tool1->opacity(), 254);

  // Step 3: the screwdriver works 2 s on the screw; the tap stops dripping.
  clearTrace();
  dropped = dragOnto(centreOf(tool1), screw);
  EXPECT_FALSE(tool1->isVisible());
  up();
  auto* tool2 = node("KVT_010622_V2S2Tool2.png");
  expectArmedFrom(dropped + 4.2, tool2, 254, "pump");
  expectLoop("KVT_010622_CMNScrewDriverSFX.mp3", dropped + 0.5, dropped + 2.5);
  EXPECT_EQ(node("KVT_010622_V2S2Nal1.png")->fileName(), "KVT_010622_V2S2Nal1.png");
  EXPECT_EQ(node("KVT_010622_V2S2NalLick.png")->opacity(), 0);
  EXPECT_EQ(tool1->position(), (Vec2{1174, 554}));
  EXPECT_EQ(tool2->position(), (Vec2{706, 698}));

  // Step 4: the pump empties the basin.
  clearTrace();
  dropped = dragOnto(centreOf(tool2), {384, 703});
  up();
  auto* plucker = node("KVT_010622_V2S2ToolPlucker.png");
  expectArmedFrom(dropped + 3.8, plucker, 254, "plucker");
  expectLoop("KVT_010622_CMNPumpSFX.mp3", dropped + 0.5, dropped + 2.0);
  EXPECT_FALSE(node("KVT_010622_V2S2Water3.png")->isVisible());
  EXPECT_EQ(plucker->position(), (Vec2{505, 321}));

  // Step 5: the plucker turns once and leaves; the pipe below is the next tap.
  clearTrace();
  const double plucked = tapTime(centreOf(plucker));
  expectArmedFrom(plucked + 2.7, targetBox(), 252, "pipe");
  expectLoop("KVT_010622_CMNScrewDriverSFX.mp3", plucked, plucked + 2);
  EXPECT_EQ(targetBox()->position(), (Vec2{416, 254}));
}

TEST_F(Level2Test, PipeCloseUpTakesEachPartOnItsOwnOutline) {
  repairToPipe();
  auto* zoom = node("KVT_010622_V2MPopBG.png")->parent();
  auto* backdrop = node("BlackBg.png");
  EXPECT_EQ(targetBox()->opacity(), 252);

  // Step 11: the close-up zooms in; its parts are armed once it is open.
  clearTrace();
  const double opened = tapTime({416, 254});
  EXPECT_EQ(audio("play", "ZoomIn2.mp3").size(), 1U);
  expectArmedFrom(opened + 0.51, panelPart(1), 254, "parts");
  EXPECT_FLOAT_EQ(zoom->scale(), 1);
  EXPECT_EQ(backdrop->opacity(), 255);
  auto hintAt = [&] { return zoom->getChildByTag(101)->position(); };
  session().frames(1);
  EXPECT_NEAR(hintAt().distance(centreOf(panelPart(1))), 0, 30);

  // A part dragged over another part's outline does not drop; released, it
  // flies back to the panel and the step is armed again.
  down(centreOf(panelPart(3)));
  EXPECT_FALSE(panelPart(3)->isVisible());
  move(outline(1));
  up();
  const double missed = now();
  EXPECT_FALSE(placedPart(1)->isVisible());
  EXPECT_FALSE(placedPart(3)->isVisible());
  expectFrom(
      missed + 0.5, [&] { return panelPart(3)->isVisible(); }, "part 3 back");
  expectArmedFrom(missed + 0.51, panelPart(3), 254, "part 3 again");

  // Any order; the hint moves to the lowest part still on the panel.
  clearTrace();
  const double first = dragOnto(centreOf(panelPart(1)), outline(1));
  up();
  expectFrom(
      first + 0.5, [&] { return placedPart(1)->isVisible(); }, "part 1 placed");
  EXPECT_EQ(audio("play", "KVT_010622_CMNStitchSnd.mp3").size(), 1U);
  waitUntil(first + 0.6 + 2 * kFrame);
  EXPECT_NEAR(hintAt().distance(centreOf(panelPart(2))), 0, 30);
  // A placed part stays armed but hidden, and cannot be taken again.
  EXPECT_EQ(panelPart(1)->opacity(), 254);
  down(centreOf(panelPart(1)));
  move(outline(1));
  up();
  EXPECT_EQ(audio("play", "KVT_010622_CMNStitchSnd.mp3").size(), 1U);
  for (const int k : {4, 2, 5}) {
    dragOnto(centreOf(panelPart(k)), outline(k));
    up();
    wait(0.6 + kFrame);
  }
  EXPECT_EQ(nodeWithFile("KVT_010622_V2S2BasingDown2.png"), nullptr);

  clearTrace();
  const double last = dragOnto(centreOf(panelPart(3)), outline(3));
  up();
  auto* tube = node("KVT_010622_V2S2Tool3.png");
  expectArmedFrom(last + 1.7, tube, 254, "cream tube");
  EXPECT_NE(nodeWithFile("KVT_010622_V2S2BasingDown2.png"), nullptr);
  EXPECT_NEAR(zoom->scale(), 0, 1e-6);
  EXPECT_EQ(backdrop->opacity(), 0);
  EXPECT_EQ(tube->position(), (Vec2{707, 634}));
  EXPECT_EQ(audio("play", "ZoomOut1.mp3").size(), 1U);
  EXPECT_EQ(audio("play", "entry_sfx.mp3").size(), 1U);
}

TEST_F(Level2Test, BasinCleanedUpToTheBrushing) {
  repairToPipe();
  mendPipe({1, 2, 3, 4, 5});
  wait(1.2);
  auto* cream = node("KVT_010622_V2S2Cream.png");
  auto* film = node("KVT_010622_V2S2Cream2.png");
  auto* bubbles = node("KVT_010622_V2BasingBub.png");
  auto* dirt = node("KVT_010622_V2S2BasingDst.png");
  auto* puddle = node("KVT_010622_V2S2WaterDst.png");
  const Vec2 basin{384, 703};

  // Step 6: two squeezes grow the cream; the bar comes down.
  clearTrace();
  double dropped = dragOnto(centreOf(node("KVT_010622_V2S2Tool3.png")), basin);
  up();
  waitUntil(dropped + 0.8 + kFrame);
  EXPECT_FLOAT_EQ(cream->scale(), 0.5F);
  waitUntil(dropped + 3.6 + 0.71);
  EXPECT_FLOAT_EQ(cream->scale(), 1);
  EXPECT_EQ(audio("play", "KVT_010622_CMNDrop.mp3").size(), 2U);
  EXPECT_EQ(barBack()->position().y, 950 + ToolPosI5);
  EXPECT_TRUE(hasHint(layer()));

  // Step 7, the finger rub: moves off the cream count nothing; a release keeps
  // the progress and re-arms after 0.1 s.
  down({100, 300});
  move({100, 300});
  EXPECT_EQ(cream->opacity(), 255);
  rubAt(basin, 60);
  EXPECT_EQ(cream->opacity(), 255 - 120);
  EXPECT_EQ(film->opacity(), 120);
  EXPECT_FALSE(hasHint(layer()));
  up();
  const double released = now();
  expectLoop("KVT_010622_CMNCottongRubSFX.mp3", released - 59 * kFrame, released);
  expectFrom(
      released + 0.1, [] { return hasHint(layer()); }, "rub hint again");
  down(basin);
  rubAt(basin, 62);
  EXPECT_EQ(cream->opacity(), 11);
  EXPECT_NEAR(barFill(), 122 * 0.8, 1e-3);
  move(basin);
  const double creamDone = now();
  EXPECT_EQ(cream->opacity(), 0);
  EXPECT_EQ(film->opacity(), 255);
  EXPECT_FLOAT_EQ(barFill(), 100);
  up();
  auto* soap = node("KVT_010622_V2S2Tool4.png");
  expectArmedFrom(creamDone + 0.51, soap, 254, "soap");
  // Up, reset at the top, and down again for the soap.
  waitUntil(creamDone + 0.7 + kFrame);
  EXPECT_FLOAT_EQ(barFill(), 0);

  // Step 8: the soap's probe is tested on the bubbles themselves.
  down(centreOf(soap));
  rubAt({384, 683}, 124);
  EXPECT_EQ(bubbles->opacity(), 248);
  move({384, 683});
  const double soapDone = now();
  EXPECT_EQ(bubbles->opacity(), 255);
  up();
  auto* cotton = node("KVT_010622_V2S2Tool5.png");
  expectArmedFrom(soapDone + 0.5 + 1.21, cotton, 254, "cotton");
  EXPECT_EQ(barBack()->position().y, 950 + ToolPosI5);

  // Step 9: bubbles, cream film and dirt fade together and vanish at once.
  down(centreOf(cotton));
  rubAt({384, 683}, 122);
  EXPECT_EQ(bubbles->opacity(), 11);
  EXPECT_EQ(film->opacity(), 11);
  EXPECT_EQ(dirt->opacity(), 11);
  move({384, 683});
  const double wipedAt = now();
  for (auto* overlay : {bubbles, film, dirt}) EXPECT_EQ(overlay->opacity(), 0);
  up();
  auto* towel = node("KVT_010622_V2S2UTool6.png");
  expectArmedFrom(wipedAt + 0.5 + 1.21, towel, 254, "towel");

  // Step 10: the towel's working point is 680 below the finger.
  down(centreOf(towel));
  move({401, 73});
  EXPECT_EQ(puddle->opacity(), 255);
  rubAt({401, 753}, 122);
  move({401, 753});
  const double dried = now();
  EXPECT_EQ(puddle->opacity(), 0);
  clearTrace();
  waitUntil(dried + 1.2);
  EXPECT_EQ(RSCENE_NO, 3);
  const auto replaces = sceneOps("replace");
  ASSERT_EQ(replaces.size(), 1U);
  EXPECT_EQ(replaces[0]["name"], "View2");
  EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 0.5);
  up();
  wait(0.6);
  EXPECT_EQ(nodesWithFile("KVT_010622_V2S3Glass.png").size(), 1U);
}

TEST_F(Level2Test, TeethBrushedAndRinsedToNext) {
  const double t0 = openSubScene("View2", 3);
  auto* stand = node("KVT_010622_V2BrushStand.png");
  auto* brush = node("KVT_010622_V2S3Brush.png");
  auto* paste = node("KVT_010622_V2S3TPaste1.png");
  auto* glass = node("KVT_010622_V2S3Glass.png");
  auto* brushPaste = node("KVT_010622_V2S3BPaste.png");
  EXPECT_EQ(foam(), 0);
  down(centreOf(glass) + Vec2{500, 0});  // where the glass will rest; not yet
  up();
  expectArmedFrom(t0 + 0.2, stand, 254, "brush stand");

  // Step 13: brush and paste come out of the stand.
  const double opened = tapTime(centreOf(stand));
  EXPECT_TRUE(brush->isVisible());
  EXPECT_TRUE(paste->isVisible());
  EXPECT_FALSE(node("KVT_010622_V2Brush.png")->isVisible());
  expectArmedFrom(opened + 0.2, paste, 254, "paste");

  // Step 14: the paste on the brush; the bar comes down with its sound.
  clearTrace();
  down(centreOf(paste));
  EXPECT_EQ(paste->fileName(), "KVT_010622_V2S3TPaste2.png");
  move({334, 430});
  const double squeezed = now();
  up();
  expectFrom(
      squeezed + 1.5, [&] { return brushPaste->isVisible(); }, "paste on the brush");
  expectArmedFrom(squeezed + 2.7, brush, 254, "brush");
  EXPECT_EQ(paste->fileName(), "KVT_010622_V2S3TPaste1.png");
  EXPECT_EQ(paste->position(), kParked);
  EXPECT_TRUE(node("KVT_010622_V2ToothPaste.png")->isVisible());
  EXPECT_EQ(audio("play", "entry_sfx.mp3").size(), 1U);

  // Step 15: picked in its wide box, away from its picture; the probe 84 right
  // of the finger must meet the mouth, the finger alone does not count.
  down({257 + 140, 425});
  EXPECT_EQ(brush->fileName(), "KVT_010622_V2S3Brush1.png");
  EXPECT_FALSE(brushPaste->isVisible());
  const Vec2 counts{300, 573};
  const Vec2 fingerOnMouth{440, 573};
  rubAt(fingerOnMouth, 20);
  EXPECT_EQ(foam(), 0);
  rubAt(counts, 100);
  EXPECT_NEAR(foam(), 0.5, 1e-4);
  EXPECT_EQ(barBack()->position().y, 950 + ToolPosI5);
  up();
  // Released halfway: foam and bar stay, the paste shows fainter.
  const double released = now();
  expectFrom(
      released + 0.5, [&] { return brushPaste->isVisible(); }, "paste again");
  EXPECT_EQ(brush->fileName(), "KVT_010622_V2S3Brush.png");
  EXPECT_EQ(brushPaste->opacity(), 155);
  EXPECT_NEAR(barFill(), 51, 1e-3);
  expectArmedFrom(released + 0.51, brush, 254, "brush again");
  down({257, 425});
  rubAt(counts, 80);
  EXPECT_LT(foam(), 0.9F);
  EXPECT_EQ(brush->opacity(), 253) << "still brushing after 180 moves";
  clearTrace();
  move(counts);
  const double brushed = now();
  EXPECT_EQ(foam(), 1);
  EXPECT_EQ(brushPaste->opacity(), 0);
  EXPECT_FLOAT_EQ(barFill(), 100);
  EXPECT_EQ(audio("stop").size(), 1U) << "the rub sound, at completion";
  up();
  expectArmedFrom(brushed + 1.1, glass, 254, "glass");
  EXPECT_EQ(glass->position(), (Vec2{56, 219}));
  EXPECT_EQ(brush->position(), kParked);
  EXPECT_TRUE(node("KVT_010622_V2Brush.png")->isVisible());
  EXPECT_EQ(audio("play", "exit_sfx.mp3").size(), 1U);
  EXPECT_EQ(barBack()->position().y, 1750 + ToolPosI5);

  // Step 16: the rinse, then the level end.
  clearTrace();
  const double rinsed = dragOnto(centreOf(glass), {384, 573});
  up();
  waitUntil(rinsed + 0.5);
  EXPECT_EQ(audio("play", "KVT_010622_CMNWaterPumpSFX.mp3").size(), 1U);
  EXPECT_EQ(child(1)->currentAnimation(1), "Brush_s_2");
  expectFrom(
      rinsed + 4.5, [] { return child(2)->isVisible(); }, "rinsing child");
  EXPECT_EQ(child(2)->currentAnimation(1), "Brush_water_f");
  const double ended = rinsed + 4.5 + kRinseSeconds;
  expectFrom(
      ended, [] { return !child(2)->isVisible(); }, "rinse over");
  clearTrace();
  tapOn("KVT_010622_V2BrushStand.png");
  EXPECT_TRUE(audio("play", "Tap Button.mp3").empty());
  auto* next = node("UI_Next.png");
  expectFrom(
      ended + 1.5,
      [&] {
        return next->position() == Vec2{700, static_cast<float>(950 + BtnPosI5)};
      },
      "Next");
  size_t confetti = 0;
  for (const auto& e : events("particle")) {
    confetti += e.value("file", "").starts_with("PC_Particle") ? 1 : 0;
  }
  EXPECT_EQ(confetti, 3U);

  clearTrace();
  wait(0.5);
  tapOn("UI_Next.png");
  EXPECT_EQ(LEVEL_NO, 3);
  const auto replaces = sceneOps("replace");
  ASSERT_EQ(replaces.size(), 1U);
  EXPECT_EQ(replaces[0]["name"], "LoadingScreen");
  EXPECT_TRUE(replaces[0]["fade"].is_null());
}

TEST_F(Level2Test, MissedDropsGoHomeAndReArm) {
  // Released without a move, or after a move away from the target: the tool
  // glides home in 0.5 s and its step is armed again 0.51 s after the release.
  const struct {
    const char* name;
    int subScene;
    // The tray picture that carries the marker, where it is not the tool.
    const char* marker;
    const char* tool;
    Vec2 home;
    bool moves;
  } cases[] = {
      {"new screw, no move", 2, nullptr, "KVT_010622_V2S2ToolScrew.png", {697, 601}, false},
      {"screwdriver, moved away",
       2,
       "KVT_010622_V2S2Tool1.png",
       "KVT_010622_V2S2UTool1.png",
       {674, 554},
       true},
      {"paste, moved away", 3, nullptr, "KVT_010622_V2S3TPaste1.png", {510, 421}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openSubScene("View2", c.subScene);
    wait(0.5 + kFrame);
    if (c.marker != nullptr) {
      dragOnto({697, 601}, {157, 696});
      up();
      wait(0.5 + kFrame);
    }
    if (c.subScene == 3) {
      tapOn("KVT_010622_V2BrushStand.png");
      wait(0.2 + kFrame);
    }
    engine::Node* tool = node(c.tool);
    engine::Node* marked = c.marker != nullptr ? node(c.marker) : tool;
    down(centreOf(marked) + Vec2{20, 20});
    if (c.moves) move({600, 900});
    up();
    const double released = now();
    EXPECT_EQ(marked->opacity(), 253);
    if (c.marker != nullptr) {
      expectFrom(
          released + 0.5, [&] { return marked->isVisible(); }, "tray picture back");
      EXPECT_EQ(tool->position(), kParked);
    } else {
      expectFrom(
          released + 0.5, [&] { return tool->position() == c.home; }, "home");
    }
    EXPECT_EQ(tool->fileName(), c.tool) << "its picture set back";
    expectArmedFrom(released + 0.51, marked, 254, "armed again");
    EXPECT_TRUE(hasHint(layer()));
  }
}

}  // namespace
