// Level 10's arm treatment, steps 14 to 22: the cut closed with the plucker,
// eight stitches, cream, cotton, two rounds of plaster patches around the wet
// roll, and the end that shows the elbow plaster and closes the close-up.
#include <array>
#include <string>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "levels/afternoon/view11.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;
namespace view11 = levels::view11;

using engine::Vec2;

namespace {

// Where the closing steps show their reward.
constexpr Vec2 kDressedSpot{488, 495};
constexpr Vec2 kCottonSpot{430, 534};
constexpr Vec2 kNeedleAtWork{380, 233};
constexpr float kNeedleTurn = 50;
constexpr Vec2 kPlasterAtWork{529, 682};
constexpr float kPlasterTurn = 20;
constexpr Vec2 kBowlWater{605, 196};

// A tool's way after a tap: to the first place, then to the second, turning on
// the way when it says so.
struct ToolWay {
  // The two places are reached one after the other; with `turns` set, the rotation runs during the
  // second move.
  Vec2 first;
  Vec2 second;
  bool turns = false;
};
// The needle's after stitches 1 to 7, 0.3 s and 0.2 s; the fourth turns it.
constexpr std::array<ToolWay, 7> kNeedleWays{{
    {{373, 257}, {418, 251}},
    {{413, 272}, {464, 268}},
    {{458, 293}, {514, 296}},
    {{504, 313}, {629, 382}, true},
    {{608, 407}, {667, 423}},
    {{648, 439}, {691, 464}},
    {{669, 481}, {714, 520}},
}};
// An absolute angle, not an addition: the needle goes from 50 to 20 degrees on the way after the
// fourth stitch.
constexpr float kNeedleLaterTurn = 20;
constexpr Vec2 kLastStitch{690, 539};
// One more than the rows of `kNeedleWays`, because the last stitch sends the needle to
// `kLastStitch` and home. Changing this number means changing the table and `stitches_` with it.
constexpr int kStitches = 8;

// The plaster tool's after patches 1 to 3, 0.5 s each; the second turns it.
constexpr std::array<ToolWay, 3> kPlasterWays{{
    {{256, 760}, {483, 550}},
    {{221, 651}, {423, 444}, true},
    {{168, 594}, {267, 396}},
}};
constexpr float kPlasterLaterTurn = 40;
constexpr Vec2 kLastPatch{66, 565};
// Again one more than the rows of `kPlasterWays`; the fourth patch ends the round.
constexpr int kPatches = 4;

}  // namespace

// Cut and plucker run side by side: three pictures of 0.4 s take 1.2 s, as do the plucker's 0.4 s
// wait and 0.8 s move. The plucker then slides out by itself and is parked before the tray comes
// in with picture 6, which was made visible at the start.
void View11::closeCut() {
  trayPictures_[6]->setVisible(true);
  cutPicture_->runAction(
      act::animate({"KVT_010622_V11Z1S1Cut2A4.png", "KVT_010622_V11Z1S1Cut2A3.png",
                    "KVT_010622_V11Z1S1Cut2A2.png"},
                   0.4));
  engine::Node* plucker = plucker_.copy;
  plucker->runAction(
      act::animate({"KVT_010622_V11S1Z1UTool6A3.png", "KVT_010622_V11S1Z1UTool6A2.png",
                    "KVT_010622_V11S1Z1UTool6A1.png"},
                   0.4));
  plucker->runAction(
      act::sequence(act::delay(0.4), act::moveTo(0.8, {317, 348}), act::callFunc([this, plucker] {
                      Gen.PlayCompPar(this, plucker->position(), true);
                      levels::slideOut(plucker, view11::kArmTrayAtOnce, [this, plucker] {
                        plucker->setPosition(levels::kParked);
                        levels::slideIn(tray_, view11::kArmTray);
                        StepNo = 15;
                        scheduleAllTouchSet(0.51);
                      });
                    })));
}

// The needle is in place after 0.5 + 0.3 = 0.8 s, just before the first stitch is armed at 0.81 s.
void View11::placeNeedle() {
  needle_.copy->runAction(
      act::sequence(act::moveTo(0.5, kNeedleAtWork), act::rotateTo(0.3, kNeedleTurn)));
  StepNo = 16;
  scheduleAllTouchSet(0.81);
}

// One tap makes one stitch, and `tapCount_` indexes both the stitch and the needle's way. Tap 4
// shows stitch 3 and takes row 3, the turning one; its moves last 0.3 + 0.2 = 0.5 s, so step 16 is
// armed again at 0.51 s. Tap 8 has no row: the needle goes home, and the tray swap resets the
// counter and arms step 17.
void View11::stitch() {
  ++tapCount_;
  levels::playObjectSound("KVT_010622_CMNStitchSnd.mp3");
  stitches_[static_cast<size_t>(tapCount_ - 1)]->runAction(act::fadeIn(0.3));
  engine::Node* needle = needle_.copy;
  if (tapCount_ == kStitches) {
    needle->runAction(act::sequence(act::moveTo(0.3, kLastStitch), levels::goHome(needle_, [this] {
                                      Gen.PlayCompPar(this, kDressedSpot, true);
                                      armTraySwap(6, 7, [this] {
                                        StepNo = 17;
                                        tapCount_ = 0;
                                        scheduleAllTouchSet(0.1);
                                      });
                                    })));
    return;
  }
  // `closeCut` stopped at the picture before this one; the cut takes its last picture once more
  // than half of the stitches are in.
  if (tapCount_ == 5) cutPicture_->setTexture("KVT_010622_V11Z1S1Cut2A1.png");
  const ToolWay& way = kNeedleWays[static_cast<size_t>(tapCount_ - 1)];
  needle->runAction(act::sequence(
      act::moveTo(0.3, way.first),
      way.turns ? act::spawn(act::moveTo(0.2, way.second), act::rotateTo(0.2, kNeedleLaterTurn))
                : act::moveTo(0.2, way.second)));
  StepNo = 16;
  scheduleAllTouchSet(0.51);
}

void View11::creamArm() {
  // Timed to the tube: 0.5 s while it travels to the start of the cut, then a fade of 1.4 s over
  // its two strokes of 0.7 s.
  cream_->runAction(act::sequence(act::delay(0.5), act::fadeIn(1.4)));
  auto* tube = static_cast<engine::Sprite*>(creamTube_.copy);
  tube->runAction(act::sequence(
      act::moveTo(0.5, {437, 680}), act::callFunc([this, tube] {
        rubbing_.soundId = levels::playObjectSound("KVT_010622_CMNTubeCreamSFX.mp3", true);
        tube->setTexture("KVT_010622_V11S1Z1UTool101.png");
      }),
      act::moveTo(0.7, {375, 534}), act::moveTo(0.7, {137, 401}), act::callFunc([this] {
        Gen.PlayCompPar(this, targetBox_->position(), true);
        engine::Audio::instance().stop(rubbing_.soundId);
      }),
      levels::goHome(creamTube_, [this] {
        armTraySwap(7, 8, [this] {
          StepNo = 18;
          tapCount_ = 0;
          scheduleAllTouchSet(0.1);
        });
      })));
}

// Two independent sequences start here: the tray leaves at once to change its picture, while the
// cotton takes 0.5 s to reach the arm. The next step hangs on the tray's return, not on the
// cotton.
void View11::dabCotton() {
  levels::slideOut(tray_, view11::kArmTrayAtOnce, [this] {
    trayPictures_[8]->setVisible(false);
    trayPictures_[9]->setVisible(true);
    levels::slideIn(tray_, view11::kArmTray, 0.2, [this] {
      StepNo = 19;
      tapCount_ = 0;
      scheduleAllTouchSet(0.1);
    });
  });
  cottonTool_.copy->runAction(act::sequence(act::moveTo(0.5, kCottonSpot),
                                            act::place(levels::kParked), act::callFunc([this] {
                                              // The box's position is read when the cotton lands,
                                              // so the box must not be moved before then.
                                              Gen.PlayCompPar(this, targetBox_->position(), true);
                                              cottonPad_->setVisible(true);
                                            })));
}

void View11::placePlaster() {
  plaster_.copy->runAction(
      act::sequence(act::moveTo(0.5, kPlasterAtWork), act::rotateTo(0.3, kPlasterTurn)));
  StepNo = 20;
  scheduleAllTouchSet(0.81);
}

// Shared by both rounds, told apart by `step`: 20 for the first, 22 after the wet roll. Taps 1 to
// 3 move the tool for 0.5 + 0.5 = 1 s and arm the same step again at 1.1 s; tap 4 ends the round.
void View11::patch(const std::array<engine::Sprite*, 4>& patches, int step) {
  ++tapCount_;
  levels::playObjectSound("KVT_010622_CMNPatoSFX.mp3");
  patches[static_cast<size_t>(tapCount_ - 1)]->runAction(act::fadeIn(0.5));
  // The second round moves this same node and sends it home as `plasterFromRoll_`, so the two
  // tools have to share one copy.
  engine::Node* tool = plaster_.copy;
  if (tapCount_ < kPatches) {
    const ToolWay& way = kPlasterWays[static_cast<size_t>(tapCount_ - 1)];
    tool->runAction(act::sequence(
        act::moveTo(0.5, way.first),
        way.turns ? act::spawn(act::moveTo(0.5, way.second), act::rotateTo(0.5, kPlasterLaterTurn))
                  : act::moveTo(0.5, way.second)));
    StepNo = step;
    scheduleAllTouchSet(1.1);
    return;
  }
  if (step == 20) {
    tool->runAction(act::sequence(act::moveTo(0.5, kLastPatch), levels::goHome(plaster_, [this] {
                                    levels::slideOut(tray_, view11::kArmTray, [this] {
                                      Gen.PlayCompPar(this, kDressedSpot, true);
                                      // Without this reset the first tap of the second round would
                                      // count as 5 and index past the four patches.
                                      tapCount_ = 0;
                                      trayPictures_[9]->setVisible(false);
                                      levels::slideIn(roll_, view11::kArmTray);
                                      levels::slideIn(bowl_, view11::kBowlSlide);
                                      StepNo = 21;
                                      scheduleAllTouchSet(0.51);
                                    });
                                  })));
    return;
  }
  tool->runAction(
      act::sequence(act::moveTo(0.5, kLastPatch), levels::goHome(plasterFromRoll_, [this] {
                      // The ending hangs on the roll's slide alone, so it runs once although the
                      // bowl leaves at the same time.
                      levels::slideOut(roll_, view11::kArmTray, [this] { armHealed(); });
                      levels::slideOut(bowl_, view11::kBowlSlide);
                    })));
}

// The roll dips and comes back to where it was: from y 444 down by 210 to 234 at half size, then
// up again to full size. Its picture changes at the bottom. Dip, pause and rise take 0.3 + 0.2 +
// 0.3 = 0.8 s, so the splash, shown for 1 s, outlasts them by 0.2 s.
void View11::wetRoll() {
  auto* tool = static_cast<engine::Sprite*>(plasterFromRoll_.copy);
  tool->runAction(act::sequence(
      act::moveTo(0.5, {631, 444}), act::callFunc([this] {
        auto* splash = Gen.GetSprite(this, 1, "KVT_010622_V11Z1S1PBowlU.png", kBowlWater);
        splash->runAction(act::sequence(act::delay(1), act::hide()));
      }),
      act::spawn(act::moveBy(0.3, {0, -210}), act::scaleTo(0.3, 0.5F)),
      act::callFunc([tool] { tool->setTexture("KVT_010622_V11S1Z1UTool121.png"); }),
      act::delay(0.2), act::spawn(act::moveBy(0.3, {0, 210}), act::scaleTo(0.3, 1)),
      act::moveTo(0.5, kPlasterAtWork), act::rotateTo(0.3, kPlasterTurn), act::callFunc([this] {
        // Set at the end of the sequence, unlike in `placePlaster`, so a wait of 0.1 s is enough:
        // the tool has already arrived and turned.
        StepNo = 22;
        scheduleAllTouchSet(0.1);
      })));
}

// The child gets the elbow plaster before the close-up starts to close, so it is already on when
// the room shows again. `hospitalEnd` runs its 3 s wait on the close-up's layer, which therefore
// has to outlive the closing.
void View11::armHealed() {
  Gen.PlayCompPar(this, kDressedSpot, true);
  shell::child::show(child_, "Elbow_patto");
  levels::closeCloseUp(
      closeUp_, [this] { hospitalEnd(closeUp_.layer); }, "ZoomOut1.mp3", 0);
}
