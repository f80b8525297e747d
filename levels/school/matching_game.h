// Level 9's third game: four pictures on the left, their word cards in a
// random order on the right; the player draws a line from a picture to a
// card, judged on release where the finger probe stands.
#pragma once

#include <array>

#include "levels/school/view9.h"

namespace engine {
class DrawNode;
}  // namespace engine

class MatchingGame : public View9 {
 private:
  friend class levels::LevelScene;
  MatchingGame();

  void buildSet() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void dropLineNode();

  bool dragging_ = false;
  // 1-based number of the picture that was picked up.
  int chosen_ = 0;

  // Entry k - 1 for pair k.
  std::array<engine::Sprite*, 4> pictures_{};
  std::array<engine::Sprite*, 4> cards_{};
  std::array<bool, 4> joined_{};
  engine::Vec2 lineStart_;
  engine::DrawNode* line_ = nullptr;
};
