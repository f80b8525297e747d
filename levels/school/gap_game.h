// The mechanic of level 9's letter game and sentence game: words or sentences
// with a gap on the board, their answers on buttons in a tray, dragged by a
// label of their own and judged on release against a hidden box over each
// gap. The two games differ in their tables alone.
#pragma once

#include <array>

#include "levels/school/view9.h"

namespace view9 {

struct Gap {
  const char* gapText;
  const char* answerText;
  // The letter or word on the button.
  const char* answer;
  // Answers that fit the same gaps share an id.
  int id;
  // How far above the button's centre its label stands.
  float lift;
  engine::Vec2 underline;
};
using GapSet = std::array<Gap, View9::kMaxPieces>;

struct GapTable {
  int size;
  const char* line;
  const char* button;
  const char* tray;
  std::array<engine::Vec2, View9::kMaxPieces> slots;
  // The gap label and the answer label of each question.
  std::array<engine::Vec2, View9::kMaxPieces> places;
  std::array<GapSet, 3> sets;
};

}  // namespace view9

class GapGame : public View9 {
 protected:
  GapGame(const levels::LevelVariant& variant, const view9::GapTable& table);

 private:
  void buildSet() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void solveGap(int k);
  void rejectAnswer(int k);
  // The drag label back onto the chosen button, whose letter shows again.
  void returnAnswer();

  const view9::GapTable& table_;
  bool dragging_ = false;
  // 1-based number of the button that was picked up.
  int chosen_ = 0;

  // Entry k - 1 for word or sentence k.
  std::array<engine::Label*, kMaxPieces> gapLabels_{};
  std::array<engine::Sprite*, kMaxPieces> underlines_{};
  std::array<engine::Label*, kMaxPieces> answerLabels_{};
  std::array<engine::Sprite*, kMaxPieces> targets_{};
  std::array<engine::Sprite*, kMaxPieces> buttons_{};
  std::array<engine::Label*, kMaxPieces> buttonLabels_{};
  engine::Label* dragLabel_ = nullptr;
};
