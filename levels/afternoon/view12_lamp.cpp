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

// Where the screwdriver copy stands, turned by -30 degrees, on lamp screw n.
constexpr std::array<engine::Vec2, 2> kDriverPoints{{{406, 146}, {392, 76}}};
constexpr engine::Vec2 kLampSpot{584, 737};
constexpr engine::Vec2 kScrewSpot{303, 328};
constexpr engine::Vec2 kTurnSpot{386, 619};
// Shared by the tap that opens the socket at step 14 and the drop of the tool at step 15.
constexpr engine::Vec2 kSocketSpot{372, 287};
constexpr engine::Vec2 kHolesSpot{383, 445};
constexpr engine::Vec2 kCurtainSpot{248, 798};
// The quicker slide out that brings the new screws.
constexpr levels::Slide kTrayOutQuick{.distance = 800, .seconds = 0.3};

// Steps 13 and 18 are what the drag rows pass to fitDriver, and 16 is where fitSocket leads. Step
// 15 is absent because the socket tool is no part of the screw work. Both flags are the reverse of
// the clock's.
constexpr view12::PanelNumbers kLampPanel{
    .steps = {.opened = 12,
              .unscrew = 13,
              .unscrewed = 14,
              .placeScrew = 16,
              .placed = 17,
              .tighten = 18,
              .tightened = 19},
    .driverPoints = kDriverPoints,
    .screwsVanishAfterTurn = false,
    .hintFromScrewOfHole = true,
};

}  // namespace

// afterTightening is null because step 19 is a tap on lampPart_, not the use of another tool.
void View12::finishLamp() {
  lamp_.numbers = kLampPanel;
  lamp_.scene = this;
  lamp_.roomPiece = nightLamp_;
  lamp_.piece = bigLamp_;
  lamp_.unscrewer = &lampTools_[kLampDriver];
  lamp_.afterUnscrewing = &lampTools_[kSocketTool];
  lamp_.tightener = &lampTools_[kLampTightener];
  lamp_.afterTightening = nullptr;
  // None of these rows sets a probe, unlike the clock's steps 5 and 6.
  lampDrags_ = {{
      {.step = 12,
       .tool = &lampTools_[kLampDriver],
       .target = targetBox_,
       .at = kScrewSpot,
       .dropped = [this] { lamp_.fitDriver(13); }},
      {.step = 15,
       .tool = &lampTools_[kSocketTool],
       .target = targetBox_,
       .at = kSocketSpot,
       .dropped = [this] { fitSocket(); }},
      {.step = 17,
       .tool = &lampTools_[kLampTightener],
       .target = targetBox_,
       .at = kScrewSpot,
       .dropped = [this] { lamp_.fitDriver(18); }},
  }};
}

// Steps 12, 15 and 17 fall to the default and are armed from their drag rows; the other steps from
// 11 to 22 have a case each.
void View12::armLamp() {
  switch (StepNo) {
    case 11:
      moveTargetBox(kLampSpot);
      nightLamp_->setOpacity(254);
      tapHint(nightLamp_->position());
      break;
    case 13:
      moveTargetBox(kTurnSpot);
      lamp_.driver->setOpacity(254);
      tapHint(lamp_.driver->position());
      break;
    case 14:
      moveTargetBox(kSocketSpot);
      // Here the box itself takes the tap, as at step 21. The codes differ, 254 here and 252
      // there, so stepTouchBegan can choose between openSocket and closeCurtains.
      targetBox_->setOpacity(254);
      tapHint(targetBox_->position());
      break;
    case 16:
      moveTargetBox(kHolesSpot);
      lamp_.armScrews();
      break;
    case 18:
      moveTargetBox(kTurnSpot);
      // 254 on this same driver meant unscrewing at step 13.
      lamp_.driver->setOpacity(252);
      tapHint(lamp_.driver->position());
      break;
    case 19:
      moveTargetBox(kTurnSpot);
      lampPart_->setOpacity(254);
      // lampPart_ hangs under the big lamp, so its position has to be carried into the layer
      // first.
      tapHint(inLayer(lampPart_));
      break;
    case 20:
      moveTargetBox(kTurnSpot);
      standingChild_->setOpacity(254);
      // The hint is raised 200 points above the skeleton's position; toBed raises its effect by
      // the same amount.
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
      armDragRow(lampDrags_);
      break;
  }
}

// There is no rub among the lamp's steps, so a move the drag rows refuse goes straight to the
// screws.
void View12::lampMove(engine::Vec2 point) {
  if (levels::dragStepMoved(*this, lampDrags_, StepNo, point)) return;
  lamp_.moveScrew(point);
}

// The close-up is already open, so this changes the socket's texture and brings in the tray with
// the tool for step 15.
void View12::openSocket() {
  accept(targetBox_);
  socket_->setTexture("KVT_010622_V12L2LampBS2.png");
  Gen.PlayCompPar(this, targetBox_->position(), true);
  levels::slideIn(lamp_.tray, view12::kTraySlide);
  nextStep(15, 0.51);
}

// The tray swap and the mending start together. The copy needs 0.5 seconds to reach the socket and
// the third texture stays for 0.3, so the last one appears at 0.8; the 0.81 passed with step 16
// falls just after it.
void View12::fitSocket() {
  lamp_.swapTray(
      kTrayOutQuick,
      [this] {
        for (auto& screw : lamp_.trayScrews) screw.rest->setVisible(true);
      },
      16, 0.81);
  // The copy is parked before the texture changes, so the tool is gone when the socket starts to
  // look mended.
  lampTools_[kSocketTool].copy->runAction(
      act::sequence(act::moveTo(0.5, targetBox_->position()), act::place(levels::kParked),
                    act::callFunc([this] { socket_->setTexture("KVT_010622_V12L2LampBS3.png"); }),
                    act::delay(0.3), act::callFunc([this] {
                      socket_->setTexture("KVT_010622_V12L2LampBS4.png");
                      Gen.PlayCompPar(this, targetBox_->position(), true);
                    })));
}

// The room's lamp gets its new texture along with the close-up's, before the close-up closes, so
// the room never shows the old one afterwards.
void View12::closeLamp() {
  accept(lampPart_);
  lampPart_->setTexture("KVT_010622_V12L2LampU2.png");
  nightLamp_->setTexture("KVT_010622_V12NightLamp2.png");
  Gen.PlayCompPar(this, bigLamp_->position(), true);
  lamp_.close(20, 0.71);
}

// The child does not move: two separate skeletons were built in the room, and this hides one and
// shows the other.
void View12::toBed() {
  accept(standingChild_);
  standingChild_->setVisible(false);
  sleepingChild_->setVisible(true);
  Gen.PlayCompPar(this, sleepingChild_->position() + engine::Vec2{0, 200}, true);
  nextStep(21, 0.1);
}

// The curtains close by a change of texture alone; both sprites keep their positions.
void View12::closeCurtains() {
  accept(targetBox_);
  curtainLeft_->setTexture("KVT_010622_V12C11.png");
  curtainRight_->setTexture("KVT_010622_V12C12.png");
  Gen.PlayCompPar(this, targetBox_->position(), true);
  nextStep(22, 0.1);
}

// Turns the lamp's light on, then darkens the whole scene over it.
void View12::lightsOut() {
  accept(nightLamp_);
  lampLight_->setVisible(true);
  // Above every order-0 node made before it; the corner buttons stay on top.
  auto* dark = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512}, 0, 0);
  sleepingChild_->setAnimation(1, "Eye_close", true);
  // levelEnd waits in the sequence so that it runs only after the half-second fade has finished.
  dark->runAction(act::sequence(act::fadeIn(0.5),
                                act::callFunc([this] { levelEnd(background(), nextButton()); })));
}
