// Level 2, sub-scene 1: a tap on the tall area at the right changes the
// background and the child walks in to the basin; a tap on the basin opens the
// repair (steps 0 and 1).
#pragma once

#include "levels/home/view2.h"

namespace engine {
class ParticleSystem;
class SkeletonNode;
}  // namespace engine

class Washroom : public View2 {
 private:
  friend class levels::LevelScene;
  Washroom();

  void buildSubScene() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;

  engine::Sprite* basin_ = nullptr;
  engine::Sprite* basinDirt_ = nullptr;
  engine::Sprite* basinWater_ = nullptr;
  engine::ParticleSystem* tapDrips_ = nullptr;
  engine::Sprite* tap_ = nullptr;
  engine::Sprite* brushStand_ = nullptr;
  engine::Sprite* standBrush_ = nullptr;
  engine::Sprite* standPaste_ = nullptr;
  engine::SkeletonNode* child_ = nullptr;
  int walkSound_ = 0;
};
