/*
 * Sets up one draggable child with two possible targets and plays the accident that belongs to the
 * one it reaches. Both drag rows share the child, the probe and step 0; they differ in their
 * target box and in the method run on the drop. That method swaps the standing child for a
 * skeleton built in advance, plays its animations and leaves when their summed lengths have
 * passed. Two globals carry the outcome into the next scene, so both are written before the scene
 * changes: `RSCENE_NO` on the drop, `SurgeryNO` at the end.
 */
#include "levels/afternoon/view10.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"
#include "shell/globals.h"

namespace act = engine::act;

namespace {

// The Next button never shows: the hospital follows the drop by itself.
constexpr levels::LevelVariant kVariant{
    .sceneName = "View10",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 0,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = false,
};

constexpr engine::Vec2 kChildHome{103, 108};
// The child is dragged itself; its glide home also takes 0.5 s.
constexpr engine::Vec2 kChildProbe{0, 200};
constexpr double kChildReArm = 0.5;
// Serves as the target box's place, the end of the hint and the spot of the reward, so moving it
// moves all three.
constexpr engine::Vec2 kSlideTop{237, 569};
constexpr engine::Vec2 kTrampolineTop{595, 575};
constexpr float kTargetScale = 5;
// The hint starts above the child, where the probe finds the targets.
constexpr engine::Vec2 kHintLift{0, 200};
constexpr double kBeforeAnimation = 0.2;
constexpr double kAfterAnimation = 0.3;
// The jump sound ends this long before "Jump_2" does.
constexpr double kJumpSoundEarly = 0.7;

}  // namespace

engine::Scene* View10::createScene() { return makeScene<View10>(kVariant.sceneName); }

View10* View10::create() { return makeLayer<View10>(); }

View10::View10() : LevelScene(kVariant) {}

void View10::buildContent() {
  namespace child = shell::child::scene;
  addBackground("KVT_010622_V10BG.png");
  slide_ = Gen.GetSprite(this, 1, "KVT_010622_V10SlideF.png", {200, 503});
  slideShadow_ = Gen.GetSprite(slide_, 1, "KVT_010622_V10SlideShd.png", Gen.GetCenter(slide_), -1);
  slidingChild_ = shell::child::create(this, child::kView10Slide);
  jumpingChild_ = shell::child::create(this, child::kView10Jump);
  trampoline_ = Gen.GetSprite(this, 1, "KVT_010622_V10Jumping.png", {584, 485});
  child_.rest = shell::child::create(this, child::kView10Standing);
  child_.home = kChildHome;
  probe_ = levels::makeFingerProbe(this);
  slideTarget_ = levels::makeTargetBox(this);
  levels::placeTargetBox(slideTarget_, kSlideTop, kTargetScale, kTargetScale);
  trampolineTarget_ = levels::makeTargetBox(this);
  levels::placeTargetBox(trampolineTarget_, kTrampolineTop, kTargetScale, kTargetScale);
  // Builds the row for one target; `ride` is the method its drop starts. The probe is held 200
  // above the child, so it is that raised point, not the child's own position, that has to reach
  // the box.
  const auto onto = [this](engine::Sprite* target, void (View10::*ride)()) {
    return levels::DragStep{.step = 0,
                            .tool = &child_,
                            .target = target,
                            .probe = probe_,
                            .probeOffset = kChildProbe,
                            .dropped =
                                [this, ride] {
                                  // `View11::createScene` reads this to choose the ambulance ride.
                                  // A 2 left from an earlier run would select a treatment straight
                                  // away.
                                  RSCENE_NO = 1;
                                  (this->*ride)();
                                },
                            .rearm = kChildReArm};
  };
  drags_ = {onto(slideTarget_, &View10::slideDown), onto(trampolineTarget_, &View10::jump)};
}

// The hint leads to the slide, although the trampoline accepts the child in the same step. Its
// start is lifted like the probe: a child standing at {103, 108} gives a hint from {103, 308}.
void View10::AllTouchSet() {
  if (StepNo != 0) return;
  child_.rest->setOpacity(254);
  dragHint(child_.rest->position() + kHintLift, kSlideTop);
}

void View10::stepTouchBegan(engine::Vec2 point) {
  levels::dragStepBegan(*this, drags_, StepNo, point);
}

void View10::stepTouchMoved(engine::Vec2 point) {
  levels::dragStepMoved(*this, drags_, StepNo, point);
}

void View10::stepTouchEnded(engine::Vec2 /*point*/) { levels::dragStepEnded(*this, drags_); }

void View10::slideDown() {
  slidingChild_->setVisible(true);
  child_.rest->setVisible(false);
  Gen.PlayCompPar(this, kSlideTop, true);
  // One pass of each animation plus 0.3 s. With lengths of 1 s and 2 s the sum is 3.3 s, and the
  // scene change comes 0.2 s later still, 3.5 s after the drop, because the wait before the
  // animation is a separate delay.
  const double sliding = levels::span(levels::lengthOf(slidingChild_, "Slide_1") +
                                      levels::lengthOf(slidingChild_, "Slide_2") + kAfterAnimation);
  slidingChild_->runAction(act::sequence(act::delay(kBeforeAnimation), act::callFunc([this] {
                                           slidingChild_->setAnimation(1, "Slide_1", false);
                                           // Queued behind "Slide_1" and looping, so the child
                                           // keeps moving until the scene has changed.
                                           slidingChild_->addAnimation(1, "Slide_2", true);
                                         }),
                                         act::delay(sliding),
                                         act::callFunc([this] { toHospital(1); })));
}

// Works like `slideDown`, but also hides the still trampoline, where the slide stays in view. The
// wait covers all three jump animations once, plus 0.3 s.
void View10::jump() {
  jumpingChild_->setVisible(true);
  trampoline_->setVisible(false);
  child_.rest->setVisible(false);
  Gen.PlayCompPar(this, kTrampolineTop, true);
  const double jumping = levels::span(levels::lengthOf(jumpingChild_, "Jump_1") +
                                      levels::lengthOf(jumpingChild_, "Jump_2") +
                                      levels::lengthOf(jumpingChild_, "Jump_3") + kAfterAnimation);
  jumpingChild_->runAction(
      act::sequence(act::delay(kBeforeAnimation), act::callFunc([this] { startJumping(); }),
                    act::delay(jumping), act::callFunc([this] { toHospital(2); })));
}

void View10::startJumping() {
  jumpingChild_->setAnimation(1, "Jump_1", false);
  jumpingChild_->addAnimation(1, "Jump_2", false);
  // The sound loops, so it has to be stopped by its id; the timer below does that.
  jumpSound_ = levels::playObjectSound("KVT_010622_CMNJumpSFX.mp3", true);
  const double untilQuiet =
      levels::span(levels::lengthOf(jumpingChild_, "Jump_1") +
                   levels::lengthOf(jumpingChild_, "Jump_2") - kJumpSoundEarly);
  // Timed from the start of "Jump_1": with lengths of 1 s and 2 s the sound stops at 1 + 2 - 0.7 =
  // 2.3 s. It runs on the background, apart from the child's own sequence, which is waiting to
  // leave the scene.
  background()->runAction(act::sequence(act::delay(untilQuiet), act::callFunc([this] {
                                          engine::Audio::instance().stop(jumpSound_);
                                        })));
  jumpingChild_->addAnimation(1, "Jump_3", true);
}

// The slide passes 1, which leads to the arm treatment, and the trampoline 2, which leads to the
// leg; `View11::createScene` reads the number once `RSCENE_NO` is 2.
void View10::toHospital(int surgery) {
  SurgeryNO = surgery;
  moveToScene("View11");
}
