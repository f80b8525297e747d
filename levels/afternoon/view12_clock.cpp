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

// Where the screwdriver copy stands, turned by -30 degrees, on clock screw n.
constexpr std::array<engine::Vec2, 4> kDriverPoints{
    {{489, 437}, {659, 267}, {490, 99}, {322, 268}}};
// Close to the first hole at {383, 617}, so the driver is dropped on the top screw.
constexpr engine::Vec2 kScrewSpot{386, 619};
// Near the middle of the four holes; the towel, hand, glass and new screws all aim here.
constexpr engine::Vec2 kDialSpot{383, 445};
constexpr engine::Vec2 kSixthSpot{584, 737};
// The tray's last slide out, quicker and at once.
constexpr levels::Slide kTrayOutQuick{.distance = 800, .seconds = 0.3, .outWait = 0};

// These numbers have to agree with the rest of the clock's steps: 2 and 9 are what the drag rows
// pass to fitDriver, 7 is where fitGlass leads, and 10 is the row that calls closeClock.
// Renumbering one place alone would leave a step with nothing armed.
constexpr view12::PanelNumbers kClockPanel{
    .steps = {.opened = 1,
              .unscrew = 2,
              .unscrewed = 3,
              .placeScrew = 7,
              .placed = 8,
              .tighten = 9,
              .tightened = 10},
    .driverPoints = kDriverPoints,
    .screwsVanishAfterTurn = true,
    .hintFromScrewOfHole = false,
};

}  // namespace

// Gives the generic panel its scene, pieces and tools. The tools are passed as addresses of
// elements in this object's own arrays, so they stay valid as long as the scene does.
void View12::finishClock() {
  clock_.numbers = kClockPanel;
  clock_.scene = this;
  clock_.roomPiece = roomClock_;
  clock_.piece = bigClock_;
  clock_.unscrewer = &clockTools_[kDriver];
  clock_.afterUnscrewing = &clockTools_[kTowel];
  clock_.tightener = &clockTools_[kTightener];
  clock_.afterTightening = &clockTools_[kSixth];
  // One row per step in which a tool is dragged to a place. Step 4 has no row because the towel
  // rubs instead of dropping, and step 7 has none because the panel handles the screws itself.
  clockDrags_ = {{
      {.step = 1,
       .tool = &clockTools_[kDriver],
       .target = targetBox_,
       .at = kScrewSpot,
       .dropped = [this] { clock_.fitDriver(2); }},
      // The hand's own box is tested, not the probe's.
      {.step = 5,
       .tool = &clockTools_[kHand],
       .target = targetBox_,
       .at = kDialSpot,
       .probe = probe_,
       .by = levels::DropBy::Tool,
       .dropped = [this] { fitHand(); }},
      {.step = 6,
       .tool = &clockTools_[kGlass],
       .target = targetBox_,
       .at = kDialSpot,
       .probe = probe_,
       .dropped = [this] { fitGlass(); }},
      {.step = 8,
       .tool = &clockTools_[kTightener],
       .target = targetBox_,
       .at = kScrewSpot,
       .dropped = [this] { clock_.fitDriver(9); }},
      {.step = 10,
       .tool = &clockTools_[kSixth],
       .target = targetBox_,
       .at = kSixthSpot,
       .dropped = [this] { closeClock(); }},
  }};
}

// The cases cover taps, the rub and the screws; steps 1, 5, 6, 8 and 10 fall to the default and
// are armed from their drag rows.
void View12::armClock() {
  switch (StepNo) {
    case 0:
      roomClock_->setOpacity(254);
      tapHint(roomClock_->position());
      break;
    case 2:
      moveTargetBox(kScrewSpot);
      clock_.driver->setOpacity(254);
      tapHint(clock_.driver->position());
      break;
    case 3:
      moveTargetBox(kScrewSpot);
      glass_->setOpacity(254);
      // The glass is a child of the big clock, so its own position would put the hint in the wrong
      // place.
      tapHint(inLayer(glass_));
      break;
    case 4:
      // Must come before armTool, which applies boxScale_ to the box.
      boxScale_ = 4;
      armTool(clockTools_[kTowel], kDialSpot);
      break;
    case 7:
      moveTargetBox(kDialSpot);
      clock_.armScrews();
      break;
    case 9:
      moveTargetBox(kScrewSpot);
      clock_.driver->setOpacity(252);
      tapHint(clock_.driver->position());
      break;
    default:
      armDragRow(clockDrags_);
      break;
  }
}

// Offers the move to the drag rows, then the towel, then the screws, and stops at the first that
// takes it.
void View12::clockMove(engine::Vec2 point) {
  if (levels::dragStepMoved(*this, clockDrags_, StepNo, point)) return;
  if (levels::follow(*this, clockTools_[kTowel], point, probe_)) {
    if (levels::rub(*this, rubbing_, dustRub_, clockTools_[kTowel].dragging, probe_, targetBox_) !=
        levels::Rubbed::Done) {
      return;
    }
    // Reached once the rubbing is done. The tray swap is handed to goHome as a callback and not
    // started here, and the towel gives way to the hand inside that swap, which leads to step 5.
    levels::dragged(clockTools_[kTowel])->runAction(levels::goHome(clockTools_[kTowel], [this] {
      clock_.swapTray(
          view12::kTraySlide,
          [this] {
            clockTools_[kTowel].rest->setVisible(false);
            clockTools_[kHand].rest->setVisible(true);
          },
          5);
    }));
    return;
  }
  clock_.moveScrew(point);
}

// The glass drops 800 points, is hidden, and is moved 800 back up while unseen. It ends where it
// began, so fitGlass can use its position as the landing place, and it already carries the new
// texture when it is shown again.
void View12::liftGlass() {
  accept(glass_);
  glass_->runAction(act::sequence(
      act::spawn(act::jumpBy(0.5, {0, 0}, 150, 1), act::easeBackIn(act::moveBy(0.5, {0, -800}))),
      act::hide(), act::moveBy(0, {0, 800}), act::callFunc([this] {
        glass_->setTexture("KVT_010622_V12WLClockGlass2.png");
        Gen.PlayCompPar(this, bigClock_->position(), true);
        levels::barDown(rubbing_);
        levels::slideIn(clock_.tray, view12::kTraySlide);
        nextStep(4, 0.51);
      })));
}

// Two things run side by side: the tray swaps the hand for the glass and leads to step 6, while
// the copy glides into place. After 0.5 seconds the copy is parked and the fixed hand appears in
// its stead.
void View12::fitHand() {
  clock_.swapTray(
      view12::kTrayOutNow,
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

// Works like fitHand, except that the tray comes back with all four screws, ready for step 7.
void View12::fitGlass() {
  clock_.swapTray(
      view12::kTrayOutNow,
      [this] {
        clockTools_[kGlass].rest->setVisible(false);
        for (auto& screw : clock_.trayScrews) screw.rest->setVisible(true);
      },
      7);
  clockTools_[kGlass].copy->runAction(act::sequence(
      act::moveTo(0.5, inLayer(glass_)), act::place(levels::kParked), act::callFunc([this] {
        Gen.PlayCompPar(this, targetBox_->position(), true);
        glass_->setVisible(true);
      })));
}

// No tool follows, so the tray slides out without a swap. Both the close-up clock and the room
// clock are changed before the close-up closes, so the room shows the repaired clock when it comes
// into view.
void View12::closeClock() {
  levels::slideOut(clock_.tray, kTrayOutQuick);
  clockTools_[kSixth].copy->runAction(act::sequence(
      act::moveTo(0.5, targetBox_->position()), act::place(levels::kParked), act::callFunc([this] {
        bigClock_->setTexture("KVT_010622_V12WLClock1.png");
        roomClock_->setTexture("KVT_010622_V12Clock2.png");
        roomHand2_->setVisible(true);
        Gen.PlayCompPar(this, targetBox_->position(), true);
        clock_.close(11, 0.51);
      })));
}
