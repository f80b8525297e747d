// Level 11, steps 11 to 22: the night lamp opened in its close-up,
// unscrewed, its socket mended, two new screws put in and tightened, the
// close-up closed; then the child to bed, the curtains closed and the lamp
// switched on, and the level end.
#include <array>

#include "engine/actions.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "levels/afternoon/view12.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

namespace view12 = levels::view12;

// Where the screwdriver copy stands, turned by -30 degrees, on lamp screw n.
constexpr std::array<engine::Vec2, 2> kDriverPoints{{{406, 146}, {392, 76}}};
constexpr engine::Vec2 kLampSpot{584, 737};
constexpr engine::Vec2 kScrewSpot{303, 328};
constexpr engine::Vec2 kTurnSpot{386, 619};
constexpr engine::Vec2 kSocketSpot{372, 287};
constexpr engine::Vec2 kHolesSpot{383, 445};
constexpr engine::Vec2 kCurtainSpot{248, 798};
// The swap that leaves without the 0.2 s pause, and the quicker slide out
// that brings the new screws.
constexpr levels::Slide kTrayOutNow{.distance = 800, .outWait = 0};
constexpr levels::Slide kTrayOutQuick{.distance = 800, .seconds = 0.3};

}  // namespace

void View12::armLamp() {
  switch (StepNo) {
    case 11:
      moveTargetBox(kLampSpot);
      nightLamp_->setOpacity(254);
      tapHint(nightLamp_->position());
      break;
    case 12:
      armTool(lampTools_[kLampDriver], kScrewSpot);
      break;
    case 13:
      moveTargetBox(kTurnSpot);
      lampDriver_->setOpacity(254);
      tapHint(lampDriver_->position());
      break;
    case 14:
      moveTargetBox(kSocketSpot);
      targetBox_->setOpacity(254);
      tapHint(targetBox_->position());
      break;
    case 15:
      armTool(lampTools_[kSocketTool], kSocketSpot);
      break;
    case 16:
      moveTargetBox(kHolesSpot);
      for (auto& screw : lampTrayScrews_) screw.marker->setOpacity(254);
      for (size_t k = 0; k < lampScrews_.size(); ++k) {
        if (!lampScrews_[k]->isVisible()) {
          dragHint(inLayer(lampTrayScrews_[k].rest), lampHoles_[k]->position());
          break;
        }
      }
      break;
    case 17:
      armTool(lampTools_[kLampTightener], kScrewSpot);
      break;
    case 18:
      moveTargetBox(kTurnSpot);
      lampDriver_->setOpacity(252);
      tapHint(lampDriver_->position());
      break;
    case 19:
      moveTargetBox(kTurnSpot);
      lampPart_->setOpacity(254);
      tapHint(inLayer(lampPart_));
      break;
    case 20:
      moveTargetBox(kTurnSpot);
      standingChild_->setOpacity(254);
      tapHint(standingChild_->position() + engine::Vec2{0, 200});
      break;
    case 21:
      moveTargetBox(kCurtainSpot);
      targetBox_->setOpacity(252);
      tapHint(targetBox_->position());
      break;
    case 22:
      moveTargetBox(kCurtainSpot);
      nightLamp_->setOpacity(252);
      tapHint(nightLamp_->position());
      break;
    default:
      break;
  }
}

void View12::lampMove(engine::Vec2 point) {
  if (levels::dragTo(*this, lampTools_[kLampDriver], point, targetBox_)) {
    fitLampDriver(13);
  } else if (levels::dragTo(*this, lampTools_[kSocketTool], point, targetBox_)) {
    fitSocket();
  } else if (levels::dragTo(*this, lampTools_[kLampTightener], point, targetBox_)) {
    fitLampDriver(18);
  } else {
    for (auto& screw : lampTrayScrews_) {
      if (!levels::follow(*this, screw, point, probe_)) continue;
      for (size_t k = 0; k < lampHoles_.size(); ++k) {
        if (lampScrews_[k]->isVisible() || !levels::boxesMeet(screw.copy, lampHoles_[k])) {
          continue;
        }
        screw.dragging = false;
        placeLampScrew(k);
        return;
      }
    }
  }
}

void View12::openLamp() {
  accept(nightLamp_);
  levels::openCloseUp(lampCloseUp_);
  levels::slideIn(lampTray_, view12::kTraySlide, 0.5);
  nextStep(12, 1.1);
}

void View12::fitLampDriver(int next) {
  lampDriver_->runAction(
      act::sequence(act::moveTo(0.5, kDriverPoints[0]), act::rotateTo(0.3, -30)));
  nextStep(next, 0.81);
}

void View12::unscrewLamp() {
  accept(lampDriver_);
  auto* turn = screwdriverTurn();
  const auto screw = static_cast<size_t>(turns_ - 1);
  lampScrews_[screw]->runAction(
      act::sequence(act::repeat(act::rotateBy(0.8, 360), 2), act::hide()));
  if (turns_ < 2) {
    lampDriver_->runAction(act::sequence(turn, act::callFunc([this] { stopScrewdriver(); }),
                                         act::moveTo(0.5, kDriverPoints[screw + 1]),
                                         act::callFunc([this] { nextStep(13, 0.1); })));
    return;
  }
  lampDriver_->runAction(act::sequence(turn, act::callFunc([this] { stopScrewdriver(); }),
                                       levels::goHome(lampTools_[kLampDriver], [this] {
                                         Gen.PlayCompPar(this, bigLamp_->position(), true);
                                         turns_ = 0;
                                         // The tray stays out while the socket is opened.
                                         levels::slideOut(lampTray_, view12::kTraySlide, [this] {
                                           lampTools_[kLampDriver].rest->setVisible(false);
                                           lampTools_[kSocketTool].rest->setVisible(true);
                                           nextStep(14, 0.1);
                                         });
                                       })));
}

void View12::openSocket() {
  accept(targetBox_);
  socket_->setTexture("KVT_010622_V12L2LampBS2.png");
  Gen.PlayCompPar(this, targetBox_->position(), true);
  levels::slideIn(lampTray_, view12::kTraySlide);
  nextStep(15, 0.51);
}

void View12::fitSocket() {
  swapTray(
      lampTray_, kTrayOutQuick,
      [this] {
        for (auto& screw : lampTrayScrews_) screw.rest->setVisible(true);
      },
      16, 0.81);
  lampTools_[kSocketTool].copy->runAction(
      act::sequence(act::moveTo(0.5, targetBox_->position()), act::place(levels::kParked),
                    act::callFunc([this] { socket_->setTexture("KVT_010622_V12L2LampBS3.png"); }),
                    act::delay(0.3), act::callFunc([this] {
                      socket_->setTexture("KVT_010622_V12L2LampBS4.png");
                      Gen.PlayCompPar(this, targetBox_->position(), true);
                    })));
}

void View12::placeLampScrew(size_t hole) {
  lampTrayScrews_[0].copy->runAction(
      act::sequence(act::moveTo(0.5, lampHoles_[hole]->position()), act::place(levels::kParked),
                    act::callFunc([this, hole] {
                      lampScrews_[hole]->setVisible(true);
                      Gen.PlayCompPar(this, lampHoles_[hole]->position(), true);
                      if (turns_++ < 1) {
                        nextStep(16, 0.1);
                        return;
                      }
                      swapTray(
                          lampTray_, kTrayOutNow,
                          [this] {
                            lampTools_[kLampTightener].rest->setVisible(true);
                            turns_ = 0;
                          },
                          17);
                    })));
}

void View12::tightenLamp() {
  accept(lampDriver_);
  auto* turn = screwdriverTurn();
  const auto screw = static_cast<size_t>(turns_ - 1);
  lampScrews_[screw]->runAction(act::repeat(act::rotateBy(0.8, 360), 2));
  if (turns_ < 2) {
    lampDriver_->runAction(act::sequence(turn, act::callFunc([this] { stopScrewdriver(); }),
                                         act::moveTo(0.5, kDriverPoints[screw + 1]),
                                         act::callFunc([this] { nextStep(18, 0.1); })));
    return;
  }
  lampDriver_->runAction(act::sequence(turn, act::callFunc([this] { stopScrewdriver(); }),
                                       levels::goHome(lampTools_[kLampTightener], [this] {
                                         Gen.PlayCompPar(this, bigLamp_->position(), true);
                                         turns_ = 0;
                                         levels::slideOut(lampTray_, view12::kTraySlide, [this] {
                                           lampTools_[kLampTightener].rest->setVisible(false);
                                           nextStep(19, 0.1);
                                         });
                                       })));
}

void View12::closeLamp() {
  accept(lampPart_);
  lampPart_->setTexture("KVT_010622_V12L2LampU2.png");
  nightLamp_->setTexture("KVT_010622_V12NightLamp2.png");
  Gen.PlayCompPar(this, bigLamp_->position(), true);
  levels::closeCloseUp(lampCloseUp_,
                       [this] { Gen.PlayCompPar(this, nightLamp_->position(), true); });
  nextStep(20, 0.71);
}

void View12::toBed() {
  accept(standingChild_);
  standingChild_->setVisible(false);
  sleepingChild_->setVisible(true);
  Gen.PlayCompPar(this, sleepingChild_->position() + engine::Vec2{0, 200}, true);
  nextStep(21, 0.1);
}

void View12::closeCurtains() {
  accept(targetBox_);
  curtainLeft_->setTexture("KVT_010622_V12C11.png");
  curtainRight_->setTexture("KVT_010622_V12C12.png");
  Gen.PlayCompPar(this, targetBox_->position(), true);
  nextStep(22, 0.1);
}

void View12::lightsOut() {
  accept(nightLamp_);
  lampLight_->setVisible(true);
  // Above every order-0 node made before it; the corner buttons stay on top.
  auto* dark = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512}, 0, 0);
  sleepingChild_->setAnimation(1, "Eye_close", true);
  dark->runAction(act::sequence(act::fadeIn(0.5),
                                act::callFunc([this] { levelEnd(background(), nextButton()); })));
}
