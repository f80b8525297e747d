/*
 * Runs a drag game of filling gaps, with its texts, places and pictures taken from a GapTable.
 * buildSet() lays out the chosen set. A press on a button hides its letter and hands text and id
 * to the one dragLabel_, which follows the finger together with the probe. On release the probe
 * picks the gap and the tags decide: solveGap() fills it in, while rejectAnswer() and
 * returnAnswer() send the label back and schedule a new arming.
 */
#include "levels/school/gap_game.h"

#include <array>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "levels/level_tools.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr engine::Color4 kWrongColour{255, 0, 0, 255};
constexpr engine::Color4 kGapColour{174, 18, 255, 255};

}  // namespace

// The table is kept by reference, so it must outlive the game; the letter and sentence games pass
// constants with static storage.
GapGame::GapGame(const levels::LevelVariant& variant, const view9::GapTable& table)
    : View9(variant), table_(table) {}

void GapGame::buildSet() {
  const view9::GapTable& game = table_;
  const view9::GapSet& gaps = game.sets[set() - 1];
  const auto n = static_cast<size_t>(game.size);
  // The slot order must be drawn before the buttons are built, as slotOf() gives their places. Its
  // result counts from 1: a 3 means slots[2].
  drawSlotOrder(game.size);
  buildSkeleton();

  for (size_t k = 0; k < n; ++k) {
    gapLabels_[k] = view9::addText(this, gaps[k].gapText, game.places[k], view9::kQuestionStyle);
  }
  for (size_t k = 0; k < n; ++k) {
    underlines_[k] = Gen.GetSprite(this, 1, game.line, gaps[k].underline);
  }
  for (size_t k = 0; k < n; ++k) {
    answerLabels_[k] =
        view9::addText(this, gaps[k].answerText, game.places[k], view9::kQuestionStyle);
    answerLabels_[k]->setVisible(false);
  }
  Gen.GetSprite(this, 1, game.tray, {384, 167});
  for (size_t k = 0; k < n; ++k) {
    buttons_[k] = Gen.GetSprite(this, 1, game.button, game.slots[slotOf(k) - 1]);
  }
  for (size_t k = 0; k < n; ++k) {
    buttonLabels_[k] = view9::addText(buttons_[k], gaps[k].answer,
                                      Gen.GetCenter(buttons_[k]) + engine::Vec2{0, gaps[k].lift},
                                      view9::kAnswerStyle);
  }
  dragLabel_ = view9::addText(this, "", levels::kParked, view9::kAnswerStyle);
  for (size_t k = 0; k < n; ++k) {
    targets_[k] = levels::makeTargetBox(this);
    // The box is centred 30 above the underline, level with the text: an underline at (228, 710)
    // gives a box at (228, 740).
    levels::placeTargetBox(targets_[k], gaps[k].underline + engine::Vec2{0, 30}, 1.5F, 1.5F);
    targets_[k]->setTag(gaps[k].id);
  }
}

void GapGame::AllTouchSet() {
  for (auto* button : buttons_) {
    // buttons_ has room for kMaxPieces, so a game with fewer pieces leaves null entries at the
    // end.
    if (button != nullptr) button->setOpacity(254);
  }
}

void GapGame::stepTouchBegan(engine::Vec2 point) {
  const view9::GapTable& game = table_;
  for (int k = 1; k <= game.size; ++k) {
    engine::Label* letter = buttonLabels_[k - 1];
    // Arming covers solved buttons too. Their letter stays hidden, and that is what keeps them
    // from being picked up again.
    if (!armedAt(buttons_[k - 1], point, 254) || !letter->isVisible()) continue;
    accept(buttons_[k - 1]);
    letter->setVisible(false);
    chosen_ = k;
    const view9::Gap& gap = game.sets[set() - 1][k - 1];
    dragLabel_->setString(gap.answer);
    dragLabel_->setTag(gap.id);
    dragLabel_->setPosition(point);
    dragging_ = true;
    return;
  }
}

void GapGame::stepTouchMoved(engine::Vec2 point) {
  if (!dragging_) return;
  dragLabel_->setPosition(point);
  probe()->setPosition(point);
}

void GapGame::stepTouchEnded(engine::Vec2 /*point*/) {
  if (!dragging_) return;
  dragging_ = false;
  // The first open gap the probe meets takes the drop alone: a letter judged
  // by two gaps would both fill one and go back to its button.
  for (int k = 1; k <= table_.size; ++k) {
    engine::Sprite* target = targets_[k - 1];
    // A hidden underline marks a gap as solved, so it no longer takes a drop.
    if (!underlines_[k - 1]->isVisible() || !levels::boxesMeet(probe(), target)) continue;
    // Ids are compared rather than positions, so in the first letter set either "o", both with id
    // 1, fits "F    x" or "D    g".
    if (dragLabel_->tag() != target->tag()) {
      rejectAnswer(k);
      return;
    }
    // The move and the jump run together and make an arc. The gap is filled in only when the label
    // has landed and been parked.
    dragLabel_->runAction(act::sequence(
        act::spawn(act::moveTo(0.5, target->position()), act::jumpBy(0.5, {0, 0}, 100, 1)),
        act::place(levels::kParked), act::callFunc([this, k] { solveGap(k); })));
    return;
  }
  returnAnswer();
  scheduleAllTouchSet(0.5);
}

void GapGame::solveGap(int k) {
  Gen.PlayCompPar(this, targets_[k - 1]->position(), true);
  gapLabels_[k - 1]->setVisible(false);
  answerLabels_[k - 1]->setVisible(true);
  underlines_[k - 1]->setVisible(false);
  answered(table_.size);
}

void GapGame::rejectAnswer(int k) {
  levels::playObjectSound("wrong_vac_snd_4.mp3");
  engine::Label* gap = gapLabels_[k - 1];
  auto* shake =
      act::repeat(act::sequence(act::moveBy(0.1, {-10, 0}), act::moveBy(0.1, {10, 0})), 3);
  auto* flash = act::repeat(
      act::sequence(act::callFunc([gap] { gap->setTextColor(kWrongColour); }), act::delay(0.1),
                    act::callFunc([gap] { gap->setTextColor(kGapColour); }), act::delay(0.1)),
      3);
  // Shake and flash both last 3 x 0.2 = 0.6 s and end on the starting place and kGapColour.
  gap->runAction(act::spawn(shake, flash));
  returnAnswer();
  scheduleAllTouchSet(0.5);
}

void GapGame::returnAnswer() {
  engine::Label* letter = buttonLabels_[chosen_ - 1];
  // The letter shows again only once the drag label has arrived and been parked, so the two are
  // not seen together.
  dragLabel_->runAction(act::sequence(act::moveTo(0.5, buttons_[chosen_ - 1]->position()),
                                      act::place(levels::kParked),
                                      act::callFunc([letter] { letter->setVisible(true); })));
}
