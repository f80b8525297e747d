/*
 * Builds a two-part repair level on one layer and routes each touch to the step that is armed. The
 * nodes are made first, then the finger probe and target box that the clock and the lamp share,
 * then the drag tables that point at them. The step number chooses which half gets armed; arming
 * puts opacity 254 or 252 on a node, and the touch handler asks for the same code. The reactions
 * then animate the result and move the step on, which arms the next one.
 */
#include "levels/afternoon/view12.h"

#include <cstdint>
#include <string>

#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace {

constexpr levels::LevelVariant kVariant{
    .sceneName = "View12",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.51,
    .resumeAudio = true,
    .nextLevel = 1,
    .nextScene = "LevelScreen",
    .nextFade = 0.0,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = false,
};

// Joins prefix, number and extension, so "KVT_010622_V12WLPTool" with 1 gives
// "KVT_010622_V12WLPTool1.png". The callers pass k + 1 because the image names count from 1 while
// the tool arrays count from 0.
std::string numbered(const char* prefix, size_t n) { return prefix + std::to_string(n) + ".png"; }

// The box is never drawn; it only gives a screw hole or a tray place a node with a position in the
// parent's space.
engine::Sprite* hiddenBox(engine::Node* parent, engine::Vec2 at) {
  auto* box = Gen.GetSprite(parent, 2, "CloseNormal.png", at);
  box->setVisible(false);
  return box;
}

}  // namespace

engine::Scene* View12::createScene() { return makeScene<View12>(kVariant.sceneName); }

View12* View12::create() { return makeLayer<View12>(); }

View12::View12() : LevelScene(kVariant) {}

// The order matters: finishClock and finishLamp copy the probe_, targetBox_ and tool pointers into
// their tables, so a node made after them would be stored there as null.
void View12::buildContent() {
  buildRoom();
  buildClock();
  buildLamp();
  auto* handBox = levels::makeTapBox(this, {538, 29}, 3, 2);
  probe_ = levels::makeFingerProbe(this);
  targetBox_ = levels::makeTargetBox(this);
  clockTools_[kHand].pickArea = handBox;
  clock_.probe = probe_;
  lamp_.probe = probe_;
  finishClock();
  finishLamp();
  // dust_ is copied by pointer here, so buildClock must have run before.
  dustRub_ = {
      .sound = "KVT_010622_CMNTowelRubSnd.mp3",
      .barStep = view12::kRub.bar,
      // The dust keeps the opacity of the last counted move.
      .overlays = {{dust_, -view12::kRub.overlay, {}}},
      .barUpDelay = 0,
  };
}

// rubbing_ gets its bar here, well before liftGlass first lowers it at step 3.
void View12::buildAfterCorners() { levels::makeRubbingBar(this, rubbing_); }

// Nodes of equal order draw in the order they are made, so the blanket has to follow the sleeping
// child to cover it, and the last dot has to follow both hands.
void View12::buildRoom() {
  addBackground("KVT_010622_V12BG.png");
  Gen.GetSprite(this, 1, "KVT_010622_V12CPipe.png", {468, 793});
  curtainLeft_ = Gen.GetSprite(this, 1, "KVT_010622_V12C1.png", {468, 793});
  curtainRight_ = Gen.GetSprite(this, 1, "KVT_010622_V12C2.png", {468, 793});
  sleepingChild_ = shell::child::create(this, shell::child::scene::kView12Bed);
  Gen.GetSprite(this, 1, "KVT_010622_V1Blanket.png", {597, 135});
  roomClock_ = Gen.GetSprite(this, 1, "KVT_010622_V12Clock1.png", {108, 813});
  Gen.GetSprite(roomClock_, 1, "KVT_010622_V12ClockDot.png", Gen.GetCenter(roomClock_), -1);
  Gen.GetSprite(roomClock_, 1, "KVT_010622_V12ClockArr1.png", {86, 77});
  roomHand2_ = Gen.GetSprite(roomClock_, 1, "KVT_010622_V12ClockArr2.png", {77, 65});
  // Stays hidden until closeClock shows it on the repaired clock.
  roomHand2_->setVisible(false);
  Gen.GetSprite(roomClock_, 1, "KVT_010622_V12ClockDot.png", {77, 77});
  nightLamp_ = Gen.GetSprite(this, 1, "KVT_010622_V12NightLamp1.png", {274, 530});
  lampLight_ = Gen.GetSprite(this, 1, "KVT_010622_V12LampLight.png", {274, 530});
  // lightsOut shows it at the last step.
  lampLight_->setVisible(false);
  standingChild_ = shell::child::create(this, shell::child::scene::kView12Standing);
}

// The clock's parts hang under the close-up layer, but the tray, the in-hand copies and the hidden
// boxes are children of the scene layer. Their coordinates are therefore in different spaces, and
// a part's position needs inLayer before a copy can move to it.
void View12::buildClock() {
  clock_.closeUp = levels::makeCloseUp(this, false);
  auto* closeUp = clock_.closeUp.layer;
  Gen.GetSprite(closeUp, 1, "KVT_010622_V12WLBG.png", {384, 512});
  bigClock_ = Gen.GetSprite(closeUp, 1, "KVT_010622_V12WLClock.png", {384, 512});
  const engine::Vec2 centre = Gen.GetCenter(bigClock_);
  Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockShd.png", centre, -1);
  Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockArr1.png", {253, 249})
      ->setAnchorPoint({0.5F, 0.1F});
  bigHand2_ = Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockArr2.png", {261, 240});
  // The anchor sits a tenth of the way along the sprite, so the hand is placed by its pivot end
  // near the dot and not by its middle.
  bigHand2_->setAnchorPoint({0.1F, 0.5F});
  bigHand2_->setVisible(false);
  Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockDot.png", {252, 239});
  // Made before the glass, so the dust lies under it until the glass is lifted.
  dust_ = Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockDst.png", {276, 242});
  glass_ = Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockGlass1.png", centre);
  constexpr std::array<engine::Vec2, 4> kScrews{{{252, 412}, {421, 244}, {252, 77}, {85, 244}}};
  // The screws run top, right, bottom, left. The holes and the driver points use the same order,
  // since index n means the same screw in all three lists.
  for (const engine::Vec2 at : kScrews) {
    clock_.screws.push_back(Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockScrew.png", at));
  }

  clock_.tray = Gen.GetSprite(this, 1, "KVT_010622_V12WLTray.png", {1351, 15});
  constexpr std::array<engine::Vec2, 6> kTools{
      {{202, 120}, {184, 137}, {193, 120}, {196, 119}, {203, 120}, {199, 134}}};
  // The six tools overlap near one place on the tray, so one is visible at a time. The index is
  // the ClockTool value, which ties the enum order to the image numbers: kHand is 2 and loads
  // Tool3.
  for (size_t k = 0; k < clockTools_.size(); ++k) {
    clockTools_[k].rest =
        Gen.GetSprite(clock_.tray, 1, numbered("KVT_010622_V12WLPTool", k + 1), kTools[k]);
    clockTools_[k].rest->setVisible(k == kDriver);
  }
  constexpr std::array<engine::Vec2, 4> kTrayScrews{
      {{66, 114}, {145, 120}, {226, 118}, {310, 108}}};
  // Sized once up front, because the later loop fills the copy and marker of these same entries.
  clock_.trayScrews.resize(kTrayScrews.size());
  for (size_t k = 0; k < kTrayScrews.size(); ++k) {
    clock_.trayScrews[k].rest =
        Gen.GetSprite(clock_.tray, 1, "KVT_010622_V12WLPToolScrew.png", kTrayScrews[k]);
    clock_.trayScrews[k].rest->setVisible(false);
  }

  // Unscrewing and tightening share this one copy; the opacity code on it, 254 or 252, tells the
  // two jobs apart.
  clock_.driver = levels::makeInHandCopy(this, "KVT_010622_V12UTool1A1.png");
  clockTools_[kDriver].copy = clock_.driver;
  clockTools_[kTightener].copy = clock_.driver;
  clockTools_[kTowel].copy = levels::makeInHandCopy(this, "KVT_010622_V12UTool2.png");
  clockTools_[kHand].copy = levels::makeInHandCopy(this, "KVT_010622_V12UTool3.png");
  clockTools_[kGlass].copy = levels::makeInHandCopy(this, "KVT_010622_V12WLClockGlass2.png");
  auto* screwCopy = levels::makeInHandCopy(this, "KVT_010622_V12WLPToolScrew.png");
  clockTools_[kSixth].copy = levels::makeInHandCopy(this, "KVT_010622_V12UTool6.png");

  constexpr std::array<engine::Vec2, 4> kHoles{{{383, 617}, {552, 453}, {383, 284}, {215, 451}}};
  // The holes are the screw places in layer coordinates: screw 0 at {252, 412} on the clock and
  // hole 0 at {383, 617} differ by {131, 205}, and the other three by nearly the same.
  for (const engine::Vec2 at : kHoles) clock_.holes.push_back(hiddenBox(this, at));
  constexpr std::array<engine::Vec2, 4> kSpots{{{422, 26}, {500, 28}, {582, 29}, {665, 23}}};
  // The four tray screws share a single in-hand copy. Each marker lies where its screw appears
  // once the tray is in: 422 - 66 and 665 - 310 both give a tray edge near x 355.
  for (size_t k = 0; k < kSpots.size(); ++k) {
    clock_.trayScrews[k].copy = screwCopy;
    clock_.trayScrews[k].marker = hiddenBox(this, kSpots[k]);
  }
}

// Follows the clock's layout with two screws and three tools, and keeps the same split between
// close-up children and layer children.
void View12::buildLamp() {
  lamp_.closeUp = levels::makeCloseUp(this, false);
  auto* closeUp = lamp_.closeUp.layer;
  Gen.GetSprite(closeUp, 1, "KVT_010622_V12L2BG.png", {384, 512});
  bigLamp_ = Gen.GetSprite(closeUp, 1, "KVT_010622_V12L2LampD.png", {394, 533});
  const engine::Vec2 centre = Gen.GetCenter(bigLamp_);
  Gen.GetSprite(bigLamp_, 1, "KVT_010622_V12L2LampShd.png", centre, -1);
  // Made before lampPart_ at the same centre, so lampPart_ draws over it.
  socket_ = Gen.GetSprite(bigLamp_, 1, "KVT_010622_V12L2LampBS1.png", centre);
  lampPart_ = Gen.GetSprite(bigLamp_, 1, "KVT_010622_V12L2LampU1.png", centre);
  constexpr std::array<engine::Vec2, 2> kScrews{{{134, 152}, {118, 83}}};
  for (const engine::Vec2 at : kScrews) {
    lamp_.screws.push_back(Gen.GetSprite(bigLamp_, 1, "KVT_010622_V12L2LampScrew.png", at));
  }

  lamp_.tray = Gen.GetSprite(this, 1, "KVT_010622_V12WLTray.png", {1351, 15});
  constexpr std::array<engine::Vec2, 3> kTools{{{203, 119}, {197, 122}, {205, 118}}};
  for (size_t k = 0; k < lampTools_.size(); ++k) {
    lampTools_[k].rest =
        Gen.GetSprite(lamp_.tray, 1, numbered("KVT_010622_V12WLP2Tool", k + 1), kTools[k]);
    lampTools_[k].rest->setVisible(k == kLampDriver);
  }
  constexpr std::array<engine::Vec2, 2> kTrayScrews{{{119, 119}, {242, 115}}};
  lamp_.trayScrews.resize(kTrayScrews.size());
  for (size_t k = 0; k < kTrayScrews.size(); ++k) {
    lamp_.trayScrews[k].rest =
        Gen.GetSprite(lamp_.tray, 1, "KVT_010622_V12WLP2ToolScrew.png", kTrayScrews[k]);
    lamp_.trayScrews[k].rest->setVisible(false);
  }
  constexpr std::array<engine::Vec2, 2> kHoles{{{303, 330}, {285, 260}}};
  constexpr std::array<engine::Vec2, 2> kSpots{{{476, 28}, {597, 26}}};
  // Holes and tray screws are both two long, so one index serves both; adding a screw means
  // extending all the lamp lists together, kDriverPoints included.
  for (size_t k = 0; k < kHoles.size(); ++k) {
    lamp_.holes.push_back(hiddenBox(this, kHoles[k]));
    lamp_.trayScrews[k].marker = hiddenBox(this, kSpots[k]);
  }

  lamp_.driver = levels::makeInHandCopy(this, "KVT_010622_V12UTool1A1.png");
  lampTools_[kLampDriver].copy = lamp_.driver;
  lampTools_[kLampTightener].copy = lamp_.driver;
  lampTools_[kSocketTool].copy = levels::makeInHandCopy(this, "KVT_010622_V12WLP2Tool2.png");
  auto* screwCopy = levels::makeInHandCopy(this, "KVT_010622_V12WLP2ToolScrew.png");
  for (auto& screw : lamp_.trayScrews) screw.copy = screwCopy;
}

// Step 10 still belongs to the clock, whose closing leads to step 11, the first one of the lamp.
void View12::AllTouchSet() {
  if (StepNo <= 10) {
    armClock();
  } else {
    armLamp();
  }
}

void View12::stepTouchBegan(engine::Vec2 point) {
  // Returns true only after running the reaction, which stops the chain below. One touch therefore
  // cannot also trigger the node or code that the reaction has just prepared.
  const auto tapped = [&](engine::Node* node, uint8_t code, auto reaction) {
    if (!armedAt(node, point, code)) return false;
    reaction();
    return true;
  };
  // The towel is the clock's one rub; the other tools are its drag steps.
  const auto pickedClockTool = [&] {
    return levels::dragStepBegan(*this, clockDrags_, StepNo, point) ||
           levels::pickUp(*this, clockTools_[kTowel], point, 254);
  };
  // Three nodes stand here twice and are told apart by code alone. The night lamp opens its
  // close-up on 254 and ends the level on 252; the target box opens the socket on 254 and closes
  // the curtains on 252; each driver unscrews on 254 and tightens on 252.
  if (tapped(roomClock_, 254, [this] { clock_.open(roomClock_); }) || pickedClockTool() ||
      tapped(clock_.driver, 254, [this] { clock_.unscrew(); }) ||
      tapped(glass_, 254, [this] { liftGlass(); }) ||
      tapped(clock_.driver, 252, [this] { clock_.tighten(); }) ||
      tapped(nightLamp_, 254, [this] { lamp_.open(nightLamp_); }) ||
      levels::dragStepBegan(*this, lampDrags_, StepNo, point) ||
      tapped(targetBox_, 254, [this] { openSocket(); }) ||
      tapped(lampPart_, 254, [this] { closeLamp(); }) ||
      tapped(standingChild_, 254, [this] { toBed(); }) ||
      tapped(targetBox_, 252, [this] { closeCurtains(); }) ||
      tapped(nightLamp_, 252, [this] { lightsOut(); }) ||
      tapped(lamp_.driver, 254, [this] { lamp_.unscrew(); }) ||
      tapped(lamp_.driver, 252, [this] { lamp_.tighten(); }) || clock_.pickScrew(point)) {
    return;
  }
  lamp_.pickScrew(point);
}

// Both halves see every move; a return inside clockMove ends the clock's part only.
void View12::stepTouchMoved(engine::Vec2 point) {
  clockMove(point);
  lampMove(point);
}

// The checks run until one claims the release, with the towel first because it alone passes the
// rubbing state along.
void View12::stepTouchEnded(engine::Vec2 /*point*/) {
  // Only the towel rubs; its rub sound stops with the missed drop.
  if (levels::missedDrop(*this, clockTools_[kTowel], levels::kToolReArm, &rubbing_)) return;
  if (levels::dragStepEnded(*this, clockDrags_) || clock_.missScrew() ||
      levels::dragStepEnded(*this, lampDrags_)) {
    return;
  }
  lamp_.missScrew();
}

// Goes through world space, because the node's position is relative to its parent. The node must
// have a parent, as the pointer is used unchecked.
engine::Vec2 View12::inLayer(const engine::Node* node) const {
  return convertToNodeSpace(node->parent()->convertToWorldSpace(node->position()));
}

void View12::moveTargetBox(engine::Vec2 at) {
  levels::placeTargetBox(targetBox_, at, boxScale_, boxScale_);
}

// The scale is set after armDrag, so the box ends at boxScale_ whatever scale the arming gave it.
void View12::armTool(const levels::DragTool& tool, engine::Vec2 target) {
  levels::armDrag(*this, tool, 254, targetBox_, target);
  targetBox_->setScale(boxScale_);
}

// The scale is applied only when armDragStep reports that it armed a row for this step.
void View12::armDragRow(std::span<const levels::DragStep> rows) {
  if (levels::armDragStep(*this, rows, StepNo)) targetBox_->setScale(boxScale_);
}
