// Level 8, the school gate: the player opens the school door and then the
// gate; the bus brings the child, who walks through the gate into the school.
#pragma once

#include "levels/level_scene.h"
#include "levels/school/bus_set.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class View8 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View8* create();

 private:
  friend class levels::LevelScene;
  View8();

  void buildContent() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;

  void walkIn();

  engine::Sprite* schoolDoor_ = nullptr;
  engine::Sprite* gate_ = nullptr;
  engine::SkeletonNode* backViewChild_ = nullptr;
  levels::school::BusSet bus_;
  engine::Sprite* targetBox_ = nullptr;
  int walkingSound_ = 0;
};
