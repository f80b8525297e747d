// Level 10's ride home: no step for the player; the bus brings the child back
// to its street, the child walks into the house and the bus drives off.
#pragma once

#include "levels/level_scene.h"
#include "levels/school/bus_set.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

class View13 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View13* create();

 private:
  friend class levels::LevelScene;
  View13();

  void buildContent() override;
  // No step to arm: the frame has already cleared the lock.
  void AllTouchSet() override {}

  void walkHome();

  levels::school::StreetSet street_;
  engine::SkeletonNode* backViewChild_ = nullptr;
  levels::school::BusSet bus_;
  int walkingSound_ = 0;
};
