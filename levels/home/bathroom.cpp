/*
 * Shows a child walking into a bathroom and then takes three taps in a fixed order: curtains, tap,
 * tub. AllTouchSet marks one node with opacity 254 for each step, and stepTouchBegan tells the
 * steps apart by which node carries the mark. Two looping sounds start when the audio resumes, and
 * each is ended elsewhere through its stored id.
 */
#include "levels/home/bathroom.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/particle_system.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr engine::Vec2 kCurtainBox{384, 591};

}  // namespace

Bathroom::Bathroom() : View3(levels::subSceneRow(kLevel, 0, 2.1, true)) {}

void Bathroom::buildSubScene() {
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

  // Two skeletons play one child: the walking one moves 200 to the right in 2 seconds and hides,
  // then the standing one appears. The callback reads walkSound_ only when it runs, so it gets the
  // id that onAudioResumed stored after this line was built.
  walkingChild_->runAction(
      act::sequence(act::moveBy(2, {200, 0}), act::hide(), act::callFunc([this] {
                      engine::Audio::instance().stop(walkSound_);
                      standingChild_->setPosition(160, 81);
                      standingChild_->setVisible(true);
                    })));
}

// Both sounds loop. The walk ends with the walking action above, the shower when the player closes
// the tap, so neither id may be lost.
void Bathroom::onAudioResumed() {
  showerSound_ = levels::playObjectSound("KVT_010622_CMNShowerSFX.mp3", true);
  walkSound_ = levels::playObjectSound("KVT_010622_CMNWalking.mp3", true);
}

void Bathroom::AllTouchSet() {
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

// accept comes first in each branch, before the pictures change and the next step is requested.
void Bathroom::stepTouchBegan(engine::Vec2 point) {
  if (armedAt(targetBox_, point, 254)) {
    accept(targetBox_);
    curtain1_->setTexture("KVT_010622_V3Curtain1A1.png");
    curtain2_->setTexture("KVT_010622_V3Curtain1A1.png");
    Gen.PlayCompPar(this, targetBox_->position(), true);
    nextStep(1, 0.2);
  } else if (armedAt(tap_, point, 254)) {
    accept(tap_);
    tap_->setTexture("KVT_010622_V3Nal2.png");
    engine::Audio::instance().stop(showerSound_);
    Gen.PlayCompPar(this, showerHead_->position(), true);
    showerParticles_->stopSystem();
    nextStep(2, 0.2);
  } else if (armedAt(tub_, point, 254)) {
    accept(tub_);
    moveToSubScene(2, &Bathroom::createScene);
  }
}
