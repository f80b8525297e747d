// A small level made of the shared frame and tools, for the tests of both:
//   step 0  tap "TL_Tap.png"
//   step 1  drag the tray tool "TL_Tool.png" (in-hand copy "TL_ToolHand.png")
//           onto a target box at (200, 300)
//   step 2  rub "TL_Dirt1.png" with the tool: -2 a move from 255 to 10, bar +0.8
//   step 3  rub "TL_Dirt2.png" with the finger: amount +0.005 to 0.9, bar +0.51
//   then the level end; Next sets LEVEL_NO to 7.
// Missed drops re-arm after 0.51 s, the finger rub after 0.1 s (level 2's
// values). "TestLevelTwoButtons" is the same level on the ball game's row of
// the variants table.
#pragma once

#include <array>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

class TestLevel : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  // Puts the test levels into the scene table: "TestLevel",
  // "TestLevelTwoButtons" and "TestLevelMovingOn", which moves on at its
  // first touch to a sub-scene whose layer cannot be made.
  static void registerScene();
  // A scene named `className` of a level whose layer cannot be made.
  static engine::Scene* createUnbuildable(const char* className);

 protected:
  explicit TestLevel(const levels::LevelVariant& variant);

 private:
  friend class levels::LevelScene;
  TestLevel();

  void buildContent() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;
  // The tool back in the tray, then step `next`.
  void toolHome(int next);

  engine::Sprite* tapNode_ = nullptr;
  engine::Sprite* dirt1_ = nullptr;
  engine::Sprite* dirt2_ = nullptr;
  engine::Sprite* targetBox_ = nullptr;
  engine::Sprite* probe_ = nullptr;
  levels::DragTool tool_;
  // Step 1; the rub of step 2 shares its tool and so its missed drop.
  std::array<levels::DragStep, 1> drags_{};
  levels::Rubbing rubbing_;
  levels::RubStep toolRub_;
  levels::RubStep fingerRub_;
};
