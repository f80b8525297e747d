/*
 * Builds the basin scene of level 2 and runs its two taps. AllTouchSet arms one node per step with
 * the code 254, stepTouchBegan looks for that code under the finger, and accept lowers it so that
 * a tap counts once. The first tap starts a walk whose last callback moves on to step 1; the
 * second hands over to sub-scene 2.
 */
#include "levels/home/washroom.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/particle_system.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

// The tall area at the right that the first tap finds.
constexpr engine::Vec2 kDoorArea{689, 704};
// The walk ends in line with the basin at x 384, with the child's origin 168 below the layer's.
constexpr engine::Vec2 kAtBasin{384, -168};

}  // namespace

Washroom::Washroom() : View2(levels::subSceneRow(kLevel, 0, 0.5, true)) {}

void Washroom::buildSubScene() {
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

void Washroom::AllTouchSet() {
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

void Washroom::stepTouchBegan(engine::Vec2 point) {
  if (armedAt(targetBox_, point, 254)) {
    accept(targetBox_);
    background()->setTexture("KVT_010622_V2BG2.png");
    child_->setVisible(true);
    // The move and the scale run together for 3 s, so the walk ends 3.3 s after the tap and the
    // basin is armed 0.1 s later, at 3.4 s.
    child_->runAction(act::sequence(
        act::delay(0.3), act::callFunc([this] {
          walkSound_ = levels::playObjectSound("KVT_010622_CMNWalking.mp3", true);
          child_->setAnimation(1, "Walk", true);
        }),
        act::spawn(act::moveTo(3, kAtBasin), act::scaleTo(3, 0.9F)), act::callFunc([this] {
          // The walking sound loops, so it has to be stopped by the id kept from its start.
          engine::Audio::instance().stop(walkSound_);
          child_->setAnimation(1, "Idle_eb", true);
          nextStep(1, 0.1);
        })));
  } else if (armedAt(basin_, point, 254)) {
    accept(basin_);
    moveToSubScene(2, &View2::createScene);
  }
}
