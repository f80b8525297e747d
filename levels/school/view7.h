// Level 7, the bus to school: the player taps the house door; the child walks
// out to the street, the bus drives in, the child gets in and the bus leaves.
#pragma once

#include "levels/level_scene.h"
#include "levels/school/bus_set.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class View7 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View7* create();

 private:
  friend class levels::LevelScene;
  View7();

  void buildContent() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;

  void walkOut();
  void busArrives();
  void boardBus();

  levels::school::StreetSet street_;
  engine::SkeletonNode* walkingChild_ = nullptr;
  levels::school::BusSet bus_;
  engine::Sprite* targetBox_ = nullptr;
  int walkingSound_ = 0;
};
