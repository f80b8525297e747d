/*
 * Plays two taps and then a scripted arrival. The first tap opens the school door and moves on to
 * step 1; the second opens the gate and passes the walk into school to the drop-off as its
 * callback. The step number ties arming to judging, since both switch on it and use the same value
 * for the same step. No step follows the second tap; the end of the walk closes the level.
 */
#include "levels/school/view8.h"

#include "engine/actions.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "levels/level_tools.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;
namespace school = levels::school;

namespace {

constexpr levels::LevelVariant kVariant{
    .sceneName = "View8",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 9,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
};

constexpr engine::Vec2 kGateAt{384, 603};

}  // namespace

engine::Scene* View8::createScene() { return makeScene<View8>(kVariant.sceneName); }

View8* View8::create() { return makeLayer<View8>(); }

View8::View8() : LevelScene(kVariant) {}

void View8::buildContent() {
  addBackground("KVT_010622_V8BG.png");
  schoolDoor_ = Gen.GetSprite(this, 1, "KVT_010622_V8Door1.png", {384, 792});
  Gen.GetSprite(this, 1, "KVT_010622_V8GatePillar.png", kGateAt);
  gate_ = Gen.GetSprite(this, 1, "KVT_010622_V8Gate1.png", kGateAt);
  // setPosition replaces the gate's place passed to GetSprite, so the two pots stand at x 720 and
  // x 55.
  Gen.GetSprite(this, 1, "KVT_010622_V8Pot.png", kGateAt)->setPosition({720, 538});
  Gen.GetSprite(this, 1, "KVT_010622_V8Pot.png", kGateAt)->setPosition({55, 538});
  backViewChild_ = shell::child::create(this, shell::child::scene::kView8Back);
  bus_ = school::makeBusSet(this, {1219, 153}, true);
  targetBox_ = levels::makeTargetBox(this);
}

void View8::AllTouchSet() {
  switch (StepNo) {
    case 0:
      levels::armTapBox(*this, targetBox_, {389, 765}, 4, 6, 254);
      break;
    case 1:
      // Step 1 uses 252 where step 0 uses 254; each must match the value its case in
      // stepTouchBegan tests.
      levels::armTapBox(*this, targetBox_, {383, 502}, 6, 8, 252);
      break;
    default:
      break;
  }
}

void View8::stepTouchBegan(engine::Vec2 point) {
  switch (StepNo) {
    case 0:
      if (!armedAt(targetBox_, point, 254)) return;
      accept(targetBox_);
      schoolDoor_->setTexture("KVT_010622_V8Door2.png");
      Gen.PlayCompPar(this, targetBox_->position(), true);
      nextStep(1, 0.5);
      break;
    case 1:
      if (!armedAt(targetBox_, point, 252)) return;
      accept(targetBox_);
      gate_->setTexture("KVT_010622_V8Gate2.png");
      Gen.PlayCompPar(this, targetBox_->position(), true);
      school::dropOff(bus_, backViewChild_, [this] { walkIn(); });
      break;
    default:
      break;
  }
}

void View8::walkIn() {
  backViewChild_->setAnimation(1, "Walk", true);
  walkingSound_ = school::startWalkingSound();
  // The walk rises 600 in six seconds, 400 in the first half and 200 in the second, while the
  // scale drops to 0.25 and then 0.11, so the child slows down as it shrinks into the distance. It
  // is hidden before the door picture changes back and the idle animation starts.
  backViewChild_->runAction(
      act::sequence(act::spawn(act::moveBy(3, {0, 400}), act::scaleTo(3, 0.25F)),
                    act::spawn(act::moveBy(3, {0, 200}), act::scaleTo(3, 0.11F)),
                    act::callFunc([this] { school::stopWalkingSound(walkingSound_); }), act::hide(),
                    act::callFunc([this] {
                      schoolDoor_->setTexture("KVT_010622_V8Door1.png");
                      backViewChild_->setAnimation(1, "Idle", true);
                      levelEnd(background(), nextButton());
                    })));
}
