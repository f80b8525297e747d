// Level 5, breakfast and lunch box: the player opens the juice box and pours a
// glass, drags the glass and three foods to the child's mouth, then opens the
// lunch box, sends the third dish's food into it and closes the lid.
#pragma once

#include <array>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class View5 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View5* create();

 private:
  friend class levels::LevelScene;
  View5();

  void buildContent() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void pour();
  void drink();
  void eat(int step);
  void endMeal();
  void packLunch();
  void closeLunchBox();
  // A child's position in the layer's space.
  [[nodiscard]] engine::Vec2 inLayer(const engine::Node* node) const;

  engine::SkeletonNode* child_ = nullptr;
  engine::Sprite* glass_ = nullptr;
  engine::Sprite* glassShadow_ = nullptr;
  engine::Sprite* juice_ = nullptr;
  engine::Sprite* juiceBox_ = nullptr;
  engine::Sprite* juiceBoxLid_ = nullptr;
  engine::Sprite* dish1_ = nullptr;
  engine::Sprite* dish2_ = nullptr;
  engine::Sprite* lunchBox_ = nullptr;
  engine::Sprite* sandwich_ = nullptr;
  engine::Sprite* lunchBoxLid_ = nullptr;
  engine::Sprite* dish3_ = nullptr;
  engine::Sprite* dish3Food_ = nullptr;
  engine::Sprite* copy_ = nullptr;
  engine::Sprite* mouthBox_ = nullptr;

  // The glass follows the finger itself; each food is hidden on its dish while
  // the in-hand copy carries it.
  levels::DragTool glassTool_;
  // The food of dish 1, then the first and the second food of dish 2.
  std::array<levels::DragTool, 3> foods_{};
  // Steps 2 to 5: the glass, then the three foods, each to the mouth.
  std::array<levels::DragStep, 4> drags_{};
  // The pour's loop, then the drinking's.
  int loopSound_ = 0;
};
