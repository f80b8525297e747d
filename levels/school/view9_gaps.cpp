// The letter game and the sentence game: words or sentences with a gap on the
// board, their answers on buttons in a tray, dragged by a label of their own
// and judged on release against a hidden box over each gap.
#include <array>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "levels/level_tools.h"
#include "levels/school/view9.h"
#include "levels/school/view9_text.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr engine::Color4 kWrongColour{255, 0, 0, 255};
// Same colour as view9::kQuestionStyle, because the flash in rejectAnswer must end on the label's
// normal colour; change both together.
constexpr engine::Color4 kGapColour{174, 18, 255, 255};

// One question. Its index is shared by the gap label, answer label, underline, button and target
// box, so entry k of each of those arrays belongs to the same question.
struct Gap {
  // Drawn at the same place as answerText and swapped for it when solved; the run of spaces leaves
  // room for the underline.
  const char* gapText;
  const char* answerText;
  // The letter or word on the button.
  const char* answer;
  // Equal letters share an id, so either of them fits either gap.
  int id;
  // How far above the button's centre its label stands.
  float lift;
  engine::Vec2 underline;
};
using GapSet = std::array<Gap, View9::kMaxPieces>;

// The arrays hold kMaxPieces entries, but only the first `size` are filled. In the sentence game
// the last two gaps have null texts, so loops have to stop at `size`.
struct GapGame {
  int size;
  const char* line;
  const char* button;
  const char* tray;
  std::array<engine::Vec2, View9::kMaxPieces> slots;
  // The gap label and the answer label of each question.
  std::array<engine::Vec2, View9::kMaxPieces> places;
  std::array<GapSet, 3> sets;
};

// In the first set the "o" of button 1 fits gap 1 or gap 3, as both carry id 1; the "a" of buttons
// 5 and 6 works the same way with id 4.
const GapGame kLetterGame{
    .size = 6,
    .line = "KVT_010622_V9M1Line.png",
    .button = "KVT_010622_V9M1Btn.png",
    .tray = "KVT_010622_V9M1Box.png",
    .slots = {{{114, 218}, {222, 100}, {432, 100}, {317, 218}, {529, 218}, {649, 100}}},
    .places = {{{227, 740}, {227, 650}, {227, 550}, {540, 740}, {540, 650}, {540, 550}}},
    .sets = {{
        {{
            {"F    x", "F o x", "o", 1, 20, {228, 710}},
            {"    e s t", "N e s t", "N", 2, 10, {167, 620}},
            {"D    g", "D o g", "o", 1, 20, {228, 520}},
            {"    a p p y", "H a p p y", "H", 3, 10, {445, 710}},
            {"C    r", "C a r", "a", 4, 20, {554, 620}},
            {"B    g", "B a g", "a", 4, 20, {544, 520}},
        }},
        {{
            {"N    w", "N e w", "e", 1, 20, {228, 710}},
            {"   i g", "P i g", "P", 2, 20, {177, 620}},
            {"C a   ", "C a t", "t", 3, 20, {282, 520}},
            {"L o    k", "L o o k", "o", 4, 10, {566, 710}},
            {"H    u s e", "H o u s e", "o", 4, 20, {501, 620}},
            {"   o a t", "B o a t", "B", 5, 10, {474, 520}},
        }},
        {{
            {"F    s h", "F i s h", "i", 1, 20, {205, 710}},
            {"B o   ", "B o y", "y", 2, 20, {278, 620}},
            {"K i    e", "K i t e", "t", 3, 20, {249, 520}},
            {"     i l k", "M i l k", "M", 4, 10, {489, 710}},
            {"T    e e s", "T r e e s", "r", 5, 20, {495, 620}},
            {"A p    l e", "A p p l e", "p", 6, 20, {556, 520}},
        }},
    }},
};

// Each word fits its own sentence only, so the ids are the sentence numbers.
const GapGame kSentenceGame{
    .size = 4,
    .line = "KVT_010622_V9M2Line.png",
    .button = "KVT_010622_V9M2Btn.png",
    .tray = "KVT_010622_V9M2Box.png",
    .slots = {{{121, 158}, {291, 158}, {471, 158}, {653, 158}}},
    .places = {{{395, 861}, {395, 751}, {395, 639}, {395, 531}}},
    .sets = {{
        {{
            {"You        a Girl.", "You are a Girl.", "are", 1, 20, {371, 831}},
            {"I cook in a         .", "I cook in a pan.", "pan", 2, 20, {539, 721}},
            {"Shut         door.", "Shut the door.", "the", 3, 20, {391, 609}},
            {"A          makes Honey.", "A bee makes Honey.", "bee", 4, 20, {221, 501}},
        }},
        {{
            {"My pet is       .", "My pet is cat.", "cat", 1, 20, {519, 831}},
            {"Will         play with me.", "Will you play with me.", "you", 2, 20, {267, 721}},
            {"I drive a blue        .", "I drive a blue bus.", "bus", 3, 20, {562, 609}},
            {"See my          toy doll!", "See my new toy doll!", "new", 4, 20, {389, 501}},
        }},
        {{
            {"We        students.", "We are students.", "are", 1, 20, {311, 831}},
            {"I wish, we          a car.", "I wish, we had a car.", "had", 2, 20, {453, 721}},
            {"        have nice a shirt.", "You have nice a shirt.", "You", 3, 20, {171, 609}},
            {"She         many friends.", "She has many friends.", "has", 4, 20, {264, 501}},
        }},
    }},
};

// Any number but 1 gives the sentence game, so callers must belong to game 1 or 2.
const GapGame& gameOf(int game) { return game == 1 ? kLetterGame : kSentenceGame; }

}  // namespace

// Needs set_ from 1 to 3. The slot order is drawn first because the buttons are placed by it.
void View9::buildGaps() {
  const GapGame& game = gameOf(game_);
  const GapSet& gaps = game.sets[set_ - 1];
  const auto n = static_cast<size_t>(game.size);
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
    // Piece k goes to the slot drawn for it: a 4 for the first letter puts its button at slots[3],
    // {317, 218}.
    buttons_[k] = Gen.GetSprite(this, 1, game.button, game.slots[slotOrder_[k] - 1]);
  }
  for (size_t k = 0; k < n; ++k) {
    buttonLabels_[k] = view9::addText(buttons_[k], gaps[k].answer,
                                      Gen.GetCenter(buttons_[k]) + engine::Vec2{0, gaps[k].lift},
                                      view9::kAnswerStyle);
  }
  // One label serves every drag: empty and parked now, it gets its text, tag and place from each
  // pick.
  dragLabel_ = view9::addText(this, "", levels::kParked, view9::kAnswerStyle);
  for (size_t k = 0; k < n; ++k) {
    targets_[k] = levels::makeTargetBox(this);
    // 30 above the underline is the height of the text row: 710 gives 740, the y of the first
    // letter label. The tag set next is what dropAnswer compares.
    levels::placeTargetBox(targets_[k], gaps[k].underline + engine::Vec2{0, 30}, 1.5F, 1.5F);
    targets_[k]->setTag(gaps[k].id);
  }
}

void View9::pickAnswer(engine::Vec2 point) {
  const GapGame& game = gameOf(game_);
  for (int k = 1; k <= game.size; ++k) {
    engine::Label* letter = buttonLabels_[k - 1];
    // A hidden button label marks an answer that is in use or already placed, so its button can't
    // be picked again.
    if (!armedAt(buttons_[k - 1], point, 254) || !letter->isVisible()) continue;
    accept(buttons_[k - 1]);
    letter->setVisible(false);
    chosen_ = k;
    const Gap& gap = game.sets[set_ - 1][k - 1];
    dragLabel_->setString(gap.answer);
    dragLabel_->setTag(gap.id);
    dragLabel_->setPosition(point);
    dragging_ = true;
    return;
  }
}

void View9::dragAnswer(engine::Vec2 point) {
  if (!dragging_) return;
  dragLabel_->setPosition(point);
  // dropAnswer tests the probe, not the label, so the probe must follow the finger too.
  probe_->setPosition(point);
}

// Ends a drag in one of three ways: a matching tag flies to the gap and solves it, a different tag
// is rejected, and a release away from the open gaps sends the answer back. Without a drag under
// way it does nothing.
void View9::dropAnswer() {
  if (!dragging_) return;
  dragging_ = false;
  // The first open gap the probe meets takes the drop alone: a letter judged
  // by two gaps would both fill one and go back to its button.
  for (int k = 1; k <= gameOf(game_).size; ++k) {
    engine::Sprite* target = targets_[k - 1];
    // A visible underline means the gap is still open; solveGap hides it.
    if (!underlines_[k - 1]->isVisible() || !levels::boxesMeet(probe_, target)) continue;
    if (dragLabel_->tag() != target->tag()) {
      rejectAnswer(k);
      return;
    }
    // The hop of 100 has no net shift and only bends the straight move into an arc. k is captured
    // by value because the callback runs half a second later, when the loop is long over.
    dragLabel_->runAction(act::sequence(
        act::spawn(act::moveTo(0.5, target->position()), act::jumpBy(0.5, {0, 0}, 100, 1)),
        act::place(levels::kParked), act::callFunc([this, k] { solveGap(k); })));
    return;
  }
  returnAnswer();
  scheduleAllTouchSet(0.5);
}

// k is the gap, not the button: with equal letters, button 1 may solve gap 3, and button 3 then
// stays free for gap 1.
void View9::solveGap(int k) {
  Gen.PlayCompPar(this, targets_[k - 1]->position(), true);
  gapLabels_[k - 1]->setVisible(false);
  answerLabels_[k - 1]->setVisible(true);
  underlines_[k - 1]->setVisible(false);
  answered(gameOf(game_).size);
}

void View9::rejectAnswer(int k) {
  levels::playObjectSound("wrong_vac_snd_4.mp3");
  engine::Label* gap = gapLabels_[k - 1];
  // Shake and flash both last 0.6 seconds, three rounds of 0.1 + 0.1. Each round moves 10 left and
  // 10 right, so the text ends where it began.
  auto* shake =
      act::repeat(act::sequence(act::moveBy(0.1, {-10, 0}), act::moveBy(0.1, {10, 0})), 3);
  auto* flash = act::repeat(
      act::sequence(act::callFunc([gap] { gap->setTextColor(kWrongColour); }), act::delay(0.1),
                    act::callFunc([gap] { gap->setTextColor(kGapColour); }), act::delay(0.1)),
      3);
  gap->runAction(act::spawn(shake, flash));
  returnAnswer();
  scheduleAllTouchSet(0.5);
}

// Flies to the button's own position, which works because label and button are both children of
// this layer. The letter reappears on arrival, so the answer isn't seen twice. The callback keeps
// the letter itself, as chosen_ changes with the next pick.
void View9::returnAnswer() {
  engine::Label* letter = buttonLabels_[chosen_ - 1];
  dragLabel_->runAction(act::sequence(act::moveTo(0.5, buttons_[chosen_ - 1]->position()),
                                      act::place(levels::kParked),
                                      act::callFunc([letter] { letter->setVisible(true); })));
}
