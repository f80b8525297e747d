// Level 10's playground: the player drags the child onto the slide or the
// trampoline; the child gets hurt either way and the level runs on into the
// hospital, `View11`, with `SurgeryNO` telling it what to treat. One step, no
// cheer and no Next button of its own.
#pragma once

#include <array>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class View10 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View10* create();

 private:
  friend class levels::LevelScene;
  View10();

  void buildContent() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void slideDown();
  void jump();
  void startJumping();
  // Sets `SurgeryNO` and fades to the hospital.
  void toHospital(int surgery);

  engine::Sprite* slide_ = nullptr;
  engine::Sprite* slideShadow_ = nullptr;
  engine::Sprite* trampoline_ = nullptr;
  engine::SkeletonNode* slidingChild_ = nullptr;
  engine::SkeletonNode* jumpingChild_ = nullptr;
  // The standing child, dragged itself.
  levels::DragTool child_;
  engine::Sprite* probe_ = nullptr;
  engine::Sprite* slideTarget_ = nullptr;
  engine::Sprite* trampolineTarget_ = nullptr;
  // Step 0: the child onto the slide, or else onto the trampoline.
  std::array<levels::DragStep, 2> drags_{};
  int jumpSound_ = 0;
};
