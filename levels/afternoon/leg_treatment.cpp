// Level 10's leg treatment on the chair: the zoom tool opens the leg close-up,
// the towel wipes the cut, the dropper puts cream on it, the finger rubs the
// cream in and the bandage goes on; the tools come on a tray from the left.
#include "levels/afternoon/leg_treatment.h"

#include <array>
#include <string>

#include "engine/actions.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/feedback.h"
#include "shell/gen.h"

namespace act = engine::act;

using engine::Vec2;

namespace {

constexpr levels::Slide kLegTray{.distance = 500, .side = levels::Side::Left};
// The slide out that leaves without the pause.
constexpr levels::Slide kLegTrayAtOnce{.distance = 500, .side = levels::Side::Left, .outWait = 0};
constexpr levels::RubRate kRub{.bar = 0.8, .overlay = 2};
constexpr Vec2 kZoomProbe{-90, 60};
// Shorter than the wait for tray tools: no picture has to travel home before the finger may rub
// again.
constexpr double kFingerRubReArm = 0.1;

constexpr Vec2 kCentre{384, 512};
constexpr Vec2 kLegCutSpot{384, 554};
constexpr Vec2 kSmallCutSpot{395, 521};
// Only a starting place: buildSubScene moves the pictures to kTrayPlaces straight after making
// them.
constexpr Vec2 kTrayPictureMade{233, 9};
// In the tray's own space and in the order of trayPictures_: zoom tool, towel, dropper, bandage.
constexpr std::array<Vec2, 4> kTrayPlaces{{{237, 100}, {267, 118}, {265, 181}, {260, 108}}};
// Every step moves the target box here.
constexpr Vec2 kLegBox{472, 294};
constexpr float kZoomToolTurn = 25;
constexpr levels::Slide kTrayInQuiet{
    .distance = kLegTray.distance, .side = levels::Side::Left, .sound = false};

}  // namespace

// Starts at step 0 and arms it after 0.51 s, once the tray has had time to slide in.
LegTreatment::LegTreatment() : View11(levels::subSceneRow(kLevel, 0, 0.51, true)) {}

void LegTreatment::buildSubScene() {
  addBackground("KVT_010622_V11S2BG.png");
  Gen.GetSprite(this, 1, "KVT_010622_V11S2Chair.png", kCentre);
  child_ = shell::child::create(this, shell::child::scene::kView11Leg);

  closeUp_ = levels::makeCloseUp(this, false);
  // The tray stays below this order until zoomIn raises it, so the opening close-up covers it.
  closeUp_.layer->setLocalZOrder(1);
  engine::Layer* zoom = closeUp_.layer;
  Gen.GetSprite(zoom, 1, "KVT_010622_V11S2ZBG.png", kCentre);
  Gen.GetSprite(zoom, 1, "KVT_010622_V11S2ZLeg.png", kCentre);
  legCut_ = Gen.GetSprite(zoom, 1, "KVT_010622_V11S2ZCut.png", kLegCutSpot);
  smallCut_ = Gen.GetSprite(zoom, 1, "KVT_010622_V11S2ZCut2.png", kSmallCutSpot);
  // Made at scale 0, so it is in place but unseen until dropCream grows it to 1.
  cream_ = Gen.GetSprite(zoom, 0, "KVT_010622_V11S2UTool3Cream.png", kSmallCutSpot);
  // Hidden, yet already needed: its box is the drop target of step 4, and bandage() shows it where
  // the carried copy lands.
  legBandage_ = Gen.GetSprite(zoom, 1, "KVT_010622_V11S2UTool4.png", kSmallCutSpot);
  legBandage_->setVisible(false);
  Gen.GetSprite(zoom, 1, "KVT_010622_V11S2ZMeg.png", kCentre);

  // Starts beyond the left edge. The slide of 500 brings it from x -267 to 233, and leaving takes
  // it back.
  tray_ = Gen.GetSprite(this, 1, "KVT_010622_V11S2Tray.png", {-267, 9});
  // File names count from 1 and the array from 0, so PTool1 is at [0]. One picture shows at a
  // time, and each later tool replaces the one before it.
  for (size_t k = 0; k < trayPictures_.size(); ++k) {
    trayPictures_[k] = Gen.GetSprite(
        tray_, 1, "KVT_010622_V11S2PTool" + std::to_string(k + 1) + ".png", kTrayPictureMade);
    trayPictures_[k]->setPosition(kTrayPlaces[k]);
    trayPictures_[k]->setVisible(false);
  }
  trayPictures_[0]->setVisible(true);

  auto* zoomTool = levels::makeInHandCopy(this, "KVT_010622_V11S2UTool1.png");
  zoomTool->setAnchorPoint({0.82F, 0.35F});
  zoomTool_ = {.rest = trayPictures_[0], .copy = zoomTool};
  towel_ = {.rest = trayPictures_[1],
            .copy = Gen.GetSprite(this, 1, "KVT_010622_V11S2UTool21.png", levels::kParked, 2)};
  // Same order as the towel but made after it, so it lies on top. It starts at opacity 0 and
  // darkens by the amounts that the rub in stepTouchMoved gives it.
  towelStain_ = Gen.GetSprite(this, 1, "KVT_010622_V11S2UTool2.png", levels::kParked, 2, 0);
  auto* dropper = Gen.GetSprite(this, 1, "KVT_010622_V11S2UTool3.png", levels::kParked, 2);
  dropper_ = {.rest = trayPictures_[2], .copy = dropper};
  // A child of the dropper, so it moves and turns along with it. Its own -90 cancels the dropper's
  // 90 in dropCream, which leaves the drop upright while it falls.
  drop_ = Gen.GetSprite(dropper, 1, "KVT_010622_V11S2UTool3Drop.png", {196, 351});
  drop_->setRotation(-90);
  drop_->setVisible(false);
  bandage_ = {.rest = trayPictures_[3],
              .copy = Gen.GetSprite(this, 1, "KVT_010622_V11S2UTool4.png", levels::kParked, 2)};

  levels::slideIn(tray_, kLegTray);
}

// Steps 1 to 4 are armed by hand because their hints point at the cut or along the cream, not at
// the target box. Step 0 goes through its drag row.
void LegTreatment::AllTouchSet() {
  switch (StepNo) {
    case 1:
      armTool(towel_, kLegBox, legCut_->position());
      break;
    case 2:
      armTool(dropper_, kLegBox, legCut_->position());
      break;
    case 3: {
      levels::placeTargetBox(targetBox_, kLegBox);
      // No tool is carried in this step, so this flag is what lets finger moves count as rubbing.
      rubbing_.finger = true;
      // This rub's hint runs from right to left.
      const Vec2 at = cream_->position();
      // With the cream at x 395 the hint runs from 405 to 385, both at y 521.
      dragHint({at.x + 10, at.y}, {at.x - 10, at.y});
      break;
    }
    case 4:
      armTool(bandage_, kLegBox, legCut_->position());
      break;
    default:
      levels::armDragStep(*this, drags_, StepNo);
      break;
  }
}

// Only steps 0, 2 and 4 end in a drop and have rows. Steps 1 and 3 end when enough has been
// rubbed, which the touch methods handle themselves.
void LegTreatment::buildDragSteps() {
  drags_ = {{
      {.step = 0,
       .tool = &zoomTool_,
       .picked = [this] { zoomTool_.copy->setRotation(kZoomToolTurn); },
       .target = targetBox_,
       .at = kLegBox,
       .probe = probe_,
       .probeOffset = kZoomProbe,
       .dropped = [this] { zoomIn(); },
       .missed = [this] { zoomTool_.copy->runAction(act::rotateTo(0.3, 0)); }},
      // The finger probe trails the dropper while its own box meets the cut.
      {.step = 2,
       .tool = &dropper_,
       .target = smallCut_,
       .probe = probe_,
       .by = levels::DropBy::Tool,
       .dropped = [this] { dropCream(); }},
      {.step = 4,
       .tool = &bandage_,
       .target = legBandage_,
       .probe = probe_,
       .dropped = [this] { bandage(); }},
  }};
}

void LegTreatment::stepTouchBegan(Vec2 point) {
  // The towel is tried first, since step 1 has no drag row. 254 is the opacity armTool gives the
  // picture of an armed tool.
  if (levels::pickUp(*this, towel_, point, 254)) {
    towelStain_->setPosition(towel_.copy->position());
    return;
  }
  levels::dragStepBegan(*this, drags_, StepNo, point);
}

void LegTreatment::stepTouchMoved(Vec2 point) {
  // At most one branch takes a move: the carried towel, then the rubbing finger, then the tool of
  // a drag row.
  if (levels::follow(*this, towel_, point, probe_)) {
    towelStain_->setPosition(towel_.copy->position());
    // Each overlay names a sprite, its change in opacity and its limit: the cut fades by 2 towards
    // 0 while the stain gains 2 towards 255. The full way from 255 to 0 is 128 such changes.
    const levels::RubStep cutRub{
        .sound = "KVT_010622_CMNTowelRubSnd.mp3",
        .barStep = kRub.bar,
        .overlays = {{legCut_, -kRub.overlay, 0}, {towelStain_, kRub.overlay, 255}},
    };
    if (levels::rub(*this, rubbing_, cutRub, towel_.dragging, probe_, legCut_) ==
        levels::Rubbed::Done) {
      legWiped();
    }
  } else if (levels::fingerFollow(*this, rubbing_, point, probe_)) {
    const levels::RubStep creamRub{
        .sound = "KVT_010622_CMNCottongRubSFX.mp3",
        .barStep = kCreamRub.bar,
        // The cream keeps what the last counted move left it.
        .overlays = {{cream_, -kCreamRub.overlay, {}}},
        .threshold = kCreamRubbed,
    };
    if (levels::rub(*this, rubbing_, creamRub, rubbing_.finger, probe_, cream_) ==
        levels::Rubbed::Done) {
      creamRubbedIn();
    }
  } else {
    levels::dragStepMoved(*this, drags_, StepNo, point);
  }
}

void LegTreatment::stepTouchEnded(Vec2) {
  // A towel let go before the cut is clean goes back, and the stain has to glide with it or it
  // would stay behind on the leg.
  if (levels::missedDrop(*this, towel_, levels::kToolReArm, &rubbing_)) {
    stainHome(towel_, towelStain_);
    return;
  }
  if (levels::missedFingerRub(*this, rubbing_, probe_, kFingerRubReArm)) return;
  levels::dragStepEnded(*this, drags_);
}

void LegTreatment::zoomIn() {
  // The tray leaves while the tool is still gliding to the leg. Its picture changes out of sight,
  // and the tray returns only after the close-up has opened.
  levels::slideOut(tray_, kLegTrayAtOnce, [this] {
    trayPictures_[0]->setVisible(false);
    trayPictures_[1]->setVisible(true);
    // Drawn above the open close-up from now on.
    tray_->setLocalZOrder(1);
  });
  zoomTool_.copy->runAction(act::sequence(act::moveTo(0.5, {560, 230}), act::callFunc([this] {
                                            Gen.PlayCompPar(this, targetBox_->position(), true);
                                            // The tool is parked and step 1 begins only in this
                                            // callback, so the towel cannot be armed before the
                                            // cut is in view.
                                            levels::openCloseUp(closeUp_, [this] {
                                              zoomTool_.copy->setPosition(levels::kParked);
                                              levels::barDown(rubbing_, true);
                                              levels::slideIn(tray_, kLegTray);
                                              nextStep(1, 0.51);
                                            });
                                          })));
}

void LegTreatment::legWiped() {
  stainHome(towel_, towelStain_);
  // The tray changes its picture only after the towel is home, because the towel glides to its
  // place on that tray. Step 2 starts once the dropper has come in.
  towel_.copy->runAction(levels::goHome(towel_, [this] {
    swapTrayPicture(tray_, kLegTray, trayPictures_[1], trayPictures_[2],
                    [this] { nextStep(2, 0.1); });
  }));
}

void LegTreatment::dropCream() {
  // Changing the texture needs a Sprite; the cast holds because buildSubScene makes this copy with
  // GetSprite.
  auto* dropper = static_cast<engine::Sprite*>(dropper_.copy);
  dropper->runAction(act::sequence(
      act::moveTo(0.5, {236, 712}), act::rotateTo(0.3, 90), act::callFunc([this, dropper] {
        dropper->setTexture("KVT_010622_V11S2UTool31.png");
        // Turned with the dropper, the drop falls.
        drop_->runAction(act::sequence(
            act::show(), act::moveBy(0.5, {30, 0}), act::callFunc([this] {
              cream_->runAction(act::scaleTo(0.2, 1));
              levels::playObjectSound("KVT_010622_CMNDrop.mp3");
            }),
            act::hide(),
            act::callFunc([dropper] { dropper->setTexture("KVT_010622_V11S2UTool3.png"); })));
      }),
      act::delay(0.6),
      act::callFunc([this] { Gen.PlayCompPar(this, smallCut_->position(), true); }),
      act::rotateTo(0.3, 0), levels::goHome(dropper_, [this] {
        levels::barDown(rubbing_);
        // The tray stays out while the finger rubs the cream in.
        levels::slideOut(tray_, kLegTray, [this] {
          trayPictures_[2]->setVisible(false);
          trayPictures_[3]->setVisible(true);
          nextStep(3, 0.1);
        });
      })));
}

void LegTreatment::creamRubbedIn() {
  // This bar goes up with the entry sound, played beside its own rise.
  rubbing_.barBack->runAction(
      act::sequence(act::delay(0.2), act::callFunc([] { shell::playFeedback("entry_sfx.mp3"); })));
  // The finger rub leaves no tool to send home, only the probe, which step 4 uses again.
  probe_->setPosition(levels::kParked);
  levels::slideIn(tray_, kTrayInQuiet);
  nextStep(4, 0.51);
}

void LegTreatment::bandage() {
  // It leaves with the easing that others come in with, and silently.
  tray_->runAction(
      act::sequence(act::delay(0.2), act::easeBackOut(act::moveBy(0.5, {-kLegTray.distance, 0}))));
  // The copy is parked in the same moment as the bandage on the leg appears at that spot, so it
  // looks like one bandage. No further step follows.
  bandage_.copy->runAction(act::sequence(
      act::moveTo(0.5, legBandage_->position()), act::place(levels::kParked), act::callFunc([this] {
        levels::playObjectSound("KVT_010622_CMNBandageSnd.mp3");
        legBandage_->setVisible(true);
        shell::child::show(child_, "Leg_bandeg");
        Gen.PlayCompPar(this, legBandage_->position(), true);
        // hospitalEnd runs its delay on this layer, so the layer must outlive its own closing.
        levels::closeCloseUp(closeUp_, [this] { hospitalEnd(closeUp_.layer); });
      })));
}
