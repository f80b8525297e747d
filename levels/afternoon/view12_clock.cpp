// Level 11, steps 0 to 10: the wall clock opened in its close-up, unscrewed,
// its glass lifted, the dust rubbed off, a new hand and glass fitted, four new
// screws put in and tightened, and the close-up closed.
#include <array>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/afternoon/view12.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

namespace view12 = levels::view12;

// Where the screwdriver copy stands, turned by -30 degrees, on clock screw n.
constexpr std::array<engine::Vec2, 4> kDriverPoints{
    {{489, 437}, {659, 267}, {490, 99}, {322, 268}}};
constexpr engine::Vec2 kScrewSpot{386, 619};
constexpr engine::Vec2 kDialSpot{383, 445};
constexpr engine::Vec2 kSixthSpot{584, 737};
// The swaps that leave without the 0.2 s pause, and the tray's last slide
// out, quicker and at once.
constexpr levels::Slide kTrayOutNow{.distance = 800, .outWait = 0};
constexpr levels::Slide kTrayOutQuick{.distance = 800, .seconds = 0.3, .outWait = 0};

}  // namespace

void View12::armClock() {
  switch (StepNo) {
    case 0:
      roomClock_->setOpacity(254);
      tapHint(roomClock_->position());
      break;
    case 1:
      armTool(clockTools_[kDriver], kScrewSpot);
      break;
    case 2:
      moveTargetBox(kScrewSpot);
      clockDriver_->setOpacity(254);
      tapHint(clockDriver_->position());
      break;
    case 3:
      moveTargetBox(kScrewSpot);
      glass_->setOpacity(254);
      tapHint(inLayer(glass_));
      break;
    case 4:
      boxScale_ = 4;
      armTool(clockTools_[kTowel], kDialSpot);
      break;
    case 5:
      armTool(clockTools_[kHand], kDialSpot);
      break;
    case 6:
      armTool(clockTools_[kGlass], kDialSpot);
      break;
    case 7: {
      moveTargetBox(kDialSpot);
      const levels::DragTool* from = nullptr;
      for (auto& screw : clockTrayScrews_) {
        screw.marker->setOpacity(254);
        if (from == nullptr && screw.rest->isVisible()) from = &screw;
      }
      for (size_t k = 0; k < clockScrews_.size(); ++k) {
        if (from != nullptr && !clockScrews_[k]->isVisible()) {
          dragHint(from->marker->position(), clockHoles_[k]->position());
          break;
        }
      }
      break;
    }
    case 8:
      armTool(clockTools_[kTightener], kScrewSpot);
      break;
    case 9:
      moveTargetBox(kScrewSpot);
      clockDriver_->setOpacity(252);
      tapHint(clockDriver_->position());
      break;
    case 10:
      armTool(clockTools_[kSixth], kSixthSpot);
      break;
    default:
      break;
  }
}

void View12::clockMove(engine::Vec2 point) {
  if (levels::dragTo(*this, clockTools_[kDriver], point, targetBox_)) {
    fitClockDriver(2);
  } else if (levels::follow(*this, clockTools_[kTowel], point, probe_)) {
    if (levels::rub(*this, rubbing_, dustRub_, clockTools_[kTowel].dragging, probe_, targetBox_) !=
        levels::Rubbed::Done) {
      return;
    }
    levels::dragged(clockTools_[kTowel])->runAction(levels::goHome(clockTools_[kTowel], [this] {
      swapTray(
          clockTray_, view12::kTraySlide,
          [this] {
            clockTools_[kTowel].rest->setVisible(false);
            clockTools_[kHand].rest->setVisible(true);
          },
          5);
    }));
  } else if (levels::follow(*this, clockTools_[kHand], point, probe_)) {
    // The hand's own box is tested, not the probe's.
    if (!levels::boxesMeet(clockTools_[kHand].copy, targetBox_)) return;
    clockTools_[kHand].dragging = false;
    fitHand();
  } else if (levels::dragTo(*this, clockTools_[kGlass], point, targetBox_, probe_)) {
    fitGlass();
  } else if (levels::dragTo(*this, clockTools_[kTightener], point, targetBox_)) {
    fitClockDriver(9);
  } else if (levels::dragTo(*this, clockTools_[kSixth], point, targetBox_)) {
    closeClock();
  } else {
    for (auto& screw : clockTrayScrews_) {
      if (!levels::follow(*this, screw, point, probe_)) continue;
      for (size_t k = 0; k < clockHoles_.size(); ++k) {
        if (clockScrews_[k]->isVisible() || !levels::boxesMeet(screw.copy, clockHoles_[k])) {
          continue;
        }
        screw.dragging = false;
        placeClockScrew(k);
        return;
      }
    }
  }
}

void View12::openClock() {
  accept(roomClock_);
  levels::openCloseUp(clockCloseUp_);
  levels::slideIn(clockTray_, view12::kTraySlide, 0.5);
  nextStep(1, 1.1);
}

void View12::fitClockDriver(int next) {
  clockDriver_->runAction(
      act::sequence(act::moveTo(0.5, kDriverPoints[0]), act::rotateTo(0.3, -30)));
  nextStep(next, 0.81);
}

void View12::unscrewClock() {
  accept(clockDriver_);
  auto* turn = screwdriverTurn();
  const auto screw = static_cast<size_t>(turns_ - 1);
  if (turns_ < 4) {
    clockDriver_->runAction(act::sequence(turn, act::callFunc([this, screw] {
                                            stopScrewdriver();
                                            clockScrews_[screw]->setVisible(false);
                                          }),
                                          act::moveTo(0.5, kDriverPoints[screw + 1]),
                                          act::callFunc([this] { nextStep(2, 0.1); })));
    return;
  }
  clockDriver_->runAction(act::sequence(turn, act::callFunc([this, screw] {
                                          stopScrewdriver();
                                          clockScrews_[screw]->setVisible(false);
                                          Gen.PlayCompPar(this, bigClock_->position(), true);
                                        }),
                                        levels::goHome(clockTools_[kDriver], [this] {
                                          turns_ = 0;
                                          // The tray stays out while the glass comes off.
                                          levels::slideOut(clockTray_, view12::kTraySlide, [this] {
                                            clockTools_[kDriver].rest->setVisible(false);
                                            clockTools_[kTowel].rest->setVisible(true);
                                            nextStep(3, 0.1);
                                          });
                                        })));
}

void View12::liftGlass() {
  accept(glass_);
  glass_->runAction(act::sequence(
      act::spawn(act::jumpBy(0.5, {0, 0}, 150, 1), act::easeBackIn(act::moveBy(0.5, {0, -800}))),
      act::hide(), act::moveBy(0, {0, 800}), act::callFunc([this] {
        glass_->setTexture("KVT_010622_V12WLClockGlass2.png");
        Gen.PlayCompPar(this, bigClock_->position(), true);
        levels::barDown(rubbing_);
        levels::slideIn(clockTray_, view12::kTraySlide);
        nextStep(4, 0.51);
      })));
}

void View12::fitHand() {
  swapTray(
      clockTray_, kTrayOutNow,
      [this] {
        clockTools_[kHand].rest->setVisible(false);
        clockTools_[kGlass].rest->setVisible(true);
      },
      6);
  clockTools_[kHand].copy->runAction(act::sequence(
      act::moveTo(0.5, inLayer(bigHand2_)), act::place(levels::kParked), act::callFunc([this] {
        Gen.PlayCompPar(this, targetBox_->position(), true);
        bigHand2_->setVisible(true);
      })));
}

void View12::fitGlass() {
  swapTray(
      clockTray_, kTrayOutNow,
      [this] {
        clockTools_[kGlass].rest->setVisible(false);
        for (auto& screw : clockTrayScrews_) screw.rest->setVisible(true);
      },
      7);
  clockTools_[kGlass].copy->runAction(act::sequence(
      act::moveTo(0.5, inLayer(glass_)), act::place(levels::kParked), act::callFunc([this] {
        Gen.PlayCompPar(this, targetBox_->position(), true);
        glass_->setVisible(true);
      })));
}

void View12::placeClockScrew(size_t hole) {
  clockTrayScrews_[0].copy->runAction(
      act::sequence(act::moveTo(0.5, clockHoles_[hole]->position()), act::place(levels::kParked),
                    act::callFunc([this, hole] {
                      clockScrews_[hole]->setVisible(true);
                      Gen.PlayCompPar(this, clockHoles_[hole]->position(), true);
                      if (turns_++ < 3) {
                        nextStep(7, 0.1);
                        return;
                      }
                      swapTray(
                          clockTray_, kTrayOutNow,
                          [this] {
                            clockTools_[kTightener].rest->setVisible(true);
                            turns_ = 0;
                          },
                          8);
                    })));
}

void View12::tightenClock() {
  accept(clockDriver_);
  auto* turn = screwdriverTurn();
  const auto screw = static_cast<size_t>(turns_ - 1);
  clockScrews_[screw]->runAction(act::repeat(act::rotateBy(0.8, 360), 2));
  if (turns_ < 4) {
    clockDriver_->runAction(act::sequence(turn, act::callFunc([this] { stopScrewdriver(); }),
                                          act::moveTo(0.5, kDriverPoints[screw + 1]),
                                          act::callFunc([this] { nextStep(9, 0.1); })));
    return;
  }
  clockDriver_->runAction(act::sequence(turn, act::callFunc([this] { stopScrewdriver(); }),
                                        levels::goHome(clockTools_[kTightener], [this] {
                                          Gen.PlayCompPar(this, bigClock_->position(), true);
                                          turns_ = 0;
                                          swapTray(
                                              clockTray_, view12::kTraySlide,
                                              [this] {
                                                clockTools_[kTightener].rest->setVisible(false);
                                                clockTools_[kSixth].rest->setVisible(true);
                                              },
                                              10);
                                        })));
}

void View12::closeClock() {
  levels::slideOut(clockTray_, kTrayOutQuick);
  clockTools_[kSixth].copy->runAction(act::sequence(
      act::moveTo(0.5, targetBox_->position()), act::place(levels::kParked), act::callFunc([this] {
        bigClock_->setTexture("KVT_010622_V12WLClock1.png");
        roomClock_->setTexture("KVT_010622_V12Clock2.png");
        roomHand2_->setVisible(true);
        Gen.PlayCompPar(this, targetBox_->position(), true);
        levels::closeCloseUp(clockCloseUp_,
                             [this] { Gen.PlayCompPar(this, roomClock_->position(), true); });
        nextStep(11, 0.51);
      })));
}
