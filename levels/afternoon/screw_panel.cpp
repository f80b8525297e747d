/*
 * Runs a screw repair as a chain of small mechanics, each ending by arming a step number the level
 * supplied in `numbers.steps`, so the level can put its own work between them. Unscrewing taps,
 * dropped new screws and tightening taps are three passes over `screws`, all counted by the one
 * `turns_`, which must be back at 0 before the next pass begins. A screw's visibility doubles as
 * the state of its hole: hidden means empty. Tool pictures are changed while the tray is out.
 */
#include "levels/afternoon/screw_panel.h"

#include <utility>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/sprite.h"
#include "levels/level_scene.h"
#include "shell/gen.h"

namespace view12 {

namespace act = engine::act;

void ScrewPanel::open(engine::Node* tapped) {
  scene->accept(tapped);
  levels::openCloseUp(closeUp);
  levels::slideIn(tray, kTraySlide, 0.5);
  scene->nextStep(numbers.steps.opened, 1.1);
}

// The glide and the turn take 0.5 + 0.3 = 0.8 s, so arming at 0.81 s finds the driver at rest on
// the first screw.
void ScrewPanel::fitDriver(int next) {
  driver->runAction(
      act::sequence(act::moveTo(0.5, numbers.driverPoints[0]), act::rotateTo(0.3, -30)));
  scene->nextStep(next, 0.81);
}

void ScrewPanel::unscrew() { turn(false); }

void ScrewPanel::tighten() { turn(true); }

// Each tap works on screw `turns_ - 1`. With three screws, the first tap turns screw 0 and then
// moves the driver to `driverPoints[1]`; the third makes `last()` true and sends the driver home
// instead, so the points are not read past their end.
void ScrewPanel::turn(bool tightening) {
  scene->accept(driver);
  ++turns_;
  driverSound_ = levels::playObjectSound("KVT_010622_CMNScrewDriverSFX.mp3", true);
  auto* turning = act::animate("KVT_010622_V12UTool1A%d.png", 1, 4, 0.2, 2);
  const auto screw = static_cast<size_t>(turns_ - 1);
  // False for every tightening turn, whatever the panel's flag says, so the reward for tightening
  // waits until the driver is home.
  const bool vanishes = !tightening && numbers.screwsVanishAfterTurn;
  if (tightening) {
    screws[screw]->runAction(act::repeat(act::rotateBy(0.8, 360), 2));
  } else if (!vanishes) {
    screws[screw]->runAction(act::sequence(act::repeat(act::rotateBy(0.8, 360), 2), act::hide()));
  }
  const bool lastScrew = last();
  auto* turned = act::callFunc([this, screw, vanishes, lastScrew] {
    engine::Audio::instance().stop(driverSound_);
    if (!vanishes) return;
    screws[screw]->setVisible(false);
    if (lastScrew) reward(piece);
  });
  const int again = tightening ? numbers.steps.tighten : numbers.steps.unscrew;
  if (!lastScrew) {
    driver->runAction(act::sequence(turning, turned,
                                    act::moveTo(0.5, numbers.driverPoints[screw + 1]),
                                    act::callFunc([this, again] { scene->nextStep(again, 0.1); })));
    return;
  }
  driver->runAction(act::sequence(
      turning, turned,
      levels::goHome(*(tightening ? tightener : unscrewer), [this, tightening, vanishes] {
        if (!vanishes) reward(piece);
        // `screwIn` counts the new screws with the same counter, so it has to start from 0 again.
        turns_ = 0;
        driverHome(tightening);
      })));
}

void ScrewPanel::driverHome(bool tightening) {
  if (!tightening) {
    // The tray stays out while the level's own work is done.
    levels::slideOut(tray, kTraySlide, [this] {
      unscrewer->rest->setVisible(false);
      afterUnscrewing->rest->setVisible(true);
      scene->nextStep(numbers.steps.unscrewed, 0.1);
    });
  } else if (afterTightening != nullptr) {
    swapTray(
        kTraySlide,
        [this] {
          tightener->rest->setVisible(false);
          afterTightening->rest->setVisible(true);
        },
        numbers.steps.tightened);
  } else {
    levels::slideOut(tray, kTraySlide, [this] {
      tightener->rest->setVisible(false);
      scene->nextStep(numbers.steps.tightened, 0.1);
    });
  }
}

void ScrewPanel::armScrews() {
  for (auto& screw : trayScrews) screw.marker->setOpacity(254);
  const levels::DragTool* from = nullptr;
  for (auto& screw : trayScrews) {
    if (screw.rest->isVisible()) {
      from = &screw;
      break;
    }
  }
  // The first empty hole gets the hint and ends the search, so one arming shows one hint at most.
  for (size_t k = 0; k < screws.size(); ++k) {
    if (screws[k]->isVisible()) continue;
    if (numbers.hintFromScrewOfHole) {
      // The tray screw's position is relative to its parent, so it goes through world space into
      // the scene's before the hint can use it.
      const engine::Node* rest = trayScrews[k].rest;
      scene->dragHint(
          scene->convertToNodeSpace(rest->parent()->convertToWorldSpace(rest->position())),
          holes[k]->position());
    } else if (from != nullptr) {
      scene->dragHint(from->marker->position(), holes[k]->position());
    }
    return;
  }
}

bool ScrewPanel::pickScrew(engine::Vec2 point) {
  for (auto& screw : trayScrews) {
    // A spot keeps its code once its screw is in a hole.
    if (screw.rest->isVisible() && levels::pickUp(*scene, screw, point, 254)) return true;
  }
  return false;
}

bool ScrewPanel::moveScrew(engine::Vec2 point) {
  for (auto& screw : trayScrews) {
    if (!levels::follow(*scene, screw, point, probe)) continue;
    for (size_t k = 0; k < holes.size(); ++k) {
      // Filled holes are skipped, and the hole's index, not the tray screw's, decides which fitted
      // screw appears later. A tray screw may therefore go into whichever empty hole it meets
      // first.
      if (screws[k]->isVisible() || !levels::boxesMeet(screw.copy, holes[k])) continue;
      screw.dragging = false;
      placeScrew(k);
      return true;
    }
  }
  return false;
}

bool ScrewPanel::missScrew() {
  for (auto& screw : trayScrews) {
    if (levels::missedDrop(*scene, screw, levels::kToolReArm)) return true;
  }
  return false;
}

void ScrewPanel::placeScrew(size_t hole) {
  trayScrews[0].copy->runAction(act::sequence(act::moveTo(0.5, holes[hole]->position()),
                                              act::place(levels::kParked),
                                              act::callFunc([this, hole] { screwIn(hole); })));
}

void ScrewPanel::screwIn(size_t hole) {
  screws[hole]->setVisible(true);
  reward(holes[hole]);
  ++turns_;
  if (!last()) {
    scene->nextStep(numbers.steps.placeScrew, 0.1);
    return;
  }
  swapTray(
      kTrayOutNow,
      [this] {
        tightener->rest->setVisible(true);
        // Tightening begins again at screw 0.
        turns_ = 0;
      },
      numbers.steps.placed);
}

// `delay` runs from this call, not from the end of the closing: a short one arms `next` while the
// close-up is still going away.
void ScrewPanel::close(int next, double delay) {
  levels::closeCloseUp(closeUp, [this] { reward(roomPiece); });
  scene->nextStep(next, delay);
}

// `middle` runs once the tray is out, after this call has returned, so the callback owns it. With
// the default `rearm` the step is armed 0.7 + 0.1 = 0.8 s after `middle`.
void ScrewPanel::swapTray(const levels::Slide& out, std::function<void()> middle, int step,
                          double rearm) {
  levels::slideOut(tray, out, [this, middle = std::move(middle), step, rearm] {
    middle();
    levels::slideIn(tray, kTraySlide, 0.2);
    // The tray is in 0.2 s plus its 0.5 s slide later.
    tray->runAction(act::sequence(
        act::delay(0.7), act::callFunc([this, step, rearm] { scene->nextStep(step, rearm); })));
  });
}

void ScrewPanel::reward(const engine::Node* at) { Gen.PlayCompPar(scene, at->position(), true); }

}  // namespace view12
