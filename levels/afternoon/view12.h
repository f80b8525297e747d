// Level 11, the night room and the end of the day: the wall clock repaired in
// its close-up (steps 0 to 10, view12_clock.cpp), then the night lamp in its
// own close-up and bedtime (steps 11 to 22, view12_lamp.cpp). One scene, no
// sub-scenes; Next goes back to the level list.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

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
  void armClock();
  void clockMove(engine::Vec2 point);
  void openClock();
  // Steps 1 and 8: the screwdriver onto screw 1, then step `next`.
  void fitClockDriver(int next);
  void unscrewClock();
  void liftGlass();
  void fitHand();
  void fitGlass();
  void placeClockScrew(size_t hole);
  void tightenClock();
  void closeClock();

  // --- The lamp and bedtime (view12_lamp.cpp). ---
  void armLamp();
  void lampMove(engine::Vec2 point);
  void openLamp();
  // Steps 12 and 17.
  void fitLampDriver(int next);
  void unscrewLamp();
  void openSocket();
  void fitSocket();
  void placeLampScrew(size_t hole);
  void tightenLamp();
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
  // One more turn counted and the looping screwdriver sound started; the
  // copy's turn, 1.6 s of frames, for the step to run.
  engine::FiniteAction* screwdriverTurn();
  void stopScrewdriver();
  // The tray swap: tray out as `out` says, `middle`, 0.2 s, tray in, then
  // `StepNo` = `step` with its `AllTouchSet` after `rearm` s.
  void swapTray(engine::Node* tray, const levels::Slide& out, std::function<void()> middle,
                int step, double rearm = 0.1);
  void nextStep(int step, double delay);

  int turns_ = 0;
  int driverSound_ = 0;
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

  levels::CloseUp clockCloseUp_;
  engine::Sprite* bigClock_ = nullptr;
  engine::Sprite* bigHand2_ = nullptr;
  engine::Sprite* dust_ = nullptr;
  engine::Sprite* glass_ = nullptr;
  std::array<engine::Sprite*, 4> clockScrews_{};
  engine::Sprite* clockTray_ = nullptr;
  std::array<engine::Sprite*, 4> clockHoles_{};
  engine::Sprite* clockDriver_ = nullptr;

  levels::CloseUp lampCloseUp_;
  engine::Sprite* bigLamp_ = nullptr;
  engine::Sprite* socket_ = nullptr;
  engine::Sprite* lampPart_ = nullptr;
  std::array<engine::Sprite*, 2> lampScrews_{};
  engine::Sprite* lampTray_ = nullptr;
  std::array<engine::Sprite*, 2> lampHoles_{};
  engine::Sprite* lampDriver_ = nullptr;

  engine::Sprite* probe_ = nullptr;
  engine::Sprite* targetBox_ = nullptr;

  // The drag flags: clock tools 1 to 6, the clock tray screws (one picked at
  // a time; its own entry brings it home), lamp tools 1 to 3, the lamp tray
  // screws.
  std::array<levels::DragTool, 6> clockTools_{};
  std::array<levels::DragTool, 4> clockTrayScrews_{};
  std::array<levels::DragTool, 3> lampTools_{};
  std::array<levels::DragTool, 2> lampTrayScrews_{};
  levels::Rubbing rubbing_;
  levels::RubStep dustRub_;
};
