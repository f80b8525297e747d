// Level 10's arm treatment: the ward and its tool set, the arming of steps 5
// to 22, the touch handlers, and the work of each step, from the tap that
// opens the arm close-up to the end that shows the elbow plaster and closes it.
#include "levels/afternoon/arm_treatment.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "engine/progress_timer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

using engine::Vec2;

namespace {

// The finger probe trails most tools while their own box meets the target.
constexpr auto kOwnBox = levels::DropBy::Tool;

// A slide of 800 points joins the places off the right edge to those on the screen: the tray is
// built at x 1330 and comes in to 530, the scanner is built at 1265 and comes in to 465.
constexpr levels::Slide kArmTray{.distance = 800};
// The slides out that leave without the pause, and the bowl that comes and
// goes beside the roll without a sound.
constexpr levels::Slide kArmTrayAtOnce{.distance = 800, .outWait = 0};
constexpr levels::Slide kBowlSlide{.distance = 800, .sound = false};

constexpr Vec2 kCentre{384, 512};
constexpr Vec2 kBloodSpot{543, 441};
constexpr Vec2 kCutLineSpot{430, 534};
constexpr Vec2 kCutPictureSpot{447, 534};
constexpr Vec2 kPatchMade{418, 527};
// One place for each stitch, in the order the taps bring them up. kStitchTurns holds the matching
// angles under the same index, so the two lists have to change together.
constexpr std::array<Vec2, 8> kStitchPlaces{{{315, 398},
                                             {353, 415},
                                             {400, 433},
                                             {447, 458},
                                             {493, 495},
                                             {527, 533},
                                             {552, 574},
                                             {575, 630}}};
constexpr std::array<float, 8> kStitchTurns{0, 0, 0, -10, -20, -30, -30, -30};
// Both layers of patches use these places, so a patch of the second layer goes where the patch
// with the same index went in the first.
constexpr std::array<Vec2, 4> kPatchPlaces{{{417, 523}, {415, 528}, {417, 532}, {420, 533}}};
// Places inside the tray sprite, not on the screen: the pictures are children of the tray and
// travel with it when it slides.
constexpr std::array<Vec2, 10> kTrayPlaces{{{232, 119},
                                            {229, 96},
                                            {237, 127},
                                            {226, 91},
                                            {228, 93},
                                            {230, 113},
                                            {237, 95},
                                            {237, 105},
                                            {234, 98},
                                            {248, 127}}};
constexpr std::array<Vec2, 2> kSecondTrayPlaces{{{232, 119}, {229, 96}}};
// Where the scanner stands after its slide in, 1265 - 800 = 465. It also serves as the tool's home
// and as the place the finished scan returns to.
constexpr Vec2 kScannerIn{465, 195};
// The X-ray window's lower-left corner keeps this offset from the finger and
// from the scanner; the scanner stops at y 200 low on the screen.
constexpr Vec2 kStencilOffset{-198, -105};
constexpr float kScannerLowest = 200;
// This follows from the two values above: 200 - 105 = 95. If the scanner's limit or the offset's y
// changes, this has to change with it, or the window shifts against the scanner at the limit.
constexpr float kStencilLowest = 95;

// Target-box places of the arming table.
constexpr Vec2 kArmTapBox{379, 391};
constexpr Vec2 kTowelBox{472, 294};
constexpr Vec2 kWorkBox{504, 477};
constexpr Vec2 kScanBox{361, 462};
constexpr Vec2 kPopupBox{280, 485};
constexpr Vec2 kDressingBox{486, 497};
constexpr Vec2 kBowlBox{577, 367};

constexpr const char* kPencilKnife = "KVT_010622_CMNPencilKnifeSFX.mp3";
constexpr const char* kPlucker = "KVT_010622_CMNPluckerSFX.mp3";

// The same tap target serves the tap steps on the tools in the close-up.
void armTap(levels::LevelScene& scene, engine::Node* targetBox, engine::Node* node, uint8_t code) {
  // The box is moved, but the tap itself is tested on the node, and the hint points at the node
  // too.
  levels::placeTargetBox(targetBox, kPopupBox);
  // The opacity is the arming mark: stepTouchBegan passes the same number to armedAt, so the code
  // set here decides which branch takes the tap. Two codes, 254 and 252, let one node serve two
  // steps while it still looks opaque.
  node->setOpacity(code);
  scene.tapHint(node->position());
}

// Where the closing steps show their reward.
constexpr Vec2 kDressedSpot{488, 495};
constexpr Vec2 kCottonSpot{430, 534};
constexpr Vec2 kNeedleAtWork{380, 233};
// The needle keeps this angle from placeNeedle until the fourth stitch turns it to
// kNeedleLaterTurn.
constexpr float kNeedleTurn = 50;
constexpr Vec2 kPlasterAtWork{529, 682};
constexpr float kPlasterTurn = 20;
// The middle of the bowl once it has slid in, 1405 - 800 = 605, so the splash appears on the bowl.
// Moving the bowl or its slide means moving this.
constexpr Vec2 kBowlWater{605, 196};

// A tool's way after a tap: to the first place, then to the second, turning on
// the way when it says so.
struct ToolWay {
  Vec2 first;
  Vec2 second;
  // When set, the turn runs beside the second leg, not after it, so a turning way takes no longer
  // than a straight one and the step's re-arming time fits both.
  bool turns = false;
};
// The needle's after stitches 1 to 7, 0.3 s and 0.2 s; the fourth turns it.
constexpr std::array<ToolWay, 7> kNeedleWays{{
    {{373, 257}, {418, 251}},
    {{413, 272}, {464, 268}},
    {{458, 293}, {514, 296}},
    {{504, 313}, {629, 382}, true},
    {{608, 407}, {667, 423}},
    {{648, 439}, {691, 464}},
    {{669, 481}, {714, 520}},
}};
constexpr float kNeedleLaterTurn = 20;
// The eighth stitch has no way of its own: the needle goes here and then home. That is why
// kNeedleWays holds one entry fewer than kStitches.
constexpr Vec2 kLastStitch{690, 539};
// Has to match the size of stitches_, since the tap count less one picks the sprite to show.
constexpr int kStitches = 8;

// The plaster tool's after patches 1 to 3, 0.5 s each; the second turns it.
constexpr std::array<ToolWay, 3> kPlasterWays{{
    {{256, 760}, {483, 550}},
    {{221, 651}, {423, 444}, true},
    {{168, 594}, {267, 396}},
}};
constexpr float kPlasterLaterTurn = 40;
constexpr Vec2 kLastPatch{66, 565};
// Patches in one layer, and one more than the entries of kPlasterWays, because the last patch goes
// to kLastPatch instead.
constexpr int kPatches = 4;

}  // namespace

// The scene begins at step 5, the first one AllTouchSet arms here: the tap on the arm.
ArmTreatment::ArmTreatment() : View11(levels::subSceneRow(kLevel, 5, 0.51, true)) {}

// Builds the nodes up front; the later steps mostly show, hide, fade or slide them. The order
// matters, because a tool copies the pointer of its resting picture: the tray pictures and the
// roll come before the tools, and plaster_ comes before plasterFromRoll_, which borrows its copy.
void ArmTreatment::buildSubScene() {
  addBackground("KVT_010622_V11S1BG.png");
  Gen.GetSprite(this, 1, "KVT_010622_V11S1LightShd.png", kCentre);
  bed_ = Gen.GetSprite(this, 1, "KVT_010622_V11S1BedB.png", {389, 328});
  const Vec2 bedCentre = Gen.GetCenter(bed_);
  Gen.GetSprite(bed_, 1, "KVT_010622_V11S1BedShd.png", bedCentre, -1);
  child_ = shell::child::create(bed_, shell::child::scene::kView11Arm);
  Gen.GetSprite(bed_, 1, "KVT_010622_V11S1BedChardar.png", bedCentre);
  Gen.GetSprite(bed_, 1, "KVT_010622_V11S1BedF.png", bedCentre);

  closeUp_ = levels::makeCloseUp(this, false);
  engine::Layer* zoom = closeUp_.layer;
  Gen.GetSprite(zoom, 1, "KVT_010622_V11Z1S1BG.png", kCentre);
  Gen.GetSprite(zoom, 1, "KVT_010622_V11Z1S1Table.png", kCentre);
  Gen.GetSprite(zoom, 1, "KVT_010622_V11Z1S1Hand.png", kCentre);
  blood_ = Gen.GetSprite(zoom, 1, "KVT_010622_V11Z1S1Blood.png", kBloodSpot);
  // The line and the cut each exist twice: a progress timer that draws the shape in bit by bit,
  // and a plain sprite that stays hidden until the timer has finished. The plain line is later
  // faded out, and the plain cut is given other frames.
  cutLine_ = Gen.GetVerticalProgress(zoom, 1, "KVT_010622_V11S1Z1Line.png", kCutLineSpot);
  linePicture_ = Gen.GetSprite(zoom, 1, "KVT_010622_V11S1Z1Line.png", kCutLineSpot);
  linePicture_->setVisible(false);
  cut_ = Gen.GetVerticalProgress(zoom, 1, "KVT_010622_V11Z1S1CutA1.png", kCutLineSpot);
  cutPicture_ = Gen.GetSprite(zoom, 1, "KVT_010622_V11Z1S1CutA1.png", kCutPictureSpot);
  cutPicture_->setVisible(false);
  for (size_t k = 0; k < stitches_.size(); ++k) {
    stitches_[k] = Gen.GetSprite(zoom, 1, "KVT_010622_V11S1Stitch.png", kCutPictureSpot);
    // Transparent rather than hidden, because stitch brings each one up with a fade-in, which
    // would show nothing on an invisible node.
    stitches_[k]->setOpacity(0);
    stitches_[k]->setRotation(kStitchTurns[k]);
    stitches_[k]->setPosition(kStitchPlaces[k]);
  }
  cream_ = Gen.GetSprite(zoom, 1, "KVT_010622_V11S1Cream.png", kCutLineSpot);
  cream_->setOpacity(0);
  cottonPad_ = Gen.GetSprite(zoom, 1, "KVT_010622_V11S1Cotton.png", kCutLineSpot);
  // Hidden by visibility, since dabCotton shows the pad at once and without a fade.
  cottonPad_->setVisible(false);
  // One loop builds both layers by adding the numbers 1 to 4 to a prefix. The second layer's files
  // therefore end in Pato21 to Pato24, which is prefix "Pato2" with a number after it and not a
  // count past twenty.
  for (const auto& [patches, prefix] :
       {std::pair{&patches_, "KVT_010622_V11S1Pato"}, {&secondPatches_, "KVT_010622_V11S1Pato2"}}) {
    for (size_t k = 0; k < patches->size(); ++k) {
      auto* patch =
          Gen.GetSprite(zoom, 1, std::string(prefix) + std::to_string(k + 1) + ".png", kPatchMade);
      patch->setOpacity(0);
      patch->setPosition(kPatchPlaces[k]);
      (*patches)[k] = patch;
    }
  }

  tray_ = Gen.GetSprite(this, 1, "KVT_010622_V11S2Tray.png", {1330, 181});
  // The picture at index k shows the file numbered k + 1. They start hidden, and the steps show
  // the next tool's picture as its turn comes; the towel at index 0 is the first.
  for (size_t k = 0; k < trayPictures_.size(); ++k) {
    trayPictures_[k] = Gen.GetSprite(
        tray_, 1, "KVT_010622_V11Z1S1PTool" + std::to_string(k + 1) + ".png", kCentre);
    trayPictures_[k]->setVisible(false);
    trayPictures_[k]->setPosition(kTrayPlaces[k]);
  }
  trayPictures_[0]->setVisible(true);
  roll_ = Gen.GetSprite(this, 1, "KVT_010622_V11Z1S1PTool10.png", {1099, 188});
  bowl_ = Gen.GetSprite(this, 1, "KVT_010622_V11Z1S1PBowl.png", {1405, 196});
  const Vec2 bowlCentre = Gen.GetCenter(bowl_);
  Gen.GetSprite(bowl_, 1, "KVT_010622_V11Z1S1PBowlS.png", bowlCentre, -1);
  Gen.GetSprite(bowl_, 1, "KVT_010622_V11Z1S1PBowlW.png", bowlCentre);

  // A tool pairs the picture that rests on the tray with a separate sprite for the hand. The steps
  // animate the copy, so the resting picture keeps its place in the tray.
  towel_ = {.rest = trayPictures_[0],
            .copy = levels::makeInHandCopy(this, "KVT_010622_V11S2UTool21.png")};
  // The stain is a sprite of its own, so rubbing can raise its opacity without touching the towel.
  // It does not follow by itself: code that moves the towel's copy has to move the stain as well.
  towelStain_ = levels::makeInHandCopy(this, "KVT_010622_V11S2UTool2.png");
  towelStain_->setOpacity(0);
  syringe_ = {.rest = trayPictures_[1],
              .copy = levels::makeInHandCopy(this, "KVT_010622_V11S1Z1UTool2A1.png")};
  auto* scanner = Gen.GetSprite(this, 1, "KVT_010622_V11S1Z1UTool3.png", {1265, 195});
  scanner->setAnchorPoint({0.52F, 0.21F});
  Gen.GetSprite(scanner, 1, "KVT_010622_V11S1Z1UTool3U.png", {339, 299});
  Gen.GetSprite(scanner, 1, "KVT_010622_V11S1Z1UTool3BtnU2.png", {339, 299});
  Gen.GetSprite(scanner, 1, "KVT_010622_V11S1Z1UTool3Btn2.png", {379, 49});
  // The scanner has no separate copy. The sprite that slides in is the one that is dragged, which
  // is why step 8 and scan work on rest where other steps use copy.
  scanner_ = {.rest = scanner, .home = kScannerIn};
  const auto copyOf = [this](engine::Node* picture, const char* file) {
    return levels::DragTool{.rest = picture, .copy = levels::makeInHandCopy(this, file)};
  };
  marker_ = copyOf(trayPictures_[3], "KVT_010622_V11S1Z1UTool4.png");
  scalpel_ = copyOf(trayPictures_[4], "KVT_010622_V11S1Z1UTool5.png");
  plucker_ = copyOf(trayPictures_[5], "KVT_010622_V11S1Z1UTool6A1.png");
  needle_ = copyOf(trayPictures_[6], "KVT_010622_V11S1Z1UTool9.png");
  creamTube_ = copyOf(trayPictures_[7], "KVT_010622_V11S1Z1UTool10.png");
  cottonTool_ = copyOf(trayPictures_[8], "KVT_010622_V11S1Z1UTool11.png");
  plaster_ = copyOf(trayPictures_[9], "KVT_010622_V11S1Z1UTool12.png");
  // Both tools share one sprite for the hand. Step 22 can therefore arm and move plaster_.copy,
  // while plasterFromRoll_ makes the roll, and not the tray, the place the tool belongs to.
  plasterFromRoll_ = {.rest = roll_, .copy = plaster_.copy};

  bonePopup_ = levels::makeCloseUp(this, true);
  backdrop_ = bonePopup_.backdrop;
  Gen.GetSprite(bonePopup_.layer, 1, "KVT_010622_V11Z1S2Pop.png", kCentre);
  Gen.GetSprite(bonePopup_.layer, 1, "KVT_010622_V11Z1S2Bone.png", kCentre);
  crack_ = Gen.GetSprite(bonePopup_.layer, 1, "KVT_010622_V11Z1S2CrackB.png", kCentre);
  secondTray_ = Gen.GetSprite(this, 1, "KVT_010622_V11S2Tray.png", {1330, 131});
  for (size_t k = 0; k < secondTrayPictures_.size(); ++k) {
    secondTrayPictures_[k] = Gen.GetSprite(
        secondTray_, 1, "KVT_010622_V11Z1S2PTool" + std::to_string(k + 1) + ".png", kCentre);
    secondTrayPictures_[k]->setVisible(false);
  }
  secondTrayPictures_[0]->setVisible(true);
  for (size_t k = 0; k < secondTrayPictures_.size(); ++k) {
    secondTrayPictures_[k]->setPosition(kSecondTrayPlaces[k]);
  }
  boneTool1_ = copyOf(secondTrayPictures_[0], "KVT_010622_V11S1Z1UTool7.png");
  boneTool2_ = copyOf(secondTrayPictures_[1], "KVT_010622_V11S1Z1UTool8.png");

  // The X-ray is a still picture of the bone seen through a moving hole. Only this stencil of 360
  // by 300 points moves; the picture shows where the stencil lies, and parking the stencil takes
  // it out of view.
  xRayStencil_ = engine::DrawNode::create();
  xRayStencil_->drawSolidRect({0, 0}, {360, 300}, {0, 0, 1, 1});
  xRayStencil_->setPosition(levels::kParked);
  xRayWindow_ = engine::ClippingNode::create(xRayStencil_);
  xRayWindow_->setPosition(0, 0);
  xRayWindow_->setInverted(false);
  addChild(xRayWindow_, 2);
  Gen.GetSprite(xRayWindow_, 1, "KVT_010622_V11S1Z1UTool3BoneImg.png", kCentre);
}

// Arms whatever StepNo waits for. Steps 5, 6 and 8 and the tap steps 14, 16, 20 and 22 have no row
// in drags_, so they are armed here. Steps 9 to 11 do have rows, but those give no place for the
// target box, so armTool arms them and the rows serve only their touches. Other steps go to
// armDragStep.
void ArmTreatment::AllTouchSet() {
  switch (StepNo) {
    case 5:
      levels::placeTargetBox(targetBox_, kArmTapBox, 6, 8);
      targetBox_->setOpacity(254);
      tapHint(targetBox_->position());
      break;
    case 6:
      armTool(towel_, kTowelBox, kBloodSpot);
      break;
    case 8:
      targetBox_->setPosition(kScanBox);
      // The same 254 that stepTouchBegan hands to pickUp for the scanner.
      scanner_.rest->setOpacity(254);
      dragHint(scanner_.rest->position(), targetBox_->position());
      break;
    case 9:
      armTool(marker_, kWorkBox, kCutLineSpot);
      break;
    case 10:
      armTool(scalpel_, kWorkBox, kCutLineSpot);
      break;
    case 11:
      armTool(plucker_, kWorkBox, kCutLineSpot);
      break;
    case 14:
      armTap(*this, targetBox_, plucker_.copy, 254);
      break;
    case 16:
      armTap(*this, targetBox_, needle_.copy, 254);
      break;
    case 20:
      armTap(*this, targetBox_, plaster_.copy, 254);
      break;
    case 22:
      // 252 and not 254, because step 20 armed this same node with 254. The code alone tells
      // stepTouchBegan to lay the second layer instead of the first.
      armTap(*this, targetBox_, plaster_.copy, 252);
      break;
    default:
      levels::armDragStep(*this, drags_, StepNo);
      break;
  }
}

// The rows copy the pointers to targetBox_, probe_, cutLine_ and cutPicture_, so those nodes must
// exist when this runs; the tools go in by address. A row gives .at where its target is the shared
// targetBox_, which has to move from step to step. Step 21 straightens the copy on pick-up,
// because step 20 turned that shared sprite to 40 degrees.
void ArmTreatment::buildDragSteps() {
  drags_ = {{
      {.step = 7,
       .tool = &syringe_,
       .target = targetBox_,
       .at = kWorkBox,
       .probe = probe_,
       .by = kOwnBox,
       .dropped = [this] { inject(); }},
      {.step = 9,
       .tool = &marker_,
       .target = cutLine_,
       .probe = probe_,
       .by = kOwnBox,
       .dropped = [this] { drawCutLine(); }},
      {.step = 10,
       .tool = &scalpel_,
       .target = cutLine_,
       .probe = probe_,
       .by = kOwnBox,
       .dropped = [this] { cutOpen(); }},
      {.step = 11,
       .tool = &plucker_,
       .target = cutPicture_,
       .probe = probe_,
       .by = kOwnBox,
       .dropped = [this] { openCut(); }},
      {.step = 12,
       .tool = &boneTool1_,
       .target = targetBox_,
       .at = kPopupBox,
       .probe = probe_,
       .by = kOwnBox,
       .dropped = [this] { takeBoneOut(); }},
      {.step = 13,
       .tool = &boneTool2_,
       .target = targetBox_,
       .at = kPopupBox,
       .probe = probe_,
       .by = kOwnBox,
       .dropped = [this] { putBoneIn(); }},
      {.step = 15,
       .tool = &needle_,
       .target = targetBox_,
       .at = kDressingBox,
       .probe = probe_,
       .by = kOwnBox,
       .dropped = [this] { placeNeedle(); }},
      {.step = 17,
       .tool = &creamTube_,
       .target = targetBox_,
       .at = kDressingBox,
       .dropped = [this] { creamArm(); }},
      {.step = 18,
       .tool = &cottonTool_,
       .target = targetBox_,
       .at = kDressingBox,
       .dropped = [this] { dabCotton(); }},
      {.step = 19,
       .tool = &plaster_,
       .target = targetBox_,
       .at = kDressingBox,
       .dropped = [this] { placePlaster(); }},
      {.step = 21,
       .tool = &plasterFromRoll_,
       .picked = [this] { plasterFromRoll_.copy->setRotation(0); },
       .target = targetBox_,
       .at = kBowlBox,
       .dropped = [this] { wetRoll(); }},
  }};
}

// Offers the touch to each target in turn and stops at the first that takes it: the arm, the
// towel, the scanner, the table's tools, and last the tools that wait for a tap.
void ArmTreatment::stepTouchBegan(Vec2 point) {
  if (armedAt(targetBox_, point, 254)) {
    accept(targetBox_);
    openArm();
    return;
  }
  if (levels::pickUp(*this, towel_, point, 254)) {
    // The stain has to jump to the towel at once, or it would lag behind until the first move.
    towelStain_->setPosition(towel_.copy->position());
    return;
  }
  if (levels::pickUp(*this, scanner_, point, 254)) return;
  if (levels::dragStepBegan(*this, drags_, StepNo, point)) return;
  // In the tap steps the tool already lies in the close-up, and each tap on it does one piece of
  // work. The needle takes eight taps and the plaster four for each layer, with the step armed
  // again in between.
  if (armedAt(plucker_.copy, point, 254)) {
    accept(plucker_.copy);
    closeCut();
  } else if (armedAt(needle_.copy, point, 254)) {
    accept(needle_.copy);
    stitch();
  } else if (armedAt(plaster_.copy, point, 254)) {
    accept(plaster_.copy);
    patch(patches_, 20);
  } else if (armedAt(plaster_.copy, point, 252)) {
    accept(plaster_.copy);
    patch(secondPatches_, 22);
  }
}

// A move goes to one tool only. The towel and the scanner do their work while the finger moves, so
// they are handled here; the tools of the table act through their row's dropped function.
void ArmTreatment::stepTouchMoved(Vec2 point) {
  if (levels::follow(*this, towel_, point, probe_)) {
    towelStain_->setPosition(towel_.copy->position());
    // Each counted move takes kBloodRub.overlay from the blood and gives the same amount to the
    // stain, so the blood seems to pass to the towel.
    const levels::RubStep bloodRub{
        .sound = "KVT_010622_CMNTowelRubSnd.mp3",
        .barStep = kBloodRub.bar,
        // Both keep what the last counted move left them.
        .overlays = {{blood_, -kBloodRub.overlay, {}}, {towelStain_, kBloodRub.overlay, {}}},
        .threshold = kBloodRubbed,
    };
    if (levels::rub(*this, rubbing_, bloodRub, towel_.dragging, probe_, blood_) ==
        levels::Rubbed::Done) {
      bloodWiped();
    }
  } else if (levels::follow(*this, scanner_, point, probe_)) {
    scan(point);
  } else {
    levels::dragStepMoved(*this, drags_, StepNo, point);
  }
}

// Handles a tool let go before its work was done. The towel comes first and takes its stain home
// with it; the scanner has its own case because its window must close as well. What is left
// belongs to the table.
void ArmTreatment::stepTouchEnded(Vec2) {
  if (levels::missedDrop(*this, towel_, levels::kToolReArm, &rubbing_)) {
    stainHome(towel_, towelStain_);
    return;
  }
  // Parking the stencil shuts the X-ray window, which would otherwise stay open on the bone after
  // the scanner has gone back.
  if (levels::missedDrop(*this, scanner_, levels::kToolReArm, nullptr,
                         [this] { xRayStencil_->setPosition(levels::kParked); })) {
    return;
  }
  levels::dragStepEnded(*this, drags_);
}

// Both numbers are indexes into trayPictures_, one below the number in the file name: traySwap(3,
// 4) trades PTool4 for PTool5. The closing function usually starts the next step, so a tool is
// armed only after its picture is on the tray.
void ArmTreatment::traySwap(size_t done, size_t next, std::function<void()> closing) {
  swapTrayPicture(tray_, kArmTray, trayPictures_[done], trayPictures_[next], std::move(closing));
}

// The tray and step 6 wait in the callback of the close-up, so the towel is not offered while the
// view is still opening.
void ArmTreatment::openArm() {
  levels::openCloseUp(closeUp_, [this] {
    levels::barDown(rubbing_);
    levels::slideIn(tray_, kArmTray);
    nextStep(6, 0.51);
  });
}

// Stain and towel set off for home together, and only then does the syringe's picture replace the
// towel's. Step 7 starts from the end of that chain.
void ArmTreatment::bloodWiped() {
  stainHome(towel_, towelStain_);
  towel_.copy->runAction(
      levels::goHome(towel_, [this] { traySwap(0, 1, [this] { nextStep(7, 0.1); }); }));
}

// The syringe takes 0.5 s to its place, then its frames run as a separate action while the
// sequence waits. Five frames of 0.3 s make 1.5 s, so the wait of 1.6 s lets them finish before
// the sound stops and the tool goes home. Slower frames need a longer wait.
void ArmTreatment::inject() {
  auto* syringe = static_cast<engine::Sprite*>(syringe_.copy);
  syringe->runAction(act::sequence(
      act::moveTo(0.5, {516, 641}), act::callFunc([this, syringe] {
        rubbing_.soundId = levels::playObjectSound("KVT_010622_CMNInjectionSnd.mp3", true);
        syringe->runAction(act::animate("KVT_010622_V11S1Z1UTool2A%d.png", 1, 5, 0.3));
      }),
      act::delay(1.6), act::callFunc([this] {
        engine::Audio::instance().stop(rubbing_.soundId);
        Gen.PlayCompPar(this, targetBox_->position(), true);
      }),
      levels::goHome(syringe_, [this] {
        // The tray stays out while the scanner works.
        levels::slideOut(tray_, kArmTray, [this] {
          trayPictures_[1]->setVisible(false);
          // The marker's picture is put on the tray now, while the tray is out of sight, so scan
          // only has to slide the tray in for step 9. The towel and syringe way, traySwap, would
          // bring the tray straight back.
          trayPictures_[3]->setVisible(true);
          levels::slideIn(scanner_.rest, kArmTray);
          nextStep(8, 0.51);
        });
      })));
}

// Runs on each move of the dragged scanner. It keeps the window at its offset from the finger, and
// when the probe meets the target box it takes over and plays the scan to its end.
void ArmTreatment::scan(Vec2 point) {
  engine::Node* scanner = scanner_.rest;
  Vec2 window = point + kStencilOffset;
  // Below the limit only the heights are held. A finger at (300, 150) leaves the scanner at y 200
  // and puts the window at (102, 95) instead of (102, 45), so it still follows sideways.
  if (point.y < kScannerLowest) {
    scanner->setPosition({scanner->position().x, kScannerLowest});
    window.y = kStencilLowest;
  }
  xRayStencil_->setPosition(window);
  if (!levels::boxesMeet(probe_, targetBox_)) return;
  // The scan starts on contact, while the finger is still down, so the drag is ended by hand.
  // Otherwise later moves would pull the scanner against the actions started below.
  scanner_.dragging = false;

  // Two pulses last 2 x (0.3 + 0.3) = 1.2 s. This is a function because the stencil and the
  // scanner each need an action of their own.
  const auto pulseTwice = [] {
    return act::repeat(act::sequence(act::scaleTo(0.3, 0.95F), act::scaleTo(0.3, 1)), 2);
  };
  constexpr Vec2 kScanning{393, 422};
  // The stencil and the scanner run in step: both take 0.5 + 1.2 + 0.5 = 2.2 s, and their places
  // differ by kStencilOffset, so (393, 422) for the scanner is (195, 317) for the window. A change
  // of time or place in one sequence has to be made in the other.
  xRayStencil_->runAction(act::sequence(act::moveTo(0.5, kScanning + kStencilOffset), pulseTwice(),
                                        act::moveTo(0.5, kScannerIn + kStencilOffset),
                                        act::place(levels::kParked)));
  scanner->runAction(act::sequence(
      act::moveTo(0.5, kScanning),
      act::callFunc([] { levels::playObjectSound("KVT_010622_CMNDetectSnd.mp3"); }), pulseTwice(),
      act::callFunc([this] { Gen.PlayCompPar(this, targetBox_->position(), true); }),
      act::moveTo(0.5, kScannerIn), act::callFunc([this] {
        levels::slideOut(scanner_.rest, kArmTrayAtOnce, [this] {
          levels::slideIn(tray_, kArmTray);
          nextStep(9, 0.51);
        });
      })));
}

// The timer starts after 0.78 s, a little behind the marker, which reaches the start of the line
// at 0.5 s. It fills over 3 s, like the marker's three legs of 1 s, and then gives way to the
// plain sprite that cutOpen fades.
void ArmTreatment::drawCutLine() {
  cutLine_->runAction(act::sequence(act::delay(0.78), act::progressTo(3, 100), act::hide(),
                                    act::callFunc([this] { linePicture_->setVisible(true); })));
  marker_.copy->runAction(act::sequence(
      act::moveTo(0.5, {294, 552}),
      act::callFunc([this] { rubbing_.soundId = levels::playObjectSound(kPencilKnife, true); }),
      act::moveTo(1, {414, 599}), act::moveTo(1, {513, 684}), act::moveTo(1, {579, 819}),
      act::callFunc([this] {
        engine::Audio::instance().stop(rubbing_.soundId);
        Gen.PlayCompPar(this, cutLine_->position(), true);
      }),
      levels::goHome(marker_, [this] { traySwap(3, 4, [this] { nextStep(10, 0.1); }); })));
}

// The line fades while the cut grows, both after 0.5 s and over 3.2 s, so one replaces the other.
// At 3.7 s the full timer is exchanged for the plain sprite, whose frames openCut can play.
void ArmTreatment::cutOpen() {
  linePicture_->runAction(act::sequence(act::delay(0.5), act::fadeOut(3.2)));
  cut_->runAction(act::sequence(act::delay(0.5), act::progressTo(3.2, 100), act::callFunc([this] {
                                  cut_->setVisible(false);
                                  cutPicture_->setVisible(true);
                                })));
  // The marker's path moved 17 points to the right, with the same times: its start at x 294
  // becomes 311 here.
  scalpel_.copy->runAction(act::sequence(
      act::moveTo(0.5, {311, 552}),
      act::callFunc([this] { rubbing_.soundId = levels::playObjectSound(kPencilKnife, true); }),
      act::moveTo(1, {431, 599}), act::moveTo(1, {530, 684}), act::moveTo(1, {596, 819}),
      act::callFunc([this] {
        engine::Audio::instance().stop(rubbing_.soundId);
        Gen.PlayCompPar(this, cutLine_->position(), true);
      }),
      levels::goHome(scalpel_, [this] { traySwap(4, 5, [this] { nextStep(11, 0.1); }); })));
}

// Opens the cut and then the bone pop-up. The tray leaves meanwhile, and the plucker's picture is
// hidden once it is out, since this tool does not go back to it.
void ArmTreatment::openCut() {
  levels::slideOut(tray_, kArmTray, [this] { trayPictures_[5]->setVisible(false); });
  auto* plucker = static_cast<engine::Sprite*>(plucker_.copy);
  // The plucker stays where it opened the cut, on its last frame, until step 14.
  plucker->runAction(act::sequence(act::delay(0.9), act::moveTo(0.8, {293, 376})));
  // This runs beside the sequence above. The plucker arrives at 0.5 s and both sets of frames
  // start; after one frame of 0.4 s, at 0.9 s, the other sequence draws it back until 1.7 s. The
  // pop-up opens at 0.5 + 1.3 = 1.8 s, after both have finished.
  plucker->runAction(act::sequence(
      act::moveTo(0.5, {317, 348}), act::callFunc([this, plucker] {
        levels::playObjectSound(kPlucker);
        cutPicture_->runAction(act::animate("KVT_010622_V11Z1S1CutA%d.png", 2, 4, 0.4));
        plucker->runAction(act::animate("KVT_010622_V11S1Z1UTool6A%d.png", 1, 3, 0.4));
      }),
      act::delay(1.3), act::callFunc([this] {
        Gen.PlayCompPar(this, cutPicture_->position(), true);
        levels::openCloseUp(bonePopup_, [this] {
          levels::slideIn(secondTray_, kArmTray);
          nextStep(12, 0.51);
        });
      })));
}

// The tray and the tool work at the same time. Step 13 hangs on the tray's return, so the second
// bone tool is armed only after its picture has come in.
void ArmTreatment::takeBoneOut() {
  levels::slideOut(secondTray_, kArmTray, [this] {
    secondTrayPictures_[0]->setVisible(false);
    secondTrayPictures_[1]->setVisible(true);
    levels::slideIn(secondTray_, kArmTray, 1, [this] { nextStep(13, 0.51); });
  });
  auto* tool = static_cast<engine::Sprite*>(boneTool1_.copy);
  // It leaves beyond the right edge and stays there.
  tool->runAction(act::sequence(act::moveTo(0.5, {398, 471}), act::callFunc([this, tool] {
                                  tool->setTexture("KVT_010622_V11S1Z1UTool71.png");
                                  levels::playObjectSound(kPlucker);
                                  // The texture is changed while the sprite is hidden, so the gap
                                  // stays empty until putBoneIn shows the same sprite again with
                                  // the new bone.
                                  crack_->setVisible(false);
                                  crack_->setTexture("KVT_010622_V11Z1S2NewB.png");
                                }),
                                act::delay(0.5), act::callFunc([this] {
                                  Gen.PlayCompPar(this, targetBox_->position(), true);
                                }),
                                act::moveBy(0.5, {900, 0})));
}

// The tool vanishes on arrival and the new bone appears in the same moment, so it looks as if the
// tool had left it there. The second tray is not needed again and leaves without a successor.
void ArmTreatment::putBoneIn() {
  levels::slideOut(secondTray_, kArmTrayAtOnce,
                   [this] { secondTrayPictures_[1]->setVisible(false); });
  boneTool2_.copy->runAction(act::sequence(
      act::moveTo(0.5, targetBox_->position()), act::place(levels::kParked), act::callFunc([this] {
        Gen.PlayCompPar(this, targetBox_->position(), true);
        levels::playObjectSound(kPlucker);
        crack_->setVisible(true);
        // The cut gets its new set of pictures while the pop-up is still open. closeCut starts
        // from this same A4 picture, so its first frame makes no jump.
        cutPicture_->setTexture("KVT_010622_V11Z1S1Cut2A4.png");
        // The pop-up shrinks away with the zoom-in sound, as it opened.
        levels::closeCloseUp(
            bonePopup_, [this] { nextStep(14, 0.51); }, "ZoomIn2.mp3");
      })));
}

// Plays openCut backwards on one tap: the frames run from last to first, and after 0.4 s the
// plucker returns to (317, 348), where it first gripped the cut. The cut stops at A2, and stitch
// brings the last picture.
void ArmTreatment::closeCut() {
  // The tray has been out since openCut, so the needle's picture can be shown now without being
  // seen to appear.
  trayPictures_[6]->setVisible(true);
  cutPicture_->runAction(
      act::animate({"KVT_010622_V11Z1S1Cut2A4.png", "KVT_010622_V11Z1S1Cut2A3.png",
                    "KVT_010622_V11Z1S1Cut2A2.png"},
                   0.4));
  engine::Node* plucker = plucker_.copy;
  plucker->runAction(
      act::animate({"KVT_010622_V11S1Z1UTool6A3.png", "KVT_010622_V11S1Z1UTool6A2.png",
                    "KVT_010622_V11S1Z1UTool6A1.png"},
                   0.4));
  plucker->runAction(
      act::sequence(act::delay(0.4), act::moveTo(0.8, {317, 348}), act::callFunc([this, plucker] {
                      Gen.PlayCompPar(this, plucker->position(), true);
                      // The plucker slides off by itself instead of going home, because its
                      // picture on the tray is already hidden. It is parked only after the slide,
                      // so it does not vanish from view.
                      levels::slideOut(plucker, kArmTrayAtOnce, [this, plucker] {
                        plucker->setPosition(levels::kParked);
                        levels::slideIn(tray_, kArmTray);
                        nextStep(15, 0.51);
                      });
                    })));
}

// The needle stays in the close-up after the drop, because the taps of step 16 are made on this
// copy.
void ArmTreatment::placeNeedle() {
  needle_.copy->runAction(
      act::sequence(act::moveTo(0.5, kNeedleAtWork), act::rotateTo(0.3, kNeedleTurn)));
  // Moving and turning take 0.5 + 0.3 = 0.8 s, so 0.81 arms the first tap just after the needle
  // has come to rest.
  nextStep(16, 0.81);
}

// One tap, one stitch. The count has to be 0 at the first tap, since it is raised first and then
// used less one as an index: tap 1 shows stitch 0 and takes way 0, tap 8 shows stitch 7 and ends
// the step.
void ArmTreatment::stitch() {
  ++tapCount_;
  levels::playObjectSound("KVT_010622_CMNStitchSnd.mp3");
  stitches_[static_cast<size_t>(tapCount_ - 1)]->runAction(act::fadeIn(0.3));
  engine::Node* needle = needle_.copy;
  if (tapCount_ == kStitches) {
    needle->runAction(act::sequence(act::moveTo(0.3, kLastStitch), levels::goHome(needle_, [this] {
                                      Gen.PlayCompPar(this, kDressedSpot, true);
                                      traySwap(6, 7, [this] {
                                        // Cleared for the plaster, which counts its taps with the
                                        // same variable.
                                        tapCount_ = 0;
                                        nextStep(17, 0.1);
                                      });
                                    })));
    return;
  }
  // The cut closes fully at the fifth stitch, a little past the middle of the row.
  if (tapCount_ == 5) cutPicture_->setTexture("KVT_010622_V11Z1S1Cut2A1.png");
  const ToolWay& way = kNeedleWays[static_cast<size_t>(tapCount_ - 1)];
  // Each way starts where the last one ended and takes 0.3 + 0.2 = 0.5 s.
  needle->runAction(act::sequence(
      act::moveTo(0.3, way.first),
      way.turns ? act::spawn(act::moveTo(0.2, way.second), act::rotateTo(0.2, kNeedleLaterTurn))
                : act::moveTo(0.2, way.second)));
  // The same step is asked for again to arm the next tap; 0.51 is just over the needle's 0.5 s, so
  // a tap cannot start a second way during the first.
  nextStep(16, 0.51);
}

// The cream fades in after 0.5 s and over 1.4 s, which is the tube's way to the wound and then its
// two legs of 0.7 s along it. The tube's open picture and its sound begin on arrival.
void ArmTreatment::creamArm() {
  cream_->runAction(act::sequence(act::delay(0.5), act::fadeIn(1.4)));
  auto* tube = static_cast<engine::Sprite*>(creamTube_.copy);
  tube->runAction(act::sequence(
      act::moveTo(0.5, {437, 680}), act::callFunc([this, tube] {
        rubbing_.soundId = levels::playObjectSound("KVT_010622_CMNTubeCreamSFX.mp3", true);
        tube->setTexture("KVT_010622_V11S1Z1UTool101.png");
      }),
      act::moveTo(0.7, {375, 534}), act::moveTo(0.7, {137, 401}), act::callFunc([this] {
        Gen.PlayCompPar(this, targetBox_->position(), true);
        engine::Audio::instance().stop(rubbing_.soundId);
      }),
      levels::goHome(creamTube_, [this] {
        traySwap(7, 8, [this] {
          tapCount_ = 0;
          nextStep(18, 0.1);
        });
      })));
}

// The tray changes to the plaster while the cotton is still on its way. The swap is written out
// here instead of using traySwap, so that the tray leaves at once and comes back after 0.2.
void ArmTreatment::dabCotton() {
  levels::slideOut(tray_, kArmTrayAtOnce, [this] {
    trayPictures_[8]->setVisible(false);
    trayPictures_[9]->setVisible(true);
    levels::slideIn(tray_, kArmTray, 0.2, [this] {
      tapCount_ = 0;
      nextStep(19, 0.1);
    });
  });
  cottonTool_.copy->runAction(act::sequence(act::moveTo(0.5, kCottonSpot),
                                            act::place(levels::kParked), act::callFunc([this] {
                                              Gen.PlayCompPar(this, targetBox_->position(), true);
                                              cottonPad_->setVisible(true);
                                            })));
}

// Like placeNeedle: the tool stays where the taps of step 20 will find it, and 0.81 outlasts the
// 0.8 s of moving and turning.
void ArmTreatment::placePlaster() {
  plaster_.copy->runAction(
      act::sequence(act::moveTo(0.5, kPlasterAtWork), act::rotateTo(0.3, kPlasterTurn)));
  nextStep(20, 0.81);
}

// Lays one patch for each tap, for either layer. The step says which tap step to arm again and
// which ending follows, so the patches and the step have to be passed as a pair: patches_ with 20,
// secondPatches_ with 22. As in stitch, the count must start at 0.
void ArmTreatment::patch(const std::array<engine::Sprite*, 4>& patches, int step) {
  ++tapCount_;
  levels::playObjectSound("KVT_010622_CMNPatoSFX.mp3");
  patches[static_cast<size_t>(tapCount_ - 1)]->runAction(act::fadeIn(0.5));
  engine::Node* tool = plaster_.copy;
  if (tapCount_ < kPatches) {
    const ToolWay& way = kPlasterWays[static_cast<size_t>(tapCount_ - 1)];
    tool->runAction(act::sequence(
        act::moveTo(0.5, way.first),
        way.turns ? act::spawn(act::moveTo(0.5, way.second), act::rotateTo(0.5, kPlasterLaterTurn))
                  : act::moveTo(0.5, way.second)));
    // The tool's way takes 0.5 + 0.5 = 1 s, so 1.1 arms the next tap after it has stopped.
    nextStep(step, 1.1);
    return;
  }
  // The first layer is complete: the tool goes home to the tray, the tray leaves for good, and the
  // roll and the bowl take its place.
  if (step == 20) {
    tool->runAction(act::sequence(act::moveTo(0.5, kLastPatch), levels::goHome(plaster_, [this] {
                                    levels::slideOut(tray_, kArmTray, [this] {
                                      Gen.PlayCompPar(this, kDressedSpot, true);
                                      // Without this the first tap of step 22 would count as the
                                      // fifth and reach past the four patches.
                                      tapCount_ = 0;
                                      trayPictures_[9]->setVisible(false);
                                      levels::slideIn(roll_, kArmTray);
                                      levels::slideIn(bowl_, kBowlSlide);
                                      nextStep(21, 0.51);
                                    });
                                  })));
    return;
  }
  // The second layer is complete. The shared copy goes home as the roll's tool, since the tray has
  // left. The ending waits for the roll's slide alone; the bowl leaves beside it.
  tool->runAction(
      act::sequence(act::moveTo(0.5, kLastPatch), levels::goHome(plasterFromRoll_, [this] {
                      levels::slideOut(roll_, kArmTray, [this] { armHealed(); });
                      levels::slideOut(bowl_, kBowlSlide);
                    })));
}

// Dips the roll in the bowl and carries it to the arm. The copy is not sent home, because step 22
// takes its taps on this same sprite.
void ArmTreatment::wetRoll() {
  auto* tool = static_cast<engine::Sprite*>(plasterFromRoll_.copy);
  // The dip goes 210 points down from (631, 444) to y 234 and the same way back, shrinking to half
  // size and growing again. The wet picture is put on at the bottom, where the change shows least.
  // The dip takes 0.3 + 0.2 + 0.3 = 0.8 s, so the splash, hidden after 1 s, outlasts it.
  tool->runAction(act::sequence(
      act::moveTo(0.5, {631, 444}), act::callFunc([this] {
        auto* splash = Gen.GetSprite(this, 1, "KVT_010622_V11Z1S1PBowlU.png", kBowlWater);
        splash->runAction(act::sequence(act::delay(1), act::hide()));
      }),
      act::spawn(act::moveBy(0.3, {0, -210}), act::scaleTo(0.3, 0.5F)),
      act::callFunc([tool] { tool->setTexture("KVT_010622_V11S1Z1UTool121.png"); }),
      act::delay(0.2), act::spawn(act::moveBy(0.3, {0, 210}), act::scaleTo(0.3, 1)),
      act::moveTo(0.5, kPlasterAtWork), act::rotateTo(0.3, kPlasterTurn),
      act::callFunc([this] { nextStep(22, 0.1); })));
}

// The child in the bed gets the plaster before the close-up closes, so the ward already shows it
// when it comes back into view. The level's ending waits for the closing.
void ArmTreatment::armHealed() {
  Gen.PlayCompPar(this, kDressedSpot, true);
  shell::child::show(child_, "Elbow_patto");
  levels::closeCloseUp(
      closeUp_, [this] { hospitalEnd(closeUp_.layer); }, "ZoomOut1.mp3", 0);
}
