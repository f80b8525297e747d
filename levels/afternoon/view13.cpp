/*
 * Plays a scripted ride home from the moment the scene is built. The street, the child and the bus
 * are made first, since dropOff needs the last two; it gets walkHome as its callback, and the
 * action sequence there runs through to the level end.
 */
#include "levels/afternoon/view13.h"

#include "engine/actions.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"

namespace act = engine::act;
namespace school = levels::school;

namespace {

constexpr levels::LevelVariant kVariant{
    .sceneName = "View13",
    .allCorners = true,
    .hints = false,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = false,
    .nextLevel = 11,
    .nextScene = "LoadingScreen",
    .nextFade = 0.0,
    .lockGuardsSteps = true,
};

}  // namespace

engine::Scene* View13::createScene() { return makeScene<View13>(kVariant.sceneName); }

View13* View13::create() { return makeLayer<View13>(); }

View13::View13() : LevelScene(kVariant) {}

// The arrival runs from creation on; with no step of its own the scene
// answers only its corner buttons.
void View13::buildContent() {
  addBackground("KVT_010622_V7BG.png");
  street_ = school::makeStreetSet(this, background()->position());
  backViewChild_ = shell::child::create(this, shell::child::scene::kView13Back);
  bus_ = school::makeBusSet(this, {1233, 220}, true);
  school::dropOff(bus_, backViewChild_, [this] { walkHome(); });
}

// Takes 3.2 seconds: a 3-second walk that shrinks the child to 0.11 as if into the distance, then
// 0.2 with the door open. The sound's handle is a member because a later callback has to stop it.
void View13::walkHome() {
  walkingSound_ = school::startWalkingSound();
  backViewChild_->setAnimation(1, "Walk", true);
  backViewChild_->runAction(act::sequence(
      act::spawn(act::moveTo(3, {384, 520}), act::scaleTo(3, 0.11F)), act::callFunc([this] {
        backViewChild_->setAnimation(1, "Idle", true);
        school::openHouseDoor(street_);
      }),
      act::delay(0.2), act::callFunc([this] {
        school::stopWalkingSound(walkingSound_);
        backViewChild_->setVisible(false);
        school::closeHouseDoor(street_);
        levelEnd(background(), nextButton());
      })));
}
