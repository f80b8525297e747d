// Level 11, the night room and the end of the day: the wall clock repaired in
// its close-up (steps 0 to 10, view12_clock.cpp), then the night lamp in its
// own close-up and bedtime (steps 11 to 22, view12_lamp.cpp). The clock and
// the lamp are each a screw panel (screw_panel.h) with its own numbers. One
// scene, no sub-scenes; Next goes back to the level list.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "levels/afternoon/screw_panel.h"
#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

namespace view12 {
inline constexpr levels::RubRate kRub{.bar = 0.8, .overlay = 2};
}  // namespace view12

class View12 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View12* create();

 private:
  friend class levels::LevelScene;
  View12();

  // The tools' drag entries, in the order of their trays.
  enum ClockTool : size_t { kDriver, kTowel, kHand, kGlass, kTightener, kSixth };
  enum LampTool : size_t { kLampDriver, kSocketTool, kLampTightener };

  void buildContent() override;
  void buildAfterCorners() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  // --- Creation, in the order the nodes are made. ---
  void buildRoom();
  void buildClock();
  void buildLamp();

  // --- The clock (view12_clock.cpp). ---
  // Its panel's numbers and its drag steps, once the probe and the target
  // box are made.
  void finishClock();
  void armClock();
  void clockMove(engine::Vec2 point);
  void liftGlass();
  void fitHand();
  void fitGlass();
  void closeClock();

  // --- The lamp and bedtime (view12_lamp.cpp). ---
  void finishLamp();
  void armLamp();
  void lampMove(engine::Vec2 point);
  void openSocket();
  void fitSocket();
  void closeLamp();
  void toBed();
  void closeCurtains();
  void lightsOut();

  // A node's position carried from its parent into the layer's space.
  [[nodiscard]] engine::Vec2 inLayer(const engine::Node* node) const;
  // The target box moved, at the scale it has reached.
  void moveTargetBox(engine::Vec2 at);
  // The drag arming, with the target box at the scale it has reached.
  void armTool(const levels::DragTool& tool, engine::Vec2 target);
  void armDragRow(std::span<const levels::DragStep> rows);

  // The target box's scale: 3, and 4 from step 4 to the end.
  float boxScale_ = 3;

  engine::Sprite* curtainLeft_ = nullptr;
  engine::Sprite* curtainRight_ = nullptr;
  engine::SkeletonNode* sleepingChild_ = nullptr;
  engine::Sprite* roomClock_ = nullptr;
  engine::Sprite* roomHand2_ = nullptr;
  engine::Sprite* nightLamp_ = nullptr;
  engine::Sprite* lampLight_ = nullptr;
  engine::SkeletonNode* standingChild_ = nullptr;

  view12::ScrewPanel clock_;
  engine::Sprite* bigClock_ = nullptr;
  engine::Sprite* bigHand2_ = nullptr;
  engine::Sprite* dust_ = nullptr;
  engine::Sprite* glass_ = nullptr;

  view12::ScrewPanel lamp_;
  engine::Sprite* bigLamp_ = nullptr;
  engine::Sprite* socket_ = nullptr;
  engine::Sprite* lampPart_ = nullptr;

  engine::Sprite* probe_ = nullptr;
  engine::Sprite* targetBox_ = nullptr;

  // The drag flags of clock tools 1 to 6 and lamp tools 1 to 3; the tray
  // screws' are the panels'.
  std::array<levels::DragTool, 6> clockTools_{};
  std::array<levels::DragTool, 3> lampTools_{};
  std::array<levels::DragStep, 5> clockDrags_{};
  std::array<levels::DragStep, 3> lampDrags_{};
  levels::Rubbing rubbing_;
  levels::RubStep dustRub_;
};
