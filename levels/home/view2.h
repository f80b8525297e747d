// Level 2, the washroom, in three sub-scenes chosen by `RSCENE_NO` at creation:
// the child walks in to the basin (`Washroom`, steps 0 and 1), the basin
// repair with its pipe close-up (`BasinRepair`, 2 to 12) and the tooth
// brushing that ends the level (`ToothBrushing`, 13 to 16). Each sub-scene is
// a new "View2" scene that the one before opens through a fade; the step
// numbers run on across them.
#pragma once

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// What every sub-scene of the level holds: the finger probe and the target box
// after its own nodes, the rubbing bar after the corner buttons. Built for a
// number with no sub-scene, it is the level with nothing armed.
class View2 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();

 protected:
  // The level's row; a sub-scene's own row is this one with its first step,
  // its first `AllTouchSet` and its audio resumption.
  static constexpr levels::LevelVariant kLevel{
      .sceneName = "View2",
      .allCorners = true,
      .hints = true,
      .firstStep = 0,
      .firstAllTouchSet = 0.5,
      .resumeAudio = true,
      .nextLevel = 3,
      .nextScene = "LoadingScreen",
      .nextFade = std::nullopt,
      .lockGuardsSteps = true,
      .levelButtonPausesAudio = false,
  };

  explicit View2(const levels::LevelVariant& row) : LevelScene(row) {}

  // The sub-scene's nodes, in creation order, its background first.
  virtual void buildSubScene() {}
  // The sub-scene's drag-step table, once the probe and the target box that
  // its rows name are made.
  virtual void buildDragSteps() {}
  void AllTouchSet() override {}

  engine::Sprite* targetBox_ = nullptr;
  engine::Sprite* probe_ = nullptr;
  levels::Rubbing rubbing_;

 private:
  friend class levels::LevelScene;
  View2();

  void buildContent() final;
  void buildAfterCorners() final;
};
