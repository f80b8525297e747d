/*
 * Runs a level with one tap and then a scripted chain of actions. The tap starts the child's walk,
 * the end of that walk calls in the bus, and the bus's own sequence starts the boarding and ends
 * the level. During the boarding, child and bus run separate sequences side by side, so their
 * durations have to fit each other. Both walks share one sound handle; the first sound is stopped
 * before the second starts.
 */
#include "levels/school/view7.h"

#include "engine/actions.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "levels/level_tools.h"
#include "shell/child.h"

namespace act = engine::act;
namespace school = levels::school;

namespace {

constexpr levels::LevelVariant kVariant{
    .sceneName = "View7",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 8,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
};

}  // namespace

engine::Scene* View7::createScene() { return makeScene<View7>(kVariant.sceneName); }

View7* View7::create() { return makeLayer<View7>(); }

View7::View7() : LevelScene(kVariant) {}

void View7::buildContent() {
  addBackground("KVT_010622_V7BG.png");
  street_ = school::makeStreetSet(this, background()->position());
  walkingChild_ = shell::child::create(this, shell::child::scene::kView7Stop);
  bus_ = school::makeBusSet(this, {1233, 220}, false);
  targetBox_ = levels::makeTargetBox(this);
}

void View7::AllTouchSet() {
  switch (StepNo) {
    case 0:
      // The 254 must equal the value that stepTouchBegan hands to armedAt.
      levels::armTapBox(*this, targetBox_, {382, 579}, 3, 6, 254);
      break;
    default:
      break;
  }
}

void View7::stepTouchBegan(engine::Vec2 point) {
  // The level's only step: the lock stays set once it is taken.
  if (StepNo != 0 || !armedAt(targetBox_, point, 254)) return;
  accept(targetBox_);
  walkOut();
}

void View7::walkOut() {
  school::openHouseDoor(street_);
  walkingChild_->setVisible(true);
  walkingChild_->setAnimation(1, "Walk_bag", true);
  walkingSound_ = school::startWalkingSound();
  // Move and shrink share the same two seconds, so the child reaches {388, 346} at its final size.
  // The door closes there, and the bus is called 0.2 seconds later.
  walkingChild_->runAction(act::sequence(
      act::spawn(act::moveTo(2, {388, 346}), act::scaleTo(2, 0.2F)), act::callFunc([this] {
        school::stopWalkingSound(walkingSound_);
        walkingChild_->setAnimation(1, "Idle_eb_bag", true);
        school::closeHouseDoor(street_);
      }),
      act::delay(0.2), act::callFunc([this] { busArrives(); })));
}

void View7::busArrives() {
  school::startDriving(bus_);
  // boardBus only starts the child's actions and returns, so the 2.5-second stop must outlast
  // them: 2 seconds of walking and two waits of 0.2 make 2.4. If the boarding gets longer, this
  // delay has to grow with it. From x 1233 the bus halts at 433 and leaves for -567.
  bus_.bus->runAction(act::sequence(act::moveBy(2, {-800, 0}),
                                    act::callFunc([this] { boardBus(); }), act::delay(2.5),
                                    act::callFunc([this] { school::startDriving(bus_); }),
                                    act::moveBy(2, {-1000, 0}), act::callFunc([this] {
                                      school::stopBusSound(bus_);
                                      levelEnd(background(), nextButton());
                                    })));
}

void View7::boardBus() {
  walkingSound_ = school::startWalkingSound();
  walkingChild_->setAnimation(1, "Walk_bag", true);
  school::stopDriving(bus_);
  walkingChild_->runAction(act::sequence(act::moveTo(2, {384, 136}), act::callFunc([this] {
                                           walkingChild_->setAnimation(1, "Idle_eb_bag", true);
                                           school::stopWalkingSound(walkingSound_);
                                           school::openBusDoor(bus_);
                                         }),
                                         act::delay(0.2), act::callFunc([this] {
                                           // The street figure is swapped for the one in the bus
                                           // set while the door is open; the door closes 0.2
                                           // seconds later.
                                           walkingChild_->setVisible(false);
                                           bus_.inBusChild->setVisible(true);
                                         }),
                                         act::delay(0.2),
                                         act::callFunc([this] { school::closeBusDoor(bus_); })));
}
