/*
 * Runs the repair and cleaning of the tub in steps 3 to 8: glue, cream, rubbing with the finger,
 * soap, hand shower and a towel for the floor. The glue and cream tubes go through the drag-step
 * table, while the other four gestures are rubs tracked in stepTouchMoved. A single tray serves
 * the four tools; each swap happens while it is off screen, and the callbacks of the slides chain
 * into nextStep. The overlays left by one rub are the starting state of the next, so the steps
 * depend on their order. The last one slides the towel away and moves to another sub-scene.
 */
#include "levels/home/tub_repair.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

// Offsets for probe_, the node that rub tests against the surface. They put the tested spot away
// from the grip, under the spray or low on the towel; the soap and the finger use none.
constexpr engine::Vec2 kShowerProbe{-140, -40};
constexpr engine::Vec2 kTowelProbe{0, -680};

constexpr engine::Vec2 kGlueSpot{342, 395};
constexpr engine::Vec2 kCreamSpot{360, 438};
constexpr engine::Vec2 kBubbleSpot{383, 474};
constexpr engine::Vec2 kPuddleSpot{391, 281};
constexpr engine::Vec2 kTowelHome{624, 671};
// The tube takes 0.5 s for each point, so these eight make a 4 s line. Adding points lengthens it
// and calls for a new fade time in glue().
constexpr std::array<engine::Vec2, 8> kGlueLine{{
    {268, 514},
    {225, 476},
    {259, 420},
    {454, 516},
    {427, 486},
    {384, 496},
    {356, 484},
    {348, 464},
}};
constexpr std::array<engine::Vec2, 4> kToolPlaces{{{204, 121}, {199, 212}, {191, 128}, {194, 121}}};

// The tray leaves for the clock without the pause.
constexpr levels::Slide kTrayOutAtOnce{.distance = 500, .outWait = 0};

// The order is shared by tools_, drags_, kToolPlaces, the copies array and the picture numbers,
// which are one higher: kHandShower is 3 and uses Tool4. The towel is left out because it never
// lies on the tray.
enum Tool { kGlue, kCreamTube, kSoap, kHandShower };

}  // namespace

// The 3 has to agree with the first row of buildDragSteps.
TubRepair::TubRepair() : View3(levels::subSceneRow(kLevel, 3, 0.51, false)) {}

void TubRepair::buildSubScene() {
  addBackground("KVT_010622_V3S2BG.png");
  tub_ = Gen.GetSprite(this, 1, "KVT_010622_V3S2Tub.png", {384, 532});
  // Children of the tub use its own coordinates, so the full-size layers are placed at its centre
  // rather than at a scene position.
  const engine::Vec2 tubCentre = Gen.GetCenter(tub_);
  Gen.GetSprite(tub_, 1, "KVT_010622_V3S2TubBShd.png", tubCentre, -1);
  Gen.GetSprite(tub_, 1, "KVT_010622_V3S2TubShd.png", tubCentre, -1);
  dirt_ = Gen.GetSprite(tub_, 1, "KVT_010622_V3S2TubDst.png", tubCentre);
  Gen.GetSprite(tub_, 1, "KVT_010622_V3S2TubWater.png", tubCentre);
  crack_ = Gen.GetSprite(tub_, 1, "KVT_010622_V3S2TubCrack.png", {431, 143});
  // Lies exactly over the crack and starts transparent, so glue() only has to fade it in.
  glueTrace_ = Gen.GetSprite(tub_, 1, "KVT_010622_V3S2GlueCrack.png", {431, 143});
  glueTrace_->setOpacity(0);
  // Starts at scale 0, which hides it. Each squeeze adds 0.5, so two bring it from 0 through 0.5
  // to full size.
  cream_ = Gen.GetSprite(this, 0, "KVT_010622_V3S2Cream.png", kCreamSpot);
  creamFilm_ = Gen.GetSprite(this, 1, "KVT_010622_V3S2Cream2.png", kCreamSpot);
  creamFilm_->setOpacity(0);
  bubbles_ = Gen.GetSprite(this, 1, "KVT_010622_V3S2Bub.png", kBubbleSpot);
  bubbles_->setOpacity(0);
  puddle_ = Gen.GetSprite(this, 1, "KVT_010622_V3S2WaterDst.png", kPuddleSpot);
  tray_ = Gen.GetSprite(this, 1, "KVT_010622_V3S2Tray.png", {1075, 121});
  for (size_t k = 0; k < tools_.size(); ++k) {
    tools_[k] = Gen.GetSprite(tray_, 1, "KVT_010622_V3S2Tool" + std::to_string(k + 1) + ".png",
                              kToolPlaces[k]);
    // One tool shows at a time; later steps hide the used one and show the next.
    tools_[k]->setVisible(false);
  }
  tools_[kGlue]->setVisible(true);

  // The in-hand copies belong to the scene and not to the tray, so they do not move along when the
  // tray slides.
  auto* glueTube = levels::makeInHandCopy(this, "KVT_010622_V3S2UTool1.png");
  Gen.GetSprite(glueTube, 1, "KVT_010622_V3S2UTool1Cream.png", {268, 44});
  auto* creamTube = levels::makeInHandCopy(this, "KVT_010622_V2S2UTool3.png");
  tubeDrop_ = Gen.GetSprite(creamTube, 1, "KVT_010622_V2S2UTool3Drop.png", {10, 211});
  tubeDrop_->setRotation(90);
  tubeDrop_->setVisible(false);
  auto* soap = levels::makeInHandCopy(this, "KVT_010622_V3S2UTool3.png");
  auto* handShower = levels::makeInHandCopy(this, "KVT_010622_V3S2UTool4.png");
  handShower->setAnchorPoint({0.08F, 0.79F});
  handShowerParticles_ = engine::ParticleSystem::create("KVT_010622_MShowerPar.plist");
  handShowerParticles_->setPosition(46, 366);
  handShower->addChild(handShowerParticles_);
  // Silent until stepTouchBegan restarts it. As a child of the hand shower it follows the drag
  // without further code.
  handShowerParticles_->stopSystem();
  // Waits at x 1124, which is 500 to the right of kTowelHome. The slide that brings it in has to
  // cover just that distance for it to land at home.
  auto* towel = Gen.GetSprite(this, 1, "KVT_010622_V2S2UTool6.png", {1124, 671});
  towel->setAnchorPoint({0.5F, 0.93F});

  // Backdrop and clock wait unseen, one at opacity 0 and the other at scale 0, until setGlue
  // brings them up.
  backdrop_ = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512}, 0, 0);
  clock_ = Gen.GetSprite(this, 0, "KVT_010622_V3S2Clock.png", {384, 512});
  auto* hand1 = Gen.GetSprite(clock_, 1, "KVT_010622_V3S2ClockArw1.png", {265, 274});
  // Each hand is anchored near one end, so a rotation turns it about the middle of the dial and
  // not about its own centre.
  hand1->setAnchorPoint({0.1F, 0.5F});
  clockHand2_ = Gen.GetSprite(clock_, 1, "KVT_010622_V3S2ClockArw2.png", {265, 274});
  clockHand2_->setAnchorPoint({0.5F, 0.1F});
  Gen.GetSprite(clock_, 1, "KVT_010622_V3S2ClockRnd.png", Gen.GetCenter(clock_));

  const std::array<engine::Node*, 4> copies{glueTube, creamTube, soap, handShower};
  for (size_t k = 0; k < drags_.size(); ++k) {
    drags_[k].rest = tools_[k];
    drags_[k].copy = copies[k];
  }
  // The towel has no copy: the sprite itself is dragged, so it needs a home of its own.
  towel_ = {.rest = towel, .home = kTowelHome};

  // The lump of cream fades while the film appears. The film ends at 255, the state from which
  // soapRub_ wears it down again.
  creamRub_ = {
      .sound = "KVT_010622_CMNCottongRubSFX.mp3",
      .barStep = kRub.bar,
      .overlays = {{cream_, -kRub.overlay, 0}, {creamFilm_, kRub.overlay, 255}},
      .nextIsRub = true,
  };
  // The only rub here that counts upwards, because the bubbles build up; hence the rising flag and
  // its own threshold. It leaves the bubbles at 255 for the rinse to remove.
  soapRub_ = {
      .sound = "KVT_010622_CMNSoapSFX.mp3",
      .barStep = kRub.bar,
      .overlays = {{bubbles_, kRub.overlay, 255}, {creamFilm_, -kRub.overlay, 0}},
      .threshold = levels::kOverlayFilled,
      .rising = true,
      .nextIsRub = true,
  };
  // Its loop starts at the pick-up already.
  rinseRub_ = {
      .sound = "KVT_010622_CMNShowerSFX.mp3",
      .barStep = kRub.bar,
      // The tub dirt keeps the opacity of the last counted move.
      .overlays = {{bubbles_, -kRub.overlay, 0}, {dirt_, -kRub.overlay, {}}},
      .nextIsRub = true,
  };
  // nextIsRub stays unset, since the sub-scene ends after this rub.
  floorRub_ = {
      .sound = "KVT_010622_CMNTowelRubSnd.mp3",
      .barStep = kRub.bar,
      .overlays = {{puddle_, -kRub.overlay, 0}},
  };

  levels::slideIn(tray_, kTraySlide);
}

// The rows hold the addresses of drags_ elements, so the tools filled in by buildSubScene are read
// through them at the time of use.
void TubRepair::buildDragSteps() {
  dragSteps_ = {{
      {.step = 3,
       .tool = &drags_[kGlue],
       .target = targetBox_,
       .at = kGlueSpot,
       .dropped = [this] { glue(); }},
      {.step = 4,
       .tool = &drags_[kCreamTube],
       .target = targetBox_,
       .at = kCreamSpot,
       .dropped = [this] { squeezeCream(); }},
  }};
}

void TubRepair::AllTouchSet() {
  switch (StepNo) {
    case 5:
      levels::placeTargetBox(targetBox_, kCreamSpot);
      // There is no tool to arm in this step. The flag takes its place and is what stepTouchMoved
      // hands to rub as the dragging state.
      rubbing_.finger = true;
      levels::rubHint(*this, targetBox_->position());
      break;
    case 6:
      // In the rub steps the box serves the hint and the reward; the rubbing itself is tested
      // against the film, the bubbles or the puddle.
      levels::armDrag(*this, drags_[kSoap], 254, targetBox_, kCreamSpot);
      break;
    case 7:
      levels::armDrag(*this, drags_[kHandShower], 254, targetBox_, kBubbleSpot);
      break;
    case 8:
      levels::armDrag(*this, towel_, 254, targetBox_, kPuddleSpot);
      break;
    default:
      levels::armDragStep(*this, dragSteps_, StepNo);
      break;
  }
}

void TubRepair::stepTouchBegan(engine::Vec2 point) {
  if (levels::dragStepBegan(*this, dragSteps_, StepNo, point)) return;
  if (levels::pickUp(*this, drags_[kSoap], point, 254)) return;
  if (levels::pickUp(*this, drags_[kHandShower], point, 254)) {
    // The hand shower runs from the moment it is in hand, on or off the tub.
    if (rubbing_.soundFlag == 0) {
      // Marks the loop as running, so that rubbing does not start the same sound a second time.
      // The id is kept in the rubbing state for whoever stops it.
      rubbing_.soundFlag = 1;
      rubbing_.soundId = levels::playObjectSound("KVT_010622_CMNShowerSFX.mp3", true);
    }
    handShowerParticles_->resetSystem();
    return;
  }
  levels::pickUp(*this, towel_, point, 254);
}

// Each follow call answers false unless its own tool is in hand, so one branch at most handles a
// move. Within a branch, everything after the rub belongs to the finishing move alone.
void TubRepair::stepTouchMoved(engine::Vec2 point) {
  if (levels::dragStepMoved(*this, dragSteps_, StepNo, point)) return;
  if (levels::fingerFollow(*this, rubbing_, point, probe_)) {
    if (levels::rub(*this, rubbing_, creamRub_, rubbing_.finger, probe_, cream_) !=
        levels::Rubbed::Done) {
      return;
    }
    // The finger may still be down, so the probe is taken off the tub before the soap's step uses
    // it.
    probe_->setPosition(levels::kParked);
    levels::slideIn(tray_, kTraySlide);
    nextStep(6, 0.51);
  } else if (levels::follow(*this, drags_[kSoap], point, probe_)) {
    if (levels::rub(*this, rubbing_, soapRub_, drags_[kSoap].dragging, probe_, creamFilm_) !=
        levels::Rubbed::Done) {
      return;
    }
    levels::dragged(drags_[kSoap])->runAction(levels::goHome(drags_[kSoap], [this] {
      levels::slideOut(tray_, kTraySlide, [this] {
        // Done in the slide's callback, when the tray is out of sight. Step 7 waits for the tray
        // to be back as well.
        tools_[kSoap]->setVisible(false);
        tools_[kHandShower]->setVisible(true);
        levels::slideIn(tray_, kTraySlide, 0.2, [this] { nextStep(7, 0.1); });
      });
    }));
  } else if (levels::follow(*this, drags_[kHandShower], point, probe_, kShowerProbe)) {
    if (levels::rub(*this, rubbing_, rinseRub_, drags_[kHandShower].dragging, probe_, bubbles_) !=
        levels::Rubbed::Done) {
      return;
    }
    // A finished rinse does not pass through the missed-drop branch of stepTouchEnded, so the
    // spray has to be stopped here too.
    handShowerParticles_->stopSystem();
    swapToHandShower();
  } else if (levels::follow(*this, towel_, point, probe_, kTowelProbe)) {
    if (levels::rub(*this, rubbing_, floorRub_, towel_.dragging, probe_, puddle_) ==
        levels::Rubbed::Done) {
      towelOut();
    }
  }
}

// Each helper answers true when the release was its own, which ends the search.
void TubRepair::stepTouchEnded(engine::Vec2 /*point*/) {
  if (levels::dragStepEnded(*this, dragSteps_)) return;
  if (levels::missedFingerRub(*this, rubbing_, probe_, kFingerRubReArm)) return;
  if (levels::missedDrop(*this, drags_[kSoap], levels::kToolReArm, &rubbing_)) return;
  if (levels::missedDrop(*this, drags_[kHandShower], levels::kToolReArm, &rubbing_)) {
    handShowerParticles_->stopSystem();
    return;
  }
  levels::missedDrop(*this, towel_, levels::kToolReArm, &rubbing_);
}

void TubRepair::glue() {
  // The 0.8 s wait matches the tube's approach, 0.5 s of moving and 0.3 s of turning. The 5.5 s
  // fade outlasts the 4 s line and continues while the tube goes home.
  glueTrace_->runAction(act::sequence(act::delay(0.8), act::fadeIn(5.5)));
  std::vector<engine::FiniteAction*> path{
      act::moveTo(0.5, {270, 559}),
      act::callFunc(
          [this] { loopSound_ = levels::playObjectSound("KVT_010622_CMNTubeCreamSFX.mp3", true); }),
      act::rotateTo(0.3, 30),
  };
  for (const engine::Vec2 at : kGlueLine) path.push_back(act::moveTo(0.5, at));
  // Has to stop before setGlue, which stores the clock's sound in the same loopSound_.
  path.push_back(act::callFunc([this] { engine::Audio::instance().stop(loopSound_); }));
  // This way out and the later slide in with kTraySlide must cover equal distances, or the tray
  // would come to rest somewhere else.
  path.push_back(levels::goHome(
      drags_[kGlue], [this] { levels::slideOut(tray_, kTrayOutAtOnce, [this] { setGlue(); }); }));
  levels::dragged(drags_[kGlue])->runAction(act::sequence(std::move(path)));
}

void TubRepair::setGlue() {
  tools_[kGlue]->setVisible(false);
  tools_[kCreamTube]->setVisible(true);
  backdrop_->runAction(act::fadeIn(0.5));
  // The clock grows for 0.5 s, runs for 2 s and shrinks for 0.5 s. The two fades and the full turn
  // of the hand last the same 2 s as the delay, so a change to one means changing all.
  clock_->runAction(act::sequence(act::easeBackOut(act::scaleTo(0.5, 1)), act::callFunc([this] {
                                    loopSound_ =
                                        levels::playObjectSound("KVT_010622_CMNClockSFX.mp3", true);
                                    glueTrace_->runAction(act::fadeOut(2));
                                    crack_->runAction(act::fadeOut(2));
                                    clockHand2_->runAction(act::rotateBy(2, 360));
                                  }),
                                  act::delay(2), act::callFunc([this] {
                                    engine::Audio::instance().stop(loopSound_);
                                    backdrop_->runAction(act::fadeOut(0.5));
                                  }),
                                  act::easeBackIn(act::scaleTo(0.5, 0)), act::callFunc([this] {
                                    Gen.PlayCompPar(this, targetBox_->position(), true);
                                    levels::slideIn(tray_, kTraySlide);
                                    // Step 4 opens just after the tray has brought in the cream
                                    // tube.
                                    nextStep(4, 0.51);
                                  })));
}

// The cast relies on the dragged node being the in-hand copy, a sprite whose picture is swapped
// during each squeeze.
void TubRepair::squeezeCream() {
  auto* tube = static_cast<engine::Sprite*>(levels::dragged(drags_[kCreamTube]));
  const auto squeeze = [this, tube] {
    levels::squeezeDrop(tube, tubeDrop_, "KVT_010622_V2S2UTool31.png", "KVT_010622_V2S2UTool3.png",
                        [this] { cream_->setScale(cream_->scale() + 0.5F); });
  };
  tube->runAction(levels::squeezeTwice(*this, {466, 566}, targetBox_, squeeze,
                                       levels::goHome(drags_[kCreamTube], [this] {
                                         levels::barDown(rubbing_);
                                         // The tray stays out while the finger rubs the cream in.
                                         levels::slideOut(tray_, kTraySlide, [this] {
                                           tools_[kCreamTube]->setVisible(false);
                                           tools_[kSoap]->setVisible(true);
                                         });
                                         // Sits outside the slide's callback, so the 0.71 s alone
                                         // must give the tray time to leave. The soap is already
                                         // on it and comes in when the finger rub is done.
                                         nextStep(5, 0.71);
                                       })));
}

// Sends the hand shower home and the tray away, then brings in the towel by itself. The tray does
// not return after this.
void TubRepair::swapToHandShower() {
  levels::dragged(drags_[kHandShower])->runAction(levels::goHome(drags_[kHandShower], [this] {
    levels::slideOut(tray_, kTraySlide, [this] {
      tools_[kHandShower]->setVisible(false);
      levels::slideIn(towel_.rest, kTraySlide);
      nextStep(8, 0.51);
    });
  }));
}

void TubRepair::towelOut() {
  // Going home first gives the slide its usual starting point; from wherever the rub ended, the
  // same distance might leave the towel in view. The scene changes only once the slide is over.
  towel_.rest->runAction(act::sequence(act::moveTo(0.5, kTowelHome), act::callFunc([this] {
                                         levels::slideOut(towel_.rest, kTraySlide, [this] {
                                           moveToSubScene(3, &View3::createScene);
                                         });
                                       })));
}
