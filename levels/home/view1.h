// Level 1, waking up: the alarm watch rings and leaves, the player opens the
// curtains, the child yawns and gets out of bed when tapped.
#pragma once

#include "levels/level_scene.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class View1 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View1* create();

 private:
  friend class levels::LevelScene;
  View1();

  void buildContent() override;
  void onAudioResumed() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;

  void alarm();
  void endOpening();

  engine::Sprite* curtain1_ = nullptr;
  engine::Sprite* curtain2_ = nullptr;
  engine::SkeletonNode* sleepingChild_ = nullptr;
  engine::Sprite* shoes_ = nullptr;
  engine::SkeletonNode* standingChild_ = nullptr;
  engine::Sprite* backdrop_ = nullptr;
  engine::Sprite* watch_ = nullptr;
  // The clock's loop, then the alarm's.
  int clockSound_ = 0;
};
