#include "levels/home/view2.h"

#include <array>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/particle_system.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"
#include "shell/globals.h"

namespace act = engine::act;

namespace {

// One row per sub-scene: its first step and first `AllTouchSet`.
constexpr levels::LevelVariant kLevel2{
    .sceneName = "View2",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 3,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = false,
};
constexpr auto kWashroom = levels::subSceneRow(kLevel2, 0, 0.5, true);
constexpr auto kRepair = levels::subSceneRow(kLevel2, 2, 0.5, true);
constexpr auto kBrushing = levels::subSceneRow(kLevel2, 13, 0.2, true);
// Any other number builds no content and arms nothing.
constexpr auto kEmpty = levels::subSceneRow(kLevel2, 0, std::nullopt, true);

constexpr std::array kSubScenes{kWashroom, kRepair, kBrushing};

// The tall area at the right that the first tap finds.
constexpr engine::Vec2 kDoorArea{689, 704};
constexpr engine::Vec2 kAtBasin{384, -168};

}  // namespace

engine::Scene* View2::createScene() { return makeScene<View2>("View2"); }

View2* View2::create() { return makeLayer<View2>(); }

View2::View2()
    : LevelScene(levels::rowOfSubScene(RSCENE_NO, kSubScenes, kEmpty)), subScene_(RSCENE_NO) {}

void View2::buildContent() {
  switch (subScene_) {
    case 1:
      buildWashroom();
      break;
    case 2:
      buildRepair();
      break;
    case 3:
      buildBrushing();
      break;
    default:
      break;
  }
  probe_ = levels::makeFingerProbe(this);
  targetBox_ = levels::makeTargetBox(this);
}

void View2::buildAfterCorners() { levels::makeRubbingBar(this, rubbing_); }

void View2::AllTouchSet() {
  if (StepNo <= 1) {
    armWashroom();
  } else if (StepNo <= 12) {
    armRepair();
  } else {
    armBrushing();
  }
}

void View2::stepTouchBegan(engine::Vec2 point) {
  switch (subScene_) {
    case 1:
      washroomTouch(point);
      break;
    case 2:
      repairTouch(point);
      break;
    case 3:
      brushingTouch(point);
      break;
    default:
      break;
  }
}

void View2::stepTouchMoved(engine::Vec2 point) {
  if (subScene_ == 2) repairMove(point);
  if (subScene_ == 3) brushingMove(point);
}

void View2::stepTouchEnded(engine::Vec2 /*point*/) {
  if (subScene_ == 2) repairRelease();
  if (subScene_ == 3) brushingRelease();
}

void View2::buildWashroom() {
  addBackground("KVT_010622_V2BG1.png");
  child_ = shell::child::create(this, shell::child::scene::kView2Standing);
  Gen.GetSprite(this, 1, "KVT_010622_V2Tabel.png", {384, 512});
  basin_ = Gen.GetSprite(this, 1, "KVT_010622_V2WashBasing.png", {384, 192});
  basinDirt_ = Gen.GetSprite(this, 1, "KVT_010622_V2BasingDst.png", {384, 192});
  basinWater_ = Gen.GetSprite(this, 1, "KVT_010622_V2BasingWaterA1.png", {384, 192});
  tapDrips_ = engine::ParticleSystem::create("KVT_010622_NalPar.plist");
  tapDrips_->setPosition(254, 225);
  addChild(tapDrips_);
  tap_ = Gen.GetSprite(this, 1, "KVT_010622_V2BasingNal2.png", {203, 241});
  brushStand_ = Gen.GetSprite(this, 1, "KVT_010622_V2BrushStand.png", {720, 194});
  standBrush_ = Gen.GetSprite(this, 1, "KVT_010622_V2Brush.png", {720, 194});
  standPaste_ = Gen.GetSprite(this, 1, "KVT_010622_V2ToothPaste.png", {720, 194});
}

void View2::armWashroom() {
  switch (StepNo) {
    case 0:
      levels::armTapBox(*this, targetBox_, kDoorArea, 4, 20, 254);
      break;
    case 1:
      basin_->setOpacity(254);
      tapHint(basin_->position());
      break;
    default:
      break;
  }
}

void View2::washroomTouch(engine::Vec2 point) {
  if (armedAt(targetBox_, point, 254)) {
    accept(targetBox_);
    background()->setTexture("KVT_010622_V2BG2.png");
    child_->setVisible(true);
    child_->runAction(act::sequence(
        act::delay(0.3), act::callFunc([this] {
          loopSound_ = levels::playObjectSound("KVT_010622_CMNWalking.mp3", true);
          child_->setAnimation(1, "Walk", true);
        }),
        act::spawn(act::moveTo(3, kAtBasin), act::scaleTo(3, 0.9F)), act::callFunc([this] {
          engine::Audio::instance().stop(loopSound_);
          child_->setAnimation(1, "Idle_eb", true);
          StepNo = 1;
          scheduleAllTouchSet(0.1);
        })));
  } else if (armedAt(basin_, point, 254)) {
    accept(basin_);
    moveToSubScene<View2>(2);
  }
}
