// Level 10's hospital treatments played as a player plays them: the leg on the
// chair (steps 0 to 4) and the arm on the bed (steps 5 to 22), each to the
// ride home, with the releases that send a tool back.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/clipping_node.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/skeleton.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

constexpr Vec2 kParked{100000, 100000};

class Level10TreatmentTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    useChildSkeleton({.animations = {{"Idle_eb", 1}, {"Idle_normal_si", 1}},
                      .slots = {"Leg_bandeg", "Elbow_patto"}});
  }

  // Opens the treatment of `surgery`; its first step is armed one frame on.
  void openTreatment(int surgery) {
    SurgeryNO = surgery;
    openSubScene("View11", 2);
    wait(0.51 + kFrame);
  }

  static float slotAlpha(const char* slot) {
    auto* child = dynamic_cast<engine::SkeletonNode*>(node("MOLR080322_f_Char1"));
    return child->findSlot(slot)->color.a;
  }
  static engine::Node* targetBox() { return node("CloseNormal.png", 2); }
  static float barFill() {
    return dynamic_cast<engine::ProgressTimer*>(node("KVT_010622_CMNPBMid.png"))->percentage();
  }
  static size_t plays(const std::string& file) { return audio("play", file).size(); }

  // A drag from `from` that meets its target on the move to `to`, released.
  void dragOnto(Vec2 from, Vec2 to) {
    down(from);
    move(to);
    up();
  }
  // `n` moves that wobble about `at`, each one a frame.
  void rubAt(Vec2 at, int n) {
    for (int i = 0; i < n; ++i) move(at + Vec2{static_cast<float>(i % 2 == 0 ? 4 : -4), 0});
  }
  // A tap on `n`; the time of the frame that took it.
  double tapNode(engine::Node* n) {
    down(centreOf(n));
    const double t = now();
    up();
    return t;
  }

  // The hospital end from `shrunk`, the moment the close-up has shrunk away:
  // the cheer 1 s on, the ride home through a fade of 0.5 s 3 s on.
  void expectHospitalEnd(double shrunk) {
    const auto cheers = audio("play", "Level Complete particle.mp3");
    ASSERT_EQ(cheers.size(), 1U);
    EXPECT_NEAR(at(cheers[0]), shrunk + 1, 2 * kFrame);
    const auto replaces = sceneOps("replace");
    ASSERT_EQ(replaces.size(), 1U);
    EXPECT_EQ(replaces[0]["name"], "View13");
    EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 0.5);
    EXPECT_NEAR(at(replaces[0]), shrunk + 3, 2 * kFrame);
    EXPECT_TRUE(sceneOps("push").empty());
  }

  // Arm tray pictures 1 to 10 and the tools in hand.
  static engine::Node* armPicture(int k) {
    return node("KVT_010622_V11Z1S1PTool" + std::to_string(k) + ".png");
  }

  // Plays the arm treatment from step 5 up to step `until`, which is armed
  // when it returns.
  void playArmUntil(int until) {
    for (int step = 5; step < until; ++step) {
      SCOPED_TRACE(step);
      playArmStep(step);
    }
  }

  void playArmStep(int step) {
    constexpr Vec2 kWorkBox{504, 477};
    constexpr Vec2 kCutLine{430, 534};
    constexpr Vec2 kPopupBox{280, 485};
    constexpr Vec2 kDressingBox{486, 497};
    switch (step) {
      case 5:
        tapNode(targetBox());
        wait(1.01 + kFrame);
        break;
      case 6:
        down(centreOf(armPicture(1)));
        rubAt({543, 441}, 78);
        up();
        wait(2.0 + kFrame);
        break;
      case 7:
        dragOnto(centreOf(armPicture(2)), kWorkBox);
        wait(3.81 + kFrame);
        break;
      case 8:
        dragOnto(centreOf(node("KVT_010622_V11S1Z1UTool3.png")), {361, 462});
        wait(3.21 + kFrame);
        break;
      case 9:
        dragOnto(centreOf(armPicture(4)), kCutLine);
        wait(5.5 + kFrame);
        break;
      case 10:
        dragOnto(centreOf(armPicture(5)), kCutLine);
        wait(5.5 + kFrame);
        break;
      case 11:
        dragOnto(centreOf(armPicture(6)), {447, 534});
        wait(2.81 + kFrame);
        break;
      case 12:
        dragOnto(centreOf(node("KVT_010622_V11Z1S2PTool1.png")), kPopupBox);
        wait(2.71 + kFrame);
        break;
      case 13:
        dragOnto(centreOf(node("KVT_010622_V11Z1S2PTool2.png")), kPopupBox);
        wait(1.71 + kFrame);
        break;
      case 14:
        // The plucker waits on the last frame of its opening.
        tapNode(node("KVT_010622_V11S1Z1UTool6A3.png"));
        wait(2.21 + kFrame);
        break;
      case 15:
        dragOnto(centreOf(armPicture(7)), kDressingBox);
        wait(0.81 + kFrame);
        break;
      case 16:
        for (int k = 1; k < 8; ++k) {
          tapNode(node("KVT_010622_V11S1Z1UTool9.png"));
          wait(0.51 + kFrame);
        }
        tapNode(node("KVT_010622_V11S1Z1UTool9.png"));
        wait(2.3 + kFrame);
        break;
      case 17:
        dragOnto(centreOf(armPicture(8)), kDressingBox);
        wait(3.9 + kFrame);
        break;
      case 18:
        dragOnto(centreOf(armPicture(9)), kDressingBox);
        wait(1.3 + kFrame);
        break;
      case 19:
        dragOnto(centreOf(armPicture(10)), kDressingBox);
        wait(0.81 + kFrame);
        break;
      case 20:
        for (int k = 1; k < 4; ++k) {
          tapNode(node("KVT_010622_V11S1Z1UTool12.png"));
          wait(1.1 + kFrame);
        }
        tapNode(node("KVT_010622_V11S1Z1UTool12.png"));
        wait(2.21 + kFrame);
        break;
      case 21:
        // The roll beside the tray shows tray picture 10's picture.
        dragOnto(centreOf(node("KVT_010622_V11Z1S1PTool10.png", 2)), {577, 367});
        wait(2.2 + kFrame);
        break;
      default:
        break;
    }
  }
};

TEST_F(Level10TreatmentTest, LegTreatmentPlaysToTheRideHome) {
  openTreatment(2);
  auto* cut = node("KVT_010622_V11S2ZCut.png");
  auto* cream = node("KVT_010622_V11S2UTool3Cream.png");
  auto* tray = node("KVT_010622_V11S2Tray.png");
  EXPECT_EQ(tray->position(), (Vec2{233, 9}));
  EXPECT_EQ(node("KVT_010622_V11S2PTool1.png")->opacity(), 254);

  // Step 0: the drop counts where the probe, 90 left of and 60 above the
  // finger, meets the box at (472, 294).
  down(centreOf(node("KVT_010622_V11S2PTool1.png")));
  EXPECT_EQ(node("KVT_010622_V11S2UTool1.png")->rotation(), 25);
  move({472 + 200, 294});
  EXPECT_EQ(node("KVT_010622_V11S2ZBG.png")->parent()->scale(), 0);
  move({472 + 90, 294 - 60});
  up();
  wait(1.51 + kFrame);
  EXPECT_FLOAT_EQ(node("KVT_010622_V11S2ZBG.png")->parent()->scale(), 1);
  EXPECT_EQ(tray->position(), (Vec2{233, 9}));
  EXPECT_EQ(plays("ZoomIn2.mp3"), 1U);

  // Step 1: 123 counted moves wipe the cut; the bar shows 98.4 before the
  // last one fills it.
  down(centreOf(node("KVT_010622_V11S2PTool2.png")));
  rubAt({384, 554}, 122);
  EXPECT_EQ(cut->opacity(), 11);
  EXPECT_NEAR(barFill(), 97.6, 1e-3);
  rubAt({384, 554}, 1);
  EXPECT_EQ(cut->opacity(), 0);
  EXPECT_FLOAT_EQ(barFill(), 100);
  EXPECT_EQ(node("KVT_010622_V11S2UTool2.png")->opacity(), 255);
  up();
  wait(2.0 + kFrame);
  EXPECT_FLOAT_EQ(barFill(), 0);

  // Step 2: the dropper's own box on the small cut; the cream grows.
  dragOnto(centreOf(node("KVT_010622_V11S2PTool3.png")), {395, 521});
  wait(4.0);
  EXPECT_FLOAT_EQ(cream->scale(), 1);
  EXPECT_EQ(plays("KVT_010622_CMNDrop.mp3"), 1U);
  wait(0.6);
  ASSERT_TRUE(hasHint(layer()));

  // Step 3: 68 counted finger moves; the cream stays at 119.
  down({395, 521});
  rubAt({395, 521}, 67);
  EXPECT_NEAR(barFill(), 53.6, 1e-3);
  rubAt({395, 521}, 1);
  EXPECT_EQ(cream->opacity(), 119);
  EXPECT_FLOAT_EQ(barFill(), 100);
  up();
  wait(0.51 + kFrame);
  EXPECT_EQ(tray->position(), (Vec2{233, 9}));

  // Step 4: the bandage on the leg, the child shows it, and the close-up
  // shrinks 0.2 s + 0.5 s after the bandage's arrival.
  EXPECT_EQ(slotAlpha("Leg_bandeg"), 0);
  clearTrace();
  down(centreOf(node("KVT_010622_V11S2PTool4.png")));
  move({395, 521});
  const double dropped = now();
  up();
  waitUntil(dropped + 0.5 + kFrame);
  EXPECT_EQ(slotAlpha("Leg_bandeg"), 1);
  EXPECT_TRUE(node("KVT_010622_V11S2UTool4.png")->isVisible());
  wait(4);
  expectHospitalEnd(dropped + 0.5 + 0.7);
  EXPECT_EQ(plays("ZoomOut1.mp3"), 1U);
}

TEST_F(Level10TreatmentTest, TheFingerProbeFollowsTheFingerOfToolsThatDropByTheirOwnBox) {
  struct Case {
    const char* name;
    int surgery;
    std::function<void()> reachStep;
    std::function<engine::Node*()> trayPicture;
  };
  const std::vector<Case> cases = {
      {"arm step 7, the syringe", 1, [&] { playArmUntil(7); }, [] { return armPicture(2); }},
      {"leg step 2, the dropper", 2,
       [&] {
         dragOnto(centreOf(node("KVT_010622_V11S2PTool1.png")), {472 + 90, 294 - 60});
         wait(1.51 + kFrame);
         down(centreOf(node("KVT_010622_V11S2PTool2.png")));
         rubAt({384, 554}, 123);
         up();
         wait(2.0 + kFrame);
       },
       [] { return node("KVT_010622_V11S2PTool3.png"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openTreatment(c.surgery);
    c.reachStep();
    engine::Node* picture = c.trayPicture();
    ASSERT_EQ(picture->opacity(), 254);
    auto* probe = node("CloseNormal.png", 1);
    down(centreOf(picture));
    for (const Vec2 finger : {Vec2{650, 850}, Vec2{700, 760}}) {
      move(finger);
      EXPECT_NEAR(probe->position().x, finger.x, 0.01F);
      EXPECT_NEAR(probe->position().y, finger.y, 0.01F);
    }
    up();
  }
}

TEST_F(Level10TreatmentTest, LegReleasesSendToolsBackAndKeepTheRub) {
  openTreatment(2);
  auto* zoomTool = node("KVT_010622_V11S2UTool1.png");
  auto* picture = node("KVT_010622_V11S2PTool1.png");
  const Vec2 home = centreOf(picture);
  down(home);
  move({200, 800});
  up();
  const double released = now();
  EXPECT_FALSE(picture->isVisible());
  expectArmedFrom(released + 0.51, picture, 254, "zoom tool");
  EXPECT_EQ(zoomTool->rotation(), 0);
  EXPECT_EQ(zoomTool->position(), kParked);
  EXPECT_TRUE(picture->isVisible());

  // Through to the finger rub, then a release halfway.
  dragOnto(centreOf(picture), {472 + 90, 294 - 60});
  wait(1.51 + kFrame);
  down(centreOf(node("KVT_010622_V11S2PTool2.png")));
  rubAt({384, 554}, 123);
  up();
  wait(2.0 + kFrame);
  dragOnto(centreOf(node("KVT_010622_V11S2PTool3.png")), {395, 521});
  wait(4.6 + kFrame);
  auto* cream = node("KVT_010622_V11S2UTool3Cream.png");
  down({395, 521});
  rubAt({395, 521}, 30);
  EXPECT_FALSE(hasHint(layer()));
  up();
  const double lifted = now();
  EXPECT_EQ(cream->opacity(), 195);
  expectFrom(
      lifted + 0.1, [] { return hasHint(layer()); }, "rub hint");

  down({395, 521});
  rubAt({395, 521}, 38);
  EXPECT_EQ(cream->opacity(), 119);
  EXPECT_EQ(audio("play", "KVT_010622_CMNCottongRubSFX.mp3").size(), 2U);
}

TEST_F(Level10TreatmentTest, ArmTreatmentPlaysToTheRideHome) {
  openTreatment(1);
  auto* blood = node("KVT_010622_V11Z1S1Blood.png");
  auto* stain = node("KVT_010622_V11S2UTool2.png");
  // Tray picture 3 never shows: the scanner is picked up itself.
  auto* third = armPicture(3);
  playArmUntil(7);
  EXPECT_EQ(blood->opacity(), 99);
  EXPECT_EQ(stain->opacity(), 156);
  playArmUntil(8);
  EXPECT_FALSE(third->isVisible());
  EXPECT_TRUE(armPicture(4)->isVisible());

  for (int step = 8; step < 17; ++step) playArmStep(step);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(node("KVT_010622_V11S1Stitch.png", static_cast<size_t>(k))->opacity(), 255) << k;
  }
  // The bone pop-up opened and shrank away with the zoom-in sound.
  EXPECT_EQ(plays("ZoomIn2.mp3"), 3U);
  EXPECT_EQ(plays("ZoomOut1.mp3"), 0U);
  EXPECT_NEAR(node("KVT_010622_V11Z1S2Pop.png")->parent()->scale(), 0, 1e-6);

  for (int step = 17; step < 22; ++step) playArmStep(step);
  auto* plaster = node("KVT_010622_V11S1Z1UTool121.png");
  EXPECT_EQ(plaster->opacity(), 252);
  EXPECT_EQ(slotAlpha("Elbow_patto"), 0);
  clearTrace();
  double last = 0;
  for (int k = 1; k <= 4; ++k) {
    last = tapNode(plaster);
    wait(k < 4 ? 1.1 + kFrame : 1.8);
  }
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(node("KVT_010622_V11S1Pato2" + std::to_string(k) + ".png")->opacity(), 255) << k;
  }
  EXPECT_EQ(slotAlpha("Elbow_patto"), 1);
  ASSERT_EQ(plays("ZoomOut1.mp3"), 1U);
  EXPECT_NEAR(at(audio("play", "ZoomOut1.mp3")[0]), last + 1.7, 2 * kFrame);
  wait(4);
  expectHospitalEnd(last + 2.2);
}

TEST_F(Level10TreatmentTest, XRayWindowFollowsTheScanner) {
  openTreatment(1);
  auto* window =
      dynamic_cast<engine::ClippingNode*>(node("KVT_010622_V11S1Z1UTool3BoneImg.png")->parent());
  ASSERT_NE(window, nullptr);
  // The bone is the window's one child; the stencil is its stencil only.
  EXPECT_EQ(window->children().size(), 1U);
  EXPECT_EQ(window->stencil()->parent(), nullptr);
  EXPECT_EQ(window->stencil()->position(), kParked);
  playArmUntil(8);
  EXPECT_EQ(window->stencil()->position(), kParked);

  auto* scanner = node("KVT_010622_V11S1Z1UTool3.png");
  EXPECT_EQ(scanner->position(), (Vec2{465, 195}));
  down(centreOf(scanner));
  move({300, 700});
  EXPECT_EQ(scanner->position(), (Vec2{300, 700}));
  EXPECT_EQ(window->stencil()->position(), (Vec2{102, 595}));
  // Low on the screen both stop, while the probe keeps the finger's height.
  move({600, 120});
  EXPECT_EQ(scanner->position(), (Vec2{600, 200}));
  EXPECT_EQ(window->stencil()->position(), (Vec2{402, 95}));
  EXPECT_EQ(node("CloseNormal.png", 1)->position(), (Vec2{600, 120}));
  up();
  const double released = now();
  EXPECT_EQ(window->stencil()->position(), kParked);
  expectArmedFrom(released + 0.51, scanner, 254, "scanner");
  EXPECT_EQ(scanner->position(), (Vec2{465, 195}));

  // The drop: the window keeps its place below and left of the scanner.
  dragOnto(centreOf(scanner), {361, 462});
  wait(0.5 + kFrame);
  EXPECT_EQ(scanner->position(), (Vec2{393, 422}));
  EXPECT_EQ(window->stencil()->position(), (Vec2{195, 317}));
  wait(2.8);
  EXPECT_EQ(window->stencil()->position(), kParked);
  EXPECT_EQ(plays("KVT_010622_CMNDetectSnd.mp3"), 1U);
}

TEST_F(Level10TreatmentTest, NeedleStitchesOnFromWhereItStopped) {
  openTreatment(1);
  playArmUntil(16);
  auto* needle = node("KVT_010622_V11S1Z1UTool9.png");
  EXPECT_EQ(needle->position(), (Vec2{380, 233}));
  EXPECT_FLOAT_EQ(needle->rotation(), 50);
  // The close of the cut leaves its third-to-last frame until the fifth stitch.
  EXPECT_NE(nodeWithFile("KVT_010622_V11Z1S1Cut2A2.png"), nullptr);
  clearTrace();

  struct Stop {
    Vec2 at;
    float turn;
  };
  constexpr std::array<Stop, 7> kStops{{{{418, 251}, 50},
                                        {{464, 268}, 50},
                                        {{514, 296}, 50},
                                        {{629, 382}, 20},
                                        {{667, 423}, 20},
                                        {{691, 464}, 20},
                                        {{714, 520}, 20}}};
  for (size_t k = 0; k < kStops.size(); ++k) {
    SCOPED_TRACE(k + 1);
    const double tapped = tapNode(needle);
    EXPECT_EQ(needle->opacity(), 253);
    // A second tap while the stitch runs is not counted.
    tapNode(needle);
    EXPECT_EQ(plays("KVT_010622_CMNStitchSnd.mp3"), k + 1);
    EXPECT_EQ(nodeWithFile("KVT_010622_V11Z1S1Cut2A1.png") != nullptr, k >= 4);
    expectArmedFrom(tapped + 0.51, needle, 254, "needle");
    EXPECT_EQ(needle->position(), kStops[k].at);
    EXPECT_FLOAT_EQ(needle->rotation(), kStops[k].turn);
    EXPECT_EQ(node("KVT_010622_V11S1Stitch.png", k + 1)->opacity(), 255);
    EXPECT_EQ(node("KVT_010622_V11S1Stitch.png", k + 2)->opacity(), 0);
  }

  // The eighth goes on to (690, 539), back to tray picture 7 and the swap to 8;
  // the needle is never armed again.
  const double last = tapNode(needle);
  waitUntil(last + 0.3);
  EXPECT_EQ(needle->position(), (Vec2{690, 539}));
  waitUntil(last + 0.8 + kFrame);
  EXPECT_EQ(needle->position(), kParked);
  waitUntil(last + 2.3 + kFrame);
  EXPECT_EQ(needle->opacity(), 253);
  EXPECT_FALSE(armPicture(7)->isVisible());
  EXPECT_TRUE(armPicture(8)->isVisible());
  EXPECT_EQ(armPicture(8)->opacity(), 254);
  EXPECT_EQ(plays("KVT_010622_CMNStitchSnd.mp3"), 8U);
}

TEST_F(Level10TreatmentTest, PlasterToolLeavesTheRollAndComesBackWet) {
  openTreatment(1);
  playArmUntil(21);
  auto* roll = node("KVT_010622_V11Z1S1PTool10.png", 2);
  auto* bowl = node("KVT_010622_V11Z1S1PBowl.png");
  auto* tool = node("KVT_010622_V11S1Z1UTool12.png");
  EXPECT_EQ(roll->position(), (Vec2{299, 188}));
  EXPECT_EQ(bowl->position(), (Vec2{605, 196}));
  EXPECT_FALSE(armPicture(10)->isVisible());

  // A release sends the tool back onto the roll, still unturned.
  down(centreOf(roll));
  EXPECT_FALSE(roll->isVisible());
  EXPECT_FLOAT_EQ(tool->rotation(), 0);
  move({150, 850});
  up();
  const double released = now();
  expectArmedFrom(released + 0.51, roll, 254, "roll");
  EXPECT_TRUE(roll->isVisible());
  EXPECT_EQ(tool->position(), kParked);
  EXPECT_FLOAT_EQ(tool->rotation(), 0);

  // The drop dips the tool in the bowl and brings it back wet to its place.
  down(centreOf(roll));
  move({577, 367});
  const double dropped = now();
  up();
  waitUntil(dropped + 0.5 + kFrame);
  auto* splash = node("KVT_010622_V11Z1S1PBowlU.png");
  EXPECT_EQ(splash->position(), (Vec2{605, 196}));
  EXPECT_TRUE(splash->isVisible());
  waitUntil(dropped + 0.8 + kFrame);
  EXPECT_FLOAT_EQ(tool->scale(), 0.5F);
  EXPECT_EQ(tool->position(), (Vec2{631, 234}));
  EXPECT_NE(nodeWithFile("KVT_010622_V11S1Z1UTool121.png"), nullptr);
  waitUntil(dropped + 1.5 + kFrame);
  EXPECT_FALSE(splash->isVisible());
  expectArmedFrom(dropped + 2.2, tool, 252, "wet tool");
  EXPECT_EQ(tool->position(), (Vec2{529, 682}));
  EXPECT_FLOAT_EQ(tool->rotation(), 20);
  EXPECT_FLOAT_EQ(tool->scale(), 1);

  // After the fourth patch the roll comes back into view and leaves with the
  // bowl 0.2 s later, with the exit sound.
  double last = 0;
  for (int k = 1; k <= 4; ++k) {
    last = tapNode(tool);
    if (k < 4) wait(1.1 + kFrame);
  }
  clearTrace();
  waitUntil(last + 1 + kFrame);
  EXPECT_TRUE(roll->isVisible());
  EXPECT_EQ(roll->position(), (Vec2{299, 188}));
  EXPECT_EQ(tool->position(), kParked);
  waitUntil(last + 1.7 + kFrame);
  const auto exits = audio("play", "exit_sfx.mp3");
  ASSERT_EQ(exits.size(), 1U);
  EXPECT_NEAR(at(exits[0]), last + 1.2, 2 * kFrame);
  EXPECT_EQ(roll->position(), (Vec2{1099, 188}));
  EXPECT_EQ(bowl->position(), (Vec2{1405, 196}));
  EXPECT_EQ(tool->opacity(), 251);
}

}  // namespace
