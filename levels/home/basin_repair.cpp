/*
 * Plays a repair and cleaning scene as a chain of numbered steps that runs 2 to 5, then 11 and 12,
 * then 6 to 10. AllTouchSet arms what the current step accepts, the touch handlers match a touch
 * against it, and a finished drop, tap or rub starts an animation whose end usually asks for the
 * next step. Drops go through the dragSteps_ table, while rubs are handled in stepTouchMoved. The
 * close-up keeps its own parts, which share one carried sprite. An opacity of 254 or 252 serves as
 * the armed mark, so arming code and touch code must use the same number.
 */
#include "levels/home/basin_repair.h"

#include <string>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

// Each tool alone, resting 500 right of its place.
constexpr levels::Slide kToolSlide{.distance = 500};
// An overlay that goes from 255 to 0 by 2 takes 128 rub steps, and 128 bar steps of 0.8 add up to
// 102.4. Change one rate and the bar and the picture no longer finish together.
constexpr levels::RubRate kRub{.bar = 0.8, .overlay = 2};
// The towel is held near its top, so the rubbing point hangs far below the finger: with the finger
// at y 753 the probe is at 73, the height of the puddle.
constexpr engine::Vec2 kTowelProbe{0, -680};
constexpr double kFingerRubReArm = 0.1;

// Both the place where the dragged screw lands and the place of the fixed screw_ picture, so the
// swap between the two in screwIn does not show.
constexpr engine::Vec2 kScrew{157, 696};
// Exactly 500 left of where the new screw is created (1197, 601), so the slide-in ends here. A
// changed slide distance needs a changed start.
constexpr engine::Vec2 kScrewRest{697, 601};
constexpr engine::Vec2 kWater{384, 703};
constexpr engine::Vec2 kBubbles{384, 683};
constexpr engine::Vec2 kTowelRest{624, 606};

// The new screw comes in with the screwdriver, silently.
constexpr levels::Slide kQuietSlide{.distance = 500, .sound = false};

constexpr const char* kScrewDriverSound = "KVT_010622_CMNScrewDriverSFX.mp3";
constexpr const char* kCottonSound = "KVT_010622_CMNCottongRubSFX.mp3";

// The pipe close-up.
constexpr engine::Vec2 kPipeTap{416, 254};
// Entry k belongs with entry k of kPanelParts, placedParts_ and parts_, and with the pictures
// numbered k + 1. Reordering one list alone would send a part to another part's outline.
constexpr std::array<engine::Vec2, 5> kOutlines{
    {{268, 652}, {324, 448}, {279, 286}, {481, 735}, {520, 481}}};
constexpr std::array<engine::Vec2, 5> kPanelParts{
    {{132, 43}, {214, 47}, {336, 43}, {503, 36}, {625, 45}}};
// The cream tube comes back after the close-up without easing.
constexpr levels::Slide kTubeSlide{.distance = 500, .eased = false};

// Turns a zero-based index into the one-based number of the picture files: k = 0 with the tail
// "OLin.png" gives a name that ends in "1OLin.png".
std::string numbered(const char* stem, size_t k, const char* tail = ".png") {
  return stem + std::to_string(k + 1) + tail;
}

}  // namespace

BasinRepair::BasinRepair() : View2(levels::subSceneRow(kLevel, 2, 0.5, true)) {}

void BasinRepair::buildSubScene() {
  addBackground("KVT_010622_V2S2BG.png");
  lowerBasin_ = Gen.GetSprite(this, 1, "KVT_010622_V2S2BasingDown1.png", {384, 514});
  Gen.GetSprite(this, 1, "KVT_010622_V2S2Table.png", {384, 512});
  basin_ = Gen.GetSprite(this, 1, "KVT_010622_V2S2Basing.png", {384, 703});
  basinDirt_ = Gen.GetSprite(this, 1, "KVT_010622_V2S2BasingDst.png", {384, 703});
  basinWater_ = Gen.GetSprite(this, 1, "KVT_010622_V2S2Water1.png", kWater);
  tapDrips_ = engine::ParticleSystem::create("KVT_010622_NalPar.plist");
  tapDrips_->setPosition(239, 737);
  addChild(tapDrips_);
  tap_ = Gen.GetSprite(this, 1, "KVT_010622_V2S2Nal2.png", {178, 758});
  leak_ = Gen.GetSprite(this, 1, "KVT_010622_V2S2NalLick.png", {209, 653});
  screw_ = Gen.GetSprite(this, 1, "KVT_010622_V2S2Screw.png", kScrew);
  // Stays hidden until the dragged screw has landed on the same spot.
  screw_->setVisible(false);
  puddle_ = Gen.GetSprite(this, 1, "KVT_010622_V2S2WaterDst.png", {401, 73});
  // Created at scale 0; each of the two squeezes adds 0.5, which brings it to full size.
  cream_ = Gen.GetSprite(this, 0, "KVT_010622_V2S2Cream.png", kWater);
  // The film and the bubbles start transparent. The finger rub raises the film, the soap raises
  // the bubbles, and the cotton fades both out again together with the dirt.
  creamFilm_ = Gen.GetSprite(this, 1, "KVT_010622_V2S2Cream2.png", kBubbles, 0, 0);
  bubbles_ = Gen.GetSprite(this, 1, "KVT_010622_V2BasingBub.png", kBubbles, 0, 0);
  auto* newScrew = Gen.GetSprite(this, 1, "KVT_010622_V2S2ToolScrew.png", {1197, 601}, 2);
  auto* screwArea = levels::makeTapBox(this, kScrewRest, 2, 2);
  newScrew_ = {.rest = newScrew, .pickArea = screwArea, .home = kScrewRest};

  // Start places off to the right; a slide of 500 brings the first tool from x 1174 to 674. The
  // index matches tools_, so picture k + 1 starts at entry k.
  constexpr std::array<engine::Vec2, 5> kTrayIn{
      {{1174, 554}, {1206, 698}, {1207, 634}, {1197, 570}, {1197, 567}}};
  for (size_t k = 0; k < tools_.size(); ++k) {
    tools_[k].rest =
        Gen.GetSprite(this, 1, "KVT_010622_V2S2Tool" + std::to_string(k + 1) + ".png", kTrayIn[k]);
  }
  plucker_ = Gen.GetSprite(this, 1, "KVT_010622_V2S2ToolPlucker.png", {1005, 321});
  // Moves the pivot near the left end, so the full turn in pluck swings the handle round the tip
  // instead of spinning the picture about its middle.
  plucker_->setAnchorPoint({0.1F, 0.5F});
  for (size_t k = 0; k < tools_.size(); ++k) {
    tools_[k].copy =
        levels::makeInHandCopy(this, "KVT_010622_V2S2UTool" + std::to_string(k + 1) + ".png");
    // The screwdriver's second picture is a child of the carried copy and so travels with it.
    if (k == 0) {
      Gen.GetSprite(tools_[0].copy, 1, "KVT_010622_V2S2UTool1B.png", Gen.GetCenter(tools_[0].copy));
    }
    // The drop hangs on the tube's copy for the same reason, and stays hidden until a squeeze
    // shows it.
    if (k == 2) {
      tubeDrop_ = Gen.GetSprite(tools_[2].copy, 1, "KVT_010622_V2S2UTool3Drop.png", {10, 211});
      tubeDrop_->setRotation(90);
      tubeDrop_->setVisible(false);
    }
  }
  auto* towel = Gen.GetSprite(this, 1, "KVT_010622_V2S2UTool6.png", {1124, 606});
  towel->setAnchorPoint({0.5F, 0.93F});
  // Has no in-hand copy: the tray picture itself is dragged and rubbed with, which is why
  // floorDried moves `rest` back. The new screw works the same way.
  towel_ = {.rest = towel, .home = kTowelRest};
  buildCloseUp();

  levels::slideIn(newScrew, kQuietSlide);
  levels::slideIn(tools_[0].rest, kToolSlide);
}

// Lists the four steps in which a tool is dropped on a target and an animation then takes over.
// Each row stores the pointers targetBox_ and probe_ as they are now, so both must exist before
// this runs. Steps 7 to 10 have no row, because they end by rubbing and not by a drop.
void BasinRepair::buildDragSteps() {
  dragSteps_ = {{
      {.step = 2,
       .tool = &newScrew_,
       .target = targetBox_,
       .at = kScrew,
       .probe = probe_,
       .dropped = [this] { screwIn(); }},
      {.step = 3,
       .tool = &tools_[0],
       .target = targetBox_,
       .at = kScrew,
       .dropped = [this] { screwDriver(); },
       .rubbing = &rubbing_},
      {.step = 4,
       .tool = &tools_[1],
       .target = targetBox_,
       .at = kWater,
       .dropped = [this] { pump(); },
       .rubbing = &rubbing_},
      {.step = 6,
       .tool = &tools_[2],
       .target = targetBox_,
       .at = kWater,
       .dropped = [this] { squeezeCream(); },
       .rubbing = &rubbing_},
  }};
}

// Arms the step that has just become current. Steps without a case of their own (2, 3, 4 and 6)
// are looked up in dragSteps_. Step 12 comes through here again after each of the first four
// placed parts.
void BasinRepair::AllTouchSet() {
  switch (StepNo) {
    case 5:
      plucker_->setOpacity(254);
      tapHint(plucker_->position());
      break;
    case 11:
      armCloseUpTap();
      break;
    case 12:
      armParts();
      break;
    case 7:
      levels::placeTargetBox(targetBox_, kWater);
      // There is no tool to pick up in this step, so this flag is what lets a bare finger rub.
      rubbing_.finger = true;
      levels::rubHint(*this, targetBox_->position());
      break;
    case 8:
      levels::armDrag(*this, tools_[3], 254, targetBox_, kBubbles);
      break;
    case 9:
      levels::armDrag(*this, tools_[4], 254, targetBox_, kBubbles);
      break;
    case 10:
      towel_.rest->setOpacity(254);
      dragHint(towel_.rest->position(), puddle_->position());
      break;
    default:
      levels::armDragStep(*this, dragSteps_, StepNo);
      break;
  }
}

// The first handler that takes the touch ends the search. Most of them are not tied to StepNo:
// what they react to is the armed opacity, so a tool of another step ignores the touch as long as
// it is not armed.
void BasinRepair::stepTouchBegan(engine::Vec2 point) {
  if (levels::dragStepBegan(*this, dragSteps_, StepNo, point)) return;
  if (armedAt(plucker_, point, 254)) {
    accept(plucker_);
    pluck();
    return;
  }
  if (closeUpTouch(point)) return;
  if (levels::pickUp(*this, tools_[3], point, 254)) return;
  if (levels::pickUp(*this, tools_[4], point, 254)) return;
  if (levels::pickUp(*this, towel_, point, 254)) return;
  partTouch(point);
}

void BasinRepair::stepTouchMoved(engine::Vec2 point) {
  switch (StepNo) {
    case 12:
      partMove(point);
      break;
    // In the rub cases the follow call must come first: it moves the probe with the finger and,
    // when nothing is being dragged, its false result keeps rub from running.
    case 7: {
      // The cream fades out while the film fades in by the same 2 a step, so one seems to turn
      // into the other.
      const levels::RubStep kCreamRub{
          .sound = kCottonSound,
          .barStep = kRub.bar,
          .overlays = {{cream_, -kRub.overlay, 0}, {creamFilm_, kRub.overlay, 255}},
          .nextIsRub = true,
      };
      if (levels::fingerFollow(*this, rubbing_, point, probe_) &&
          levels::rub(*this, rubbing_, kCreamRub, rubbing_.finger, probe_, targetBox_) ==
              levels::Rubbed::Done) {
        creamRubbed();
      }
      break;
    }
    case 8: {
      // Here the measured overlay grows instead of fading, hence the rising flag and the filled
      // threshold. The other rubs of this scene list a fading overlay first and leave both out.
      const levels::RubStep kSoapRub{
          .sound = "KVT_010622_CMNSoapSFX.mp3",
          .barStep = kRub.bar,
          .overlays = {{bubbles_, kRub.overlay, 255}},
          .threshold = levels::kOverlayFilled,
          .rising = true,
          .nextIsRub = true,
      };
      if (levels::follow(*this, tools_[3], point, probe_) &&
          levels::rub(*this, rubbing_, kSoapRub, tools_[3].dragging, probe_, bubbles_) ==
              levels::Rubbed::Done) {
        soaped();
      }
      break;
    }
    case 9: {
      // The three overlays fall at the same rate, so bubbles, film and dirt vanish together.
      const levels::RubStep kCottonRub{
          .sound = kCottonSound,
          .barStep = kRub.bar,
          .overlays = {{bubbles_, -kRub.overlay, 0},
                       {creamFilm_, -kRub.overlay, 0},
                       {basinDirt_, -kRub.overlay, 0}},
          .nextIsRub = true,
      };
      if (levels::follow(*this, tools_[4], point, probe_) &&
          levels::rub(*this, rubbing_, kCottonRub, tools_[4].dragging, probe_, bubbles_) ==
              levels::Rubbed::Done) {
        wiped();
      }
      break;
    }
    case 10: {
      // The last rub of the scene, so nextIsRub is left unset, unlike in steps 7 to 9.
      const levels::RubStep kTowelRub{
          .sound = "KVT_010622_CMNTowelRubSnd.mp3",
          .barStep = kRub.bar,
          .overlays = {{puddle_, -kRub.overlay, 0}},
      };
      if (levels::follow(*this, towel_, point, probe_, kTowelProbe) &&
          levels::rub(*this, rubbing_, kTowelRub, towel_.dragging, probe_, puddle_) ==
              levels::Rubbed::Done) {
        floorDried();
      }
      break;
    }
    default:
      levels::dragStepMoved(*this, dragSteps_, StepNo, point);
      break;
  }
}

// Offers the release to each kind of drag in turn and stops at the first that claims it. The final
// call's result is dropped because nothing is left to try.
void BasinRepair::stepTouchEnded(engine::Vec2 /*point*/) {
  if (levels::missedFingerRub(*this, rubbing_, probe_, kFingerRubReArm)) return;
  if (partRelease()) return;
  if (levels::dragStepEnded(*this, dragSteps_)) return;
  if (levels::missedDrop(*this, towel_, levels::kToolReArm, &rubbing_)) return;
  if (levels::missedDrop(*this, tools_[3], levels::kToolReArm, &rubbing_)) return;
  levels::missedDrop(*this, tools_[4], levels::kToolReArm, &rubbing_);
}

// Flies the dragged screw to its hole, then parks it and shows the fixed screw_ in one callback.
void BasinRepair::screwIn() {
  engine::Node* screw = newScrew_.rest;
  screw->runAction(
      act::sequence(act::moveTo(0.5, kScrew), act::place(levels::kParked), act::callFunc([this] {
                      Gen.PlayCompPar(this, targetBox_->position(), true);
                      screw_->setVisible(true);
                    })));
  // Asked for at once and not from the callback: the 0.5 matches the flight, so the screwdriver's
  // step begins as the screw lands.
  nextStep(3, 0.5);
}

// The turning, the leak's fade and the sound start together and run beside this sequence, which
// only waits for them. Two frames of 0.2 shown 5 times last 2 seconds, the same as the fade and
// the delay, so a change to one of the three must be made to the others.
void BasinRepair::screwDriver() {
  engine::Node* copy = tools_[0].copy;
  copy->runAction(
      act::sequence(act::moveTo(0.5, {226, 692}), act::callFunc([this, copy] {
                      loopSound_ = levels::playObjectSound(kScrewDriverSound, true);
                      copy->runAction(act::animate(
                          {"KVT_010622_V2S2UTool1.png", "KVT_010622_V2S2UTool11.png"}, 0.2, 5));
                      leak_->runAction(act::fadeOut(2));
                    }),
                    act::delay(2), act::callFunc([this] {
                      // The sound loops, so it plays on until it is stopped through the id kept in
                      // loopSound_.
                      engine::Audio::instance().stop(loopSound_);
                      Gen.PlayCompPar(this, targetBox_->position(), true);
                      tapDrips_->stopSystem();
                      tap_->setTexture("KVT_010622_V2S2Nal1.png");
                    }),
                    levels::goHome(tools_[0], [this] {
                      levels::swapTools(tools_[0].rest, tools_[1].rest, kToolSlide);
                      nextStep(4, 1.2);
                    })));
}

void BasinRepair::pump() {
  auto* copy = static_cast<engine::Sprite*>(tools_[1].copy);
  copy->runAction(act::sequence(
      act::moveTo(0.5, {389, 793}), act::callFunc([this, copy] {
        copy->setTexture("KVT_010622_V2S2UTool21.png");
        loopSound_ = levels::playObjectSound("KVT_010622_CMNPumpSFX.mp3", true);
        copy->runAction(act::repeat(
            act::sequence(
                act::animate({"KVT_010622_V2S2UTool21.png", "KVT_010622_V2S2UTool22.png"}, 0.2),
                act::moveBy(0.1, {0, -10})),
            3));
        basinWater_->runAction(
            act::sequence(act::animate({"KVT_010622_V2S2Water1.png", "KVT_010622_V2S2Water2.png",
                                        "KVT_010622_V2S2Water3.png"},
                                       0.4),
                          act::hide()));
      }),
      act::delay(1.5), act::callFunc([this, copy] {
        engine::Audio::instance().stop(loopSound_);
        Gen.PlayCompPar(this, targetBox_->position(), true);
        copy->setTexture("KVT_010622_V2S2UTool2.png");
      }),
      act::delay(0.1), levels::goHome(tools_[1], [this] {
        levels::swapTools(tools_[1].rest, plucker_, kToolSlide);
        nextStep(5, 1.2);
      })));
}

// The plucker is tapped, not dragged, so it turns in its tray place for 2 seconds and then leaves
// to the right by itself. Step 11, the tap on the pipe, follows here, not step 6.
void BasinRepair::pluck() {
  loopSound_ = levels::playObjectSound(kScrewDriverSound, true);
  plucker_->runAction(act::sequence(act::rotateBy(2, 360), act::callFunc([this] {
                                      engine::Audio::instance().stop(loopSound_);
                                      Gen.PlayCompPar(this, engine::Vec2{516, 320}, true);
                                    }),
                                    act::delay(0.1), act::easeBackIn(act::moveBy(0.5, {500, 0})),
                                    act::callFunc([this] { nextStep(11, 0.1); })));
}

// squeezeTwice runs squeeze() for each press and then the trip home. The tube only slides out,
// with no tool swapped in, because the next step is done with the finger.
void BasinRepair::squeezeCream() {
  engine::Node* copy = tools_[2].copy;
  copy->runAction(levels::squeezeTwice(
      *this, {490, 833}, targetBox_, [this] { squeeze(); }, levels::goHome(tools_[2], [this] {
        levels::barDown(rubbing_);
        levels::slideOut(tools_[2].rest, kToolSlide);
        nextStep(7, 0.71);
      })));
}

// Called twice, so the cream's scale goes from 0 to 0.5 and then to 1. The cast relies on the
// tube's in-hand copy being a sprite.
void BasinRepair::squeeze() {
  levels::squeezeDrop(static_cast<engine::Sprite*>(tools_[2].copy), tubeDrop_,
                      "KVT_010622_V2S2UTool31.png", "KVT_010622_V2S2UTool3.png");
  cream_->setScale(cream_->scale() + 0.5F);
}

void BasinRepair::creamRubbed() {
  // No tool goes home after a finger rub, so the probe is put away here; otherwise it would stay
  // where the finger left it, on the basin.
  probe_->setPosition(levels::kParked);
  levels::slideIn(tools_[3].rest, kToolSlide);
  nextStep(8, 0.51);
}

// The swap to the cotton waits in the homecoming callback, so the soap is back in the tray before
// it slides out.
void BasinRepair::soaped() {
  levels::dragged(tools_[3])->runAction(levels::goHome(tools_[3], [this] {
    levels::swapTools(tools_[3].rest, tools_[4].rest, kToolSlide);
    nextStep(9, 1.21);
  }));
}

void BasinRepair::wiped() {
  levels::dragged(tools_[4])->runAction(levels::goHome(tools_[4], [this] {
    levels::swapTools(tools_[4].rest, towel_.rest, kToolSlide);
    nextStep(10, 1.21);
  }));
}

// The slide-out starts only when the move home has ended, since both change the towel's position.
// The next scene is opened from the slide's own callback, so the towel is gone first.
void BasinRepair::floorDried() {
  engine::Node* towel = towel_.rest;
  towel->runAction(act::sequence(act::moveTo(0.5, kTowelRest), act::callFunc([this, towel] {
                                   levels::slideOut(towel, kToolSlide, [this] {
                                     moveToSubScene(3, &View2::createScene);
                                   });
                                 })));
}

// Builds the zoomed pipe in its own layer: fixed outlines, hidden placed parts exactly on top of
// them, and the loose parts on the panel. Whether placedParts_[k] is visible is also the record of
// whether part k is done.
void BasinRepair::buildCloseUp() {
  closeUp_ = levels::makeCloseUp(this, true);
  engine::Layer* zoom = closeUp_.layer;
  Gen.GetSprite(zoom, 1, "KVT_010622_V2MPopBG.png", {384, 512});
  Gen.GetSprite(zoom, 1, "KVT_010622_V2MPopPanel.png", {384, 40});
  Gen.GetSprite(zoom, 1, "KVT_010622_V2MPopPipeShade.png", {384, 512});
  Gen.GetSprite(zoom, 1, "KVT_010622_V2MPopPipe.png", {384, 512});
  for (size_t k = 0; k < kOutlines.size(); ++k) {
    Gen.GetSprite(zoom, 1, numbered("KVT_010622_V2MPopPipePart", k, "OLin.png"), kOutlines[k]);
  }
  for (size_t k = 0; k < placedParts_.size(); ++k) {
    placedParts_[k] =
        Gen.GetSprite(zoom, 1, numbered("KVT_010622_V2MPopPipePart", k), kOutlines[k]);
    placedParts_[k]->setVisible(false);
  }
  for (size_t k = 0; k < parts_.size(); ++k) {
    parts_[k].rest = Gen.GetSprite(zoom, 1, numbered("KVT_010622_V2MPopPTool", k), kPanelParts[k]);
  }
  // An empty sprite at the layer's origin; each pick-up gives it its picture.
  auto* partCopy = Gen.GetSprite(this);
  // Sharing one copy works because only one part is carried at a time; the copy belongs to the
  // scene and not to the zoomed layer, which placePart has to allow for.
  for (auto& part : parts_) part.copy = partCopy;
}

// Marks the target box with 252, the code closeUpTouch looks for.
void BasinRepair::armCloseUpTap() {
  levels::placeTargetBox(targetBox_, kPipeTap);
  targetBox_->setOpacity(252);
  tapHint(kPipeTap);
}

// Arms the five parts together, since they may be placed in any order, but hints only at the first
// one not yet placed. With parts 1 and 3 in place, the hint shows part 2.
void BasinRepair::armParts() {
  for (auto& part : parts_) part.rest->setOpacity(254);
  for (size_t k = 0; k < placedParts_.size(); ++k) {
    if (placedParts_[k]->isVisible()) continue;
    dragHint(parts_[k].rest->position(), placedParts_[k]->position(), closeUp_.layer);
    return;
  }
}

bool BasinRepair::closeUpTouch(engine::Vec2 point) {
  if (!armedAt(targetBox_, point, 252)) return false;
  accept(targetBox_);
  levels::openCloseUp(closeUp_);
  nextStep(12, 0.51);
  return true;
}

// Passes the part's own picture name along with the pick-up, so the shared copy looks like the
// part that was touched.
bool BasinRepair::partTouch(engine::Vec2 point) {
  for (size_t k = 0; k < parts_.size(); ++k) {
    // A placed part's panel picture stays armed, though hidden.
    if (!parts_[k].rest->isVisible()) continue;
    if (levels::pickUp(*this, parts_[k], point, 254, closeUp_.layer,
                       numbered("KVT_010622_V2MPopPTool", k))) {
      return true;
    }
  }
  return false;
}

// Looks for the part being dragged and stops there, so at most one part is moved for a touch.
void BasinRepair::partMove(engine::Vec2 point) {
  for (size_t k = 0; k < parts_.size(); ++k) {
    if (!parts_[k].dragging) continue;
    probe_->setPosition(point);
    // The part copy itself is tested, so a part drops onto its own outline only.
    if (levels::dragTo(*this, parts_[k], point, placedParts_[k])) placePart(static_cast<int>(k));
    return;
  }
}

// Flies the carried copy onto the outline and then swaps it for the fixed picture.
void BasinRepair::placePart(int k) {
  engine::Sprite* placed = placedParts_[static_cast<size_t>(k)];
  // The placed part's position is in the zoomed layer's coordinates, but the copy is a child of
  // this scene, so the point goes through world space. Used directly, it would miss whenever the
  // layer is scaled or shifted.
  const engine::Vec2 target =
      convertToNodeSpace(closeUp_.layer->convertToWorldSpace(placed->position()));
  // The jump has no net movement and the turn is a full 360, so the copy still ends upright on the
  // target, with a 130 high arc on the way.
  parts_[static_cast<size_t>(k)].copy->runAction(
      act::sequence(act::spawn(act::moveTo(0.5, target), act::jumpBy(0.5, {0, 0}, 130, 1),
                               act::rotateBy(0.5, 360)),
                    act::place(levels::kParked), act::callFunc([this, placed, target] {
                      placed->setVisible(true);
                      levels::playObjectSound("KVT_010622_CMNStitchSnd.mp3");
                      Gen.PlayCompPar(this, target, true);
                      // Parts 1 to 4 ask for step 12 again; the fifth closes the pipe. The 5 must
                      // equal the size of parts_.
                      if (++placedCount_ < 5) {
                        nextStep(12, 0.1);
                        return;
                      }
                      closePipe();
                    })));
}

// The basin's lower picture changes while the close-up is still open, so the mended pipe is
// already there when the layer goes away. The tube and step 6 wait for the closing to finish.
void BasinRepair::closePipe() {
  lowerBasin_->setTexture("KVT_010622_V2S2BasingDown2.png");
  levels::closeCloseUp(closeUp_, [this] {
    levels::slideIn(tools_[2].rest, kTubeSlide);
    nextStep(6, 0.5);
  });
}

// Only the part being dragged can claim the release; true stops stepTouchEnded from trying the
// other tools.
bool BasinRepair::partRelease() {
  for (auto& part : parts_) {
    if (levels::missedDrop(*this, part, levels::kToolReArm)) return true;
  }
  return false;
}
