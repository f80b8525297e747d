/*
 * Plays the tooth-brushing part of the level as a chain of steps, 13 to 16, each opened by
 * nextStep from the handler that ends the one before. AllTouchSet arms the current step, and the
 * three touch handlers then offer the touch to the drag-step table first or to the brush, which is
 * handled apart because it rubs instead of being dropped. Finished gestures lead into
 * pasteOnBrush, brushed and rinse, whose action sequences end in the next step or in levelEnd. The
 * rubbing state is shared between them: its amount drives the foam on the child's teeth.
 */
#include "levels/home/tooth_brushing.h"

#include "engine/actions.h"
#include "engine/progress_timer.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

// At 0.005 a step, 200 steps add up to a foam amount of 1, while the bar's 0.51 adds up to 102
// over the same 200.
constexpr levels::RubRate kBrushRub{.bar = 0.51, .amount = 0.005F};
constexpr engine::Vec2 kToothbrushProbe{84, 0};

constexpr engine::Vec2 kBrushRest{257, 425};
constexpr engine::Vec2 kPasteRest{510, 421};
constexpr engine::Vec2 kGlassRest{56, 219};
constexpr engine::Vec2 kPasteSpot{334, 430};
constexpr engine::Vec2 kMouth{384, 573};
// Where brush and paste go back into the stand.
constexpr engine::Vec2 kStand{722, 154};
constexpr engine::Vec2 kBristles{185, 28};

constexpr const char* kBrush = "KVT_010622_V2S3Brush.png";
constexpr const char* kPaste = "KVT_010622_V2S3TPaste1.png";
constexpr const char* kFoam = "C_bubble";

// The glass comes in from the left edge once the teeth are clean.
constexpr levels::Slide kGlassSlide{.distance = 500, .side = levels::Side::Left};

// A skeleton without the foam slot is left alone. Alpha is a fraction from 0 to 1, unlike the
// sprites' opacity, which runs to 255.
void setFoam(engine::SkeletonNode* child, float alpha) {
  if (auto* slot = child->findSlot(kFoam)) slot->color.a = alpha;
}

}  // namespace

// The 13 has to agree with the first case in AllTouchSet.
ToothBrushing::ToothBrushing() : View2(levels::subSceneRow(kLevel, 13, 0.2, true)) {}

void ToothBrushing::buildSubScene() {
  addBackground("KVT_010622_V2BG1.png");
  child_ = shell::child::create(this, shell::child::scene::kView2Brushing);
  auto* brush = Gen.GetSprite(this, 1, kBrush, kBrushRest);
  brush->setVisible(false);
  // The brush is picked up through this separate box, not through its own picture.
  auto* brushArea = levels::makeTapBox(this, kBrushRest, 5, 2);
  handBrush_ = {.rest = brush, .pickArea = brushArea, .home = kBrushRest};
  // Paste and fill are children of the brush, so kBristles is in the brush's own coordinates and
  // both travel with it. They share picture and spot, which lets pasteOnBrush swap one for the
  // other unseen.
  brushPaste_ = Gen.GetSprite(brush, 1, "KVT_010622_V2S3BPaste.png", kBristles);
  brushPaste_->setVisible(false);
  brushPasteFill_ = Gen.GetHorizontalProgress(brush, 1, "KVT_010622_V2S3BPaste.png", kBristles);
  auto* paste = Gen.GetSprite(this, 1, kPaste, kPasteRest);
  paste->setVisible(false);
  handPaste_ = {.rest = paste, .home = kPasteRest};
  Gen.GetSprite(this, 1, "KVT_010622_V2Tabel.png", {384, 512});
  basin_ = Gen.GetSprite(this, 1, "KVT_010622_V2WashBasing.png", {384, 172});
  rinsingChild_ = shell::child::create(this, shell::child::scene::kView2BrushWater);
  Gen.GetSprite(this, 1, "KVT_010622_V2WashBasing2.png", {384, 172});
  tap_ = Gen.GetSprite(this, 1, "KVT_010622_V2BasingNal2.png", {203, 221});
  // Starts at x -444 because kGlassSlide moves it 500 to the right: -444 + 500 = 56, the x of
  // kGlassRest.
  glass_ = {.rest = Gen.GetSprite(this, 1, "KVT_010622_V2S3Glass.png", {-444, 219}),
            .home = kGlassRest};
  brushStand_ = Gen.GetSprite(this, 1, "KVT_010622_V2BrushStand.png", {720, 194});
  standBrush_ = Gen.GetSprite(this, 1, "KVT_010622_V2Brush.png", {720, 194});
  standPaste_ = Gen.GetSprite(this, 1, "KVT_010622_V2ToothPaste.png", {720, 194});
}

// Needs buildSubScene to have run, since handPaste_.rest is read here and captured by value.
void ToothBrushing::buildDragSteps() {
  auto* paste = static_cast<engine::Sprite*>(handPaste_.rest);
  dragSteps_ = {{
      {.step = 14,
       .tool = &handPaste_,
       .picture = "KVT_010622_V2S3TPaste2.png",
       .target = targetBox_,
       .at = kPasteSpot,
       .dropped = [this] { pasteOnBrush(); },
       // Once home.
       .missed =
           [paste] {
             // The wait keeps the in-hand picture during the flight back. After an accepted drop,
             // pasteOnBrush restores the picture instead.
             paste->runAction(act::sequence(act::delay(0.5),
                                            act::callFunc([paste] { paste->setTexture(kPaste); })));
           }},
      {.step = 16,
       .tool = &glass_,
       .target = targetBox_,
       .at = kMouth,
       .dropped = [this] { rinse(); }},
  }};
}

void ToothBrushing::AllTouchSet() {
  switch (StepNo) {
    case 13:
      // Opacity 254 looks like full opacity but serves as the armed mark that stepTouchBegan tests
      // for; both places must use the same number.
      brushStand_->setOpacity(254);
      tapHint(brushStand_->position());
      break;
    case 15:
      levels::armDrag(*this, handBrush_, 254, targetBox_, kMouth);
      break;
    default:
      levels::armDragStep(*this, dragSteps_, StepNo);
      break;
  }
}

void ToothBrushing::stepTouchBegan(engine::Vec2 point) {
  if (armedAt(brushStand_, point, 254)) {
    accept(brushStand_);
    handBrush_.rest->setVisible(true);
    handPaste_.rest->setVisible(true);
    standBrush_->setVisible(false);
    standPaste_->setVisible(false);
    nextStep(14, 0.2);
    return;
  }
  if (levels::dragStepBegan(*this, dragSteps_, StepNo, point)) return;
  if (levels::pickUp(*this, handBrush_, point, 254, nullptr, "KVT_010622_V2S3Brush1.png")) {
    // Only the visibility changes. Rubbing goes on lowering the opacity of the hidden paste.
    brushPaste_->setVisible(false);
  }
}

void ToothBrushing::stepTouchMoved(engine::Vec2 point) {
  switch (StepNo) {
    case 15: {
      const levels::RubStep teethRub{
          .sound = "KVT_010622_CMNTeethCleanBrushSFX.mp3",
          .barStep = kBrushRub.bar,
          .overlays = {{brushPaste_, -1, 0}},
          .amountStep = kBrushRub.amount,
          .threshold = levels::kAmountRubbed,
          .rising = true,
          .exitSound = true,
      };
      // The probe, shifted by kToothbrushProbe, is what gets tested against the mouth, so the
      // bristles count and not the handle.
      if (!levels::follow(*this, handBrush_, point, probe_, kToothbrushProbe)) break;
      const levels::Rubbed rubbed =
          levels::rub(*this, rubbing_, teethRub, handBrush_.dragging, probe_, targetBox_);
      // Counted and Done are separate results, so the finishing move does not set the foam here;
      // brushed() does that.
      if (rubbed == levels::Rubbed::Counted) setFoam(child_, rubbing_.amount);
      if (rubbed == levels::Rubbed::Done) brushed();
      break;
    }
    default:
      levels::dragStepMoved(*this, dragSteps_, StepNo, point);
      break;
  }
}

void ToothBrushing::stepTouchEnded(engine::Vec2 /*point*/) {
  if (levels::dragStepEnded(*this, dragSteps_)) return;
  if (levels::missedDrop(*this, handBrush_, levels::kToolReArm, &rubbing_)) {
    // Once home; the paste shows at the opacity the brushing left it.
    auto* brush = static_cast<engine::Sprite*>(handBrush_.rest);
    // Picture and paste change in one callback, so the paste never lies over the in-hand picture.
    brush->runAction(act::sequence(act::delay(0.5), act::callFunc([this, brush] {
                                     brush->setTexture(kBrush);
                                     brushPaste_->setVisible(true);
                                   })));
  }
}

void ToothBrushing::pasteOnBrush() {
  auto* paste = static_cast<engine::Sprite*>(handPaste_.rest);
  paste->runAction(act::sequence(
      act::spawn(act::moveTo(0.5, {361, 515}), act::rotateTo(0.5, -60)), act::callFunc([this] {
        levels::playObjectSound("KVT_010622_CMNTubeCreamSFX.mp3");
        // The fill takes 1 s and runs beside the paste's own 1 s move along the bristles. The 0.1
        // s pause after that move leaves time for the swap to brushPaste_.
        brushPasteFill_->runAction(
            act::sequence(act::progressTo(1, 100), act::hide(),
                          act::callFunc([this] { brushPaste_->setVisible(true); })));
      }),
      act::moveTo(1, {395, 515}), act::delay(0.1),
      act::spawn(act::moveTo(0.5, kPasteRest), act::rotateTo(0.5, 0)), act::callFunc([this, paste] {
        Gen.PlayCompPar(this, targetBox_->position(), true);
        paste->setTexture(kPaste);
      }),
      act::moveTo(0.5, kStand), act::place(levels::kParked), act::callFunc([this] {
        // Comes before step 15, whose rub moves the bar through the same state.
        levels::barDown(rubbing_, true);
        standPaste_->setVisible(true);
        nextStep(15, 0.1);
      })));
}

void ToothBrushing::brushed() {
  // Sets the foam to full whatever amount the threshold let through.
  rubbing_.amount = 1;
  setFoam(child_, 1);
  handBrush_.rest->runAction(
      act::sequence(act::moveTo(0.5, kStand), act::place(levels::kParked),
                    act::callFunc([this] { standBrush_->setVisible(true); })));
  // The brush's return, the glass's slide and the 1.1 s countdown all start together, so the
  // countdown has to outlast both movements.
  levels::slideIn(glass_.rest, kGlassSlide, 0.5);
  nextStep(16, 1.1);
}

void ToothBrushing::rinse() {
  // The glass carries the whole sequence even while parked, so it must stay in the scene until
  // levelEnd.
  glass_.rest->runAction(act::sequence(
      act::moveTo(0.5, {383, 498}), act::place(levels::kParked), act::callFunc([this] {
        levels::playObjectSound("KVT_010622_CMNWaterPumpSFX.mp3");
        // The first call replaces what plays on track 1 and the others queue behind it; only the
        // closing idle loops. The 4 s wait below is fixed, so changed clip lengths need it
        // retimed.
        child_->setAnimation(1, "Brush_s_2", false);
        child_->addAnimation(1, "Brush_s_3", false, 0);
        child_->addAnimation(1, "Brush_s_4", false, 0);
        child_->addAnimation(1, "Brush_s_5", false, 0);
        child_->addAnimation(1, "Idle_eb", true, 0);
      }),
      act::delay(4), act::callFunc([this] {
        rinsingChild_->setVisible(true);
        rinsingChild_->setAnimation(1, "Brush_water_f", true);
      }),
      act::delay(levels::lengthOf(rinsingChild_, "Brush_water_f")), act::callFunc([this] {
        // The clip loops, so it is this hide, timed to one clip length read while the sequence was
        // built, that ends it.
        rinsingChild_->setVisible(false);
        levelEnd(background(), nextButton());
      })));
}
