/*
 * Plays the waking-up scene as a timed opening followed by two taps. `buildContent` lays out the
 * room and starts the watch hands; when they stop, `alarm` swaps the ticking for the ringing, and
 * `endOpening` clears the watch away and hands over to step 0. From there `AllTouchSet` arms the
 * sprite of the current step with opacity 254, and `stepTouchBegan` accepts a tap on it and moves
 * on. `clockSound_` holds whichever loop is playing, so one loop is stopped before the next takes
 * the field.
 */
#include "levels/home/view1.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr levels::LevelVariant kVariant{
    .sceneName = "View1",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = std::nullopt,  // at the end of the opening
    .resumeAudio = true,
    .nextLevel = 2,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
};

}  // namespace

engine::Scene* View1::createScene() { return makeScene<View1>(kVariant.sceneName); }

View1* View1::create() { return makeLayer<View1>(); }

View1::View1() : LevelScene(kVariant) {}

void View1::buildContent() {
  addBackground("KVT_010622_V1BG.png");
  Gen.GetSprite(this, 1, "KVT_010622_V1WindowPipe.png", {468, 793});
  curtain1_ = Gen.GetSprite(this, 1, "KVT_010622_V1WindowCloth1.png", {468, 793});
  curtain2_ = Gen.GetSprite(this, 1, "KVT_010622_V1WindowCloth2.png", {468, 793});
  sleepingChild_ = shell::child::create(this, shell::child::scene::kView1Bed);
  Gen.GetSprite(this, 1, "KVT_010622_V1Blanket.png", {597, 135});
  shoes_ = Gen.GetSprite(this, 1, "KVT_010622_V1Shoes.png", {158, 77});
  standingChild_ = shell::child::create(this, shell::child::scene::kView1Standing);
  backdrop_ = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512});
  watch_ = Gen.GetSprite(this, 2, "KVT_010622_V1Watch.png", {384, 512});
  auto* hand1 = Gen.GetSprite(watch_, 1, "KVT_010622_V1WatchArrw1.png", {81, 79});
  hand1->setRotation(30);
  hand1->setAnchorPoint({0.1F, 0.5F});
  auto* hand2 = Gen.GetSprite(watch_, 1, "KVT_010622_V1WatchArrw2.png", {81, 79});
  hand2->setAnchorPoint({0.5F, 0.1F});
  Gen.GetSprite(watch_, 1.2F, "KVT_010622_V1WatchRound.png", {81, 79});

  // Both hands run for 4 s: `hand1` goes from 30 to 90 degrees while `hand2` makes two full turns
  // of 2 s. The alarm hangs on `hand2`'s sequence, so changing its turns moves the start of the
  // ringing.
  hand1->runAction(act::rotateBy(4, 60));
  hand2->runAction(
      act::sequence(act::repeat(act::rotateBy(2, 360), 2), act::callFunc([this] { alarm(); })));
}

void View1::onAudioResumed() {
  clockSound_ = levels::playObjectSound("KVT_010622_CMNClockSFX.mp3", true);
}

void View1::alarm() {
  engine::Audio::instance().stop(clockSound_);
  clockSound_ = levels::playObjectSound("KVT_010622_CMNAlarmSFX.mp3", true);
  auto* wobble = act::repeat(act::sequence(act::rotateTo(0.05, 10), act::rotateTo(0.05, 0),
                                           act::rotateTo(0.05, -10), act::rotateTo(0.05, 0)),
                             3);
  // One wobble takes 4 x 0.05 = 0.2 s and three take 0.6 s, which outlasts the 0.4 s hop. A shake
  // is therefore 0.6 s long, and four of them ring for 2.4 s.
  auto* shake = act::spawn(wobble, act::jumpBy(0.4, {0, 0}, 50, 1));
  watch_->runAction(act::sequence(act::repeat(shake, 4), act::callFunc([this] { endOpening(); })));
}

void View1::endOpening() {
  engine::Audio::instance().stop(clockSound_);
  backdrop_->runAction(act::fadeOut(0.5));
  watch_->runAction(act::easeBackIn(act::scaleTo(0.5, 0)));
  // Slightly longer than the 0.5 s fade and shrink, so the curtain is armed once the watch has
  // gone.
  nextStep(0, 0.51);
}

void View1::AllTouchSet() {
  switch (StepNo) {
    case 0:
      curtain1_->setOpacity(254);
      tapHint(curtain1_->position());
      break;
    case 1:
      sleepingChild_->setOpacity(254);
      tapHint(sleepingChild_->position() + engine::Vec2{0, 300});
      break;
    default:
      break;
  }
}

void View1::stepTouchBegan(engine::Vec2 point) {
  if (StepNo == 0 && armedAt(curtain1_, point, 254)) {
    accept(curtain1_);
    curtain1_->setTexture("KVT_010622_V1WindowCloth11.png");
    curtain2_->setTexture("KVT_010622_V1WindowCloth21.png");
    sleepingChild_->setAnimation(1, "yawn", false);
    sleepingChild_->addAnimation(1, "Idle_eb", true, 0);
    Gen.PlayCompPar(this, {472, 790}, true);
    levels::playObjectSound("KVT_010622_NYawnSFX.mp3");
    // The wait is read from the skeleton's own clip, so the child cannot be tapped out of bed
    // before the yawn is over, even if the animation changes length.
    runAction(act::sequence(act::delay(levels::lengthOf(sleepingChild_, "yawn")),
                            act::callFunc([this] { nextStep(1, 0.11); })));
  } else if (StepNo == 1 && armedAt(sleepingChild_, point, 254)) {
    accept(sleepingChild_);
    sleepingChild_->setVisible(false);
    standingChild_->setVisible(true);
    shoes_->setVisible(false);
    levelEnd(background(), nextButton());
  }
}
