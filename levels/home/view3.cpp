#include "levels/home/view3.h"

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

// One row per sub-scene: its first step and first `AllTouchSet`; only the
// first sub-scene resumes the audio that the level list paused.
constexpr levels::LevelVariant kLevel3{
    .sceneName = "View3",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 2.1,
    .resumeAudio = true,
    .nextLevel = 4,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = false,
};
constexpr auto kBathroom = levels::subSceneRow(kLevel3, 0, 2.1, true);
constexpr auto kRepair = levels::subSceneRow(kLevel3, 3, 0.51, false);
constexpr auto kWashing = levels::subSceneRow(kLevel3, 9, 0.51, false);
// Any other number builds no content and arms nothing.
constexpr auto kEmpty = levels::subSceneRow(kLevel3, 0, std::nullopt, false);

constexpr std::array kSubScenes{kBathroom, kRepair, kWashing};

constexpr engine::Vec2 kCurtainBox{384, 591};

}  // namespace

engine::Scene* View3::createScene() { return makeScene<View3>("View3"); }

View3* View3::create() { return makeLayer<View3>(); }

View3::View3()
    : LevelScene(levels::rowOfSubScene(RSCENE_NO, kSubScenes, kEmpty)), subScene_(RSCENE_NO) {}

void View3::buildContent() {
  switch (subScene_) {
    case 1:
      buildBathroom();
      break;
    case 2:
      buildRepair();
      break;
    case 3:
      buildWashing();
      break;
    default:
      break;
  }
  probe_ = levels::makeFingerProbe(this);
  targetBox_ = levels::makeTargetBox(this);
}

void View3::buildAfterCorners() { levels::makeRubbingBar(this, rubbing_); }

void View3::AllTouchSet() {
  if (StepNo <= 2) {
    armBathroom();
  } else if (StepNo <= 8) {
    armRepair();
  } else {
    armWashing();
  }
}

void View3::stepTouchBegan(engine::Vec2 point) {
  switch (subScene_) {
    case 1:
      bathroomTouch(point);
      break;
    case 2:
      repairTouch(point);
      break;
    case 3:
      washingTouch(point);
      break;
    default:
      break;
  }
}

void View3::stepTouchMoved(engine::Vec2 point) {
  if (subScene_ == 2) repairMove(point);
  if (subScene_ == 3) washingMove(point);
}

void View3::stepTouchEnded(engine::Vec2 /*point*/) {
  if (subScene_ == 2) repairRelease();
  if (subScene_ == 3) washingRelease();
}

void View3::buildBathroom() {
  addBackground("KVT_010622_V3BG.png");
  tub_ = Gen.GetSprite(this, 1, "KVT_010622_V3Tub.png", {384, 344});
  Gen.GetSprite(tub_, 1, "KVT_010622_V3TubShd.png", Gen.GetCenter(tub_), -1);
  Gen.GetSprite(tub_, 1, "KVT_010622_V3TubWater.png", Gen.GetCenter(tub_));
  showerHead_ = Gen.GetSprite(this, 1, "KVT_010622_V3Shower.png", {606, 756});
  tap_ = Gen.GetSprite(this, 1, "KVT_010622_V3Nal1.png", {655, 509});
  puddle_ = Gen.GetSprite(this, 1, "KVT_010622_V3WaterDst.png", {388, 202});
  showerParticles_ = engine::ParticleSystem::create("KVT_010622_V3S3ShowerPar.plist");
  showerParticles_->setPosition(568, 715);
  addChild(showerParticles_);
  Gen.GetSprite(this, 1, "KVT_010622_V3CurtainPipe.png", {384, 512});
  curtain1_ = Gen.GetSprite(this, 1, "KVT_010622_V3Curtain1.png", {384, 512});
  curtain2_ = Gen.GetSprite(this, 1, "KVT_010622_V3Curtain2.png", {384, 512});
  standingChild_ = shell::child::create(this, shell::child::scene::kView3Front);
  walkingChild_ = shell::child::create(this, shell::child::scene::kView3Walk);

  walkingChild_->runAction(
      act::sequence(act::moveBy(2, {200, 0}), act::hide(), act::callFunc([this] {
                      engine::Audio::instance().stop(loopSound_);
                      standingChild_->setPosition(160, 81);
                      standingChild_->setVisible(true);
                    })));
}

void View3::onAudioResumed() {
  if (subScene_ != 1) return;
  showerSound_ = levels::playObjectSound("KVT_010622_CMNShowerSFX.mp3", true);
  loopSound_ = levels::playObjectSound("KVT_010622_CMNWalking.mp3", true);
}

void View3::armBathroom() {
  switch (StepNo) {
    case 0:
      levels::armTapBox(*this, targetBox_, kCurtainBox, 5, 20, 254);
      break;
    case 1:
      levels::placeTargetBox(targetBox_, kCurtainBox);
      tap_->setOpacity(254);
      tapHint(tap_->position());
      break;
    case 2:
      levels::placeTargetBox(targetBox_, kCurtainBox);
      tub_->setOpacity(254);
      tapHint(tub_->position());
      break;
    default:
      break;
  }
}

void View3::bathroomTouch(engine::Vec2 point) {
  if (armedAt(targetBox_, point, 254)) {
    accept(targetBox_);
    curtain1_->setTexture("KVT_010622_V3Curtain1A1.png");
    curtain2_->setTexture("KVT_010622_V3Curtain1A1.png");
    Gen.PlayCompPar(this, targetBox_->position(), true);
    StepNo = 1;
    scheduleAllTouchSet(0.2);
  } else if (armedAt(tap_, point, 254)) {
    accept(tap_);
    tap_->setTexture("KVT_010622_V3Nal2.png");
    engine::Audio::instance().stop(showerSound_);
    Gen.PlayCompPar(this, showerHead_->position(), true);
    showerParticles_->stopSystem();
    StepNo = 2;
    scheduleAllTouchSet(0.2);
  } else if (armedAt(tub_, point, 254)) {
    accept(tub_);
    moveToSubScene<View3>(2);
  }
}
