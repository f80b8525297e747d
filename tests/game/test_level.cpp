/*
 * Runs a small level of four steps through the shared level helpers: a tap, a drag, a rub with a
 * held tool and a rub with the bare finger. AllTouchSet arms whatever the current StepNo needs,
 * the touch handlers pass points to that step's helper, and a finished step leads to nextStep or,
 * after the last, levelEnd. The tool, target box, probe and bar are shared between steps, so each
 * step sets them up again before use. Three subclasses reuse the level with two corner buttons,
 * with a layer that cannot be allocated, and with a jump to a sub-scene.
 */
#include "tests/game/test_level.h"

#include <cstddef>
#include <new>

#include "engine/actions.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "shell/gen.h"

namespace {

// The rates of the test level's two rubs and its finger rub's re-arm.
constexpr levels::RubRate kOverlayRub{.bar = 0.8, .overlay = 2};
// Sets only the bar and amount rates: the finger rub writes its overlay step of -1 directly in
// buildContent.
constexpr levels::RubRate kAmountRub{.bar = 0.51, .amount = 0.005F};
constexpr double kFingerRubReArm = 0.1;

// Used by the plain level and by the unbuildable and moving-on classes, so a change here reaches
// all three. No nextFade means that Next changes scene without a transition.
constexpr levels::LevelVariant kVariant{
    .sceneName = "TestLevel",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 7,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
};

// The ball game's row: two corner buttons, no audio resumed, a level button
// that pauses all audio at once, Next through a fade.
constexpr levels::LevelVariant kTwoButtons{
    .sceneName = "TestLevelTwoButtons",
    .allCorners = false,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = false,
    .nextLevel = 11,
    .nextScene = "LoadingScreen",
    .nextFade = 0.5,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = true,
};

class TestLevelTwoButtons : public TestLevel {
 private:
  // The constructor is private and the layer is created inside LevelScene's makeScene, which
  // therefore needs access.
  friend class levels::LevelScene;
  TestLevelTwoButtons() : TestLevel(kTwoButtons) {}
};

// A level whose layer cannot be made, as when memory runs out.
class TestLevelUnbuildable : public TestLevel {
 public:
  // Because this form is noexcept, a null result makes the new expression yield null without
  // running the constructor. Declaring it also hides the global operator new for this class, so a
  // plain new of it would not compile.
  static void* operator new(size_t /*size*/, const std::nothrow_t& /*tag*/) noexcept {
    return nullptr;
  }
  // Never reached: nothing is ever allocated.
  static void operator delete(void* layer) noexcept { ::operator delete(layer); }
  // The language pairs this form with the nothrow new above and would call it if a constructor
  // threw.
  static void operator delete(void* layer, const std::nothrow_t& /*tag*/) noexcept {
    ::operator delete(layer);
  }

 private:
  friend class levels::LevelScene;
  TestLevelUnbuildable() : TestLevel(kVariant) {}
};

// The test level that moves on to its sub-scene 2, of the unbuildable
// class, at the first touch that misses its corner buttons.
class TestLevelMovingOn : public TestLevel {
 private:
  friend class levels::LevelScene;
  TestLevelMovingOn() : TestLevel(kVariant) {}
  bool touchBeforeCorners(engine::Vec2 /*point*/) override {
    // The lambda captures nothing, so it holds no pointer to this layer and can still be called
    // once the layer is gone.
    moveToSubScene(2, [] { return createUnbuildable(kVariant.sceneName); });
    return true;
  }
};

}  // namespace

engine::Scene* TestLevel::createScene() { return makeScene<TestLevel>(kVariant.sceneName); }

void TestLevel::registerScene() {
  auto& registry = engine::Registry::instance();
  registry.addScene(kVariant.sceneName, [] { return createScene(); });
  registry.addScene(kTwoButtons.sceneName,
                    [] { return makeScene<TestLevelTwoButtons>(kTwoButtons.sceneName); });
  // Registered under a literal because this class runs on kVariant, whose scene name already
  // belongs to the plain level.
  registry.addScene("TestLevelMovingOn",
                    [] { return makeScene<TestLevelMovingOn>("TestLevelMovingOn"); });
}

engine::Scene* TestLevel::createUnbuildable(const char* className) {
  return makeScene<TestLevelUnbuildable>(className);
}

TestLevel::TestLevel(const levels::LevelVariant& variant) : LevelScene(variant) {}
TestLevel::TestLevel() : TestLevel(kVariant) {}

void TestLevel::buildContent() {
  addBackground("TL_BG.png");
  tapNode_ = Gen.GetSprite(this, 1, "TL_Tap.png", {300, 500});
  dirt1_ = Gen.GetSprite(this, 1, "TL_Dirt1.png", {400, 700});
  dirt2_ = Gen.GetSprite(this, 1, "TL_Dirt2.png", {600, 700});
  tool_.rest = Gen.GetSprite(this, 1, "TL_Tool.png", {650, 300});
  tool_.copy = levels::makeInHandCopy(this, "TL_ToolHand.png");
  targetBox_ = levels::makeTargetBox(this);
  probe_ = levels::makeFingerProbe(this);
  levels::makeRubbingBar(this, rubbing_);
  // The row copies the targetBox_ pointer and keeps the addresses of tool_ and rubbing_, so the
  // box must be made before this line, and the row is valid only as long as this level.
  drags_ = {{{.step = 1,
              .tool = &tool_,
              .target = targetBox_,
              .at = {200, 300},
              .dropped = [this] { toolHome(2); },
              .rubbing = &rubbing_}}};
  // Progress is read from the overlay itself: the amount step is 0, dirt1_ changes by -2 a step,
  // and with rising false the threshold is met on the way down. nextIsRub is true because the
  // finger rub follows.
  toolRub_ = {.sound = "TL_Rub.mp3",
              .barStep = kOverlayRub.bar,
              .overlays = {{dirt1_, -kOverlayRub.overlay, 0}},
              .amountStep = 0,
              .threshold = levels::kOverlayCleared,
              .rising = false,
              .barUpDelay = 0.2,
              .exitSound = false,
              .nextIsRub = true};
  // Here the counted amount decides and climbs to its threshold at 0.005 a step, so 100 steps add
  // 0.5. The fading of dirt2_ by 1 a step goes along with it, and no rub comes after.
  fingerRub_ = {.sound = "TL_Rub.mp3",
                .barStep = kAmountRub.bar,
                .overlays = {{dirt2_, -1, 0}},
                .amountStep = kAmountRub.amount,
                .threshold = levels::kAmountRubbed,
                .rising = true,
                .barUpDelay = 0.2,
                .exitSound = true,
                .nextIsRub = false};
}

void TestLevel::AllTouchSet() {
  switch (StepNo) {
    case 0:
      // The opacity doubles as the mark that the node is armed: stepTouchBegan takes a tap only at
      // 254, so both places must keep the same number.
      tapNode_->setOpacity(254);
      tapHint(tapNode_->position());
      break;
    case 1:
      levels::armDragStep(*this, drags_, StepNo);
      break;
    case 2:
      levels::barDown(rubbing_, true);
      // Puts the shared target box on the first stain and arms the tool with 252, the value that
      // pickUp is given in stepTouchBegan.
      levels::armDrag(*this, tool_, 252, targetBox_, dirt1_->position());
      break;
    case 3:
      levels::barDown(rubbing_, true);
      // The box still lies on dirt1_ from the step before and must move, or the finger would be
      // measured against the wrong stain.
      levels::placeTargetBox(targetBox_, dirt2_->position());
      // There is no tool to pick up in this step. This flag is what stepTouchMoved hands to rub
      // where the tool step hands over tool_.dragging.
      rubbing_.finger = true;
      levels::rubHint(*this, dirt2_->position());
      break;
    default:
      break;
  }
}

// Step 3 has no case because the finger rub needs no pick-up: it is armed by AllTouchSet and
// begins with the first move.
void TestLevel::stepTouchBegan(engine::Vec2 point) {
  switch (StepNo) {
    case 0:
      if (armedAt(tapNode_, point, 254)) {
        accept(tapNode_);
        nextStep(1, 0.5);
      }
      break;
    case 1:
      levels::dragStepBegan(*this, drags_, StepNo, point);
      break;
    case 2:
      levels::pickUp(*this, tool_, point, 252);
      break;
    default:
      break;
  }
}

// The step change is handed to goHome as a callback and not made here. next is captured by value
// because the callback outlives this call.
void TestLevel::toolHome(int next) {
  tool_.copy->runAction(levels::goHome(tool_, [this, next] { nextStep(next, 0.5); }));
}

void TestLevel::stepTouchMoved(engine::Vec2 point) {
  switch (StepNo) {
    case 1:
      levels::dragStepMoved(*this, drags_, StepNo, point);
      break;
    case 2:
      // The order matters: follow updates the probe for this point, and only when it returns true
      // does rub test that probe against the target box.
      if (levels::follow(*this, tool_, point, probe_) &&
          levels::rub(*this, rubbing_, toolRub_, tool_.dragging, probe_, targetBox_) ==
              levels::Rubbed::Done) {
        toolHome(3);
      }
      break;
    case 3:
      if (levels::fingerFollow(*this, rubbing_, point, probe_) &&
          levels::rub(*this, rubbing_, fingerRub_, rubbing_.finger, probe_, targetBox_) ==
              levels::Rubbed::Done) {
        // Takes the probe off the stain before the level ends, since no later step will move it.
        probe_->setPosition(levels::kParked);
        levelEnd();
      }
      break;
    default:
      break;
  }
}

void TestLevel::stepTouchEnded(engine::Vec2 /*point*/) {
  // Runs whatever the step is. The drag rows get the lifted touch first, and only one they do not
  // take counts as a possible broken-off finger rub, which is armed again after kFingerRubReArm.
  if (!levels::dragStepEnded(*this, drags_)) {
    levels::missedFingerRub(*this, rubbing_, probe_, kFingerRubReArm);
  }
}
