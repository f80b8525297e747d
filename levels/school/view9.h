// Level 9, the classroom quizzes: the missing-letter game, the sentence game
// and the matching game, three question sets each. Every set is a new `View9`
// built from `RSCENE_NO` (the game) and `MiniL_NO` (the set) at creation; the
// player drags answers onto their places, a set closes with the cheer and the
// next set follows by itself, and the Next button after a game's third set
// opens the next game or, after the matching game, level 10.
#pragma once

#include <array>

#include "levels/level_scene.h"

namespace engine {
class DrawNode;
class Label;
class Sprite;
}  // namespace engine

class View9 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View9* create();

  // Answer pieces of the letter game; the other two games use four.
  static constexpr int kMaxPieces = 6;

 private:
  friend class levels::LevelScene;
  View9();

  void buildContent() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;
  void goNext() override;

  // A fresh random arrangement of slots 1 to `n` for the answer pieces.
  void drawSlotOrder(int n);
  void buildSkeleton();
  // One more right answer; the last one of the set closes it.
  void answered(int setSize);
  void endOfSet();

  // --- The letter and sentence games (view9_gaps.cpp). ---
  void buildGaps();
  void pickAnswer(engine::Vec2 point);
  void dragAnswer(engine::Vec2 point);
  void dropAnswer();
  void solveGap(int k);
  void rejectAnswer(int k);
  // The drag label back onto the chosen button, whose letter shows again.
  void returnAnswer();

  // --- The matching game (view9_matching.cpp). ---
  void buildMatching();
  void pickPicture(engine::Vec2 point);
  void drawLine(engine::Vec2 point);
  void dropLine();
  void dropLineNode();

  // The game and the set this layer was built for.
  int game_;
  int set_;

  engine::Sprite* probe_ = nullptr;
  // Entry k - 1 is the answer piece standing at slot `slotOrder_[k - 1]`.
  std::array<int, kMaxPieces> slotOrder_{};
  bool dragging_ = false;
  // 1-based number of the button or picture that was picked up.
  int chosen_ = 0;
  int answers_ = 0;

  // --- Letter and sentence games, entry k - 1 for word or sentence k. ---
  std::array<engine::Label*, kMaxPieces> gapLabels_{};
  std::array<engine::Sprite*, kMaxPieces> underlines_{};
  std::array<engine::Label*, kMaxPieces> answerLabels_{};
  std::array<engine::Sprite*, kMaxPieces> targets_{};
  std::array<engine::Sprite*, kMaxPieces> buttons_{};
  std::array<engine::Label*, kMaxPieces> buttonLabels_{};
  engine::Label* dragLabel_ = nullptr;

  // --- Matching game, entry k - 1 for pair k. ---
  std::array<engine::Sprite*, 4> pictures_{};
  std::array<engine::Sprite*, 4> cards_{};
  std::array<bool, 4> joined_{};
  engine::Vec2 lineStart_;
  engine::DrawNode* line_ = nullptr;
};
