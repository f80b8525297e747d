// Level 2, the washroom, in three sub-scenes chosen by `RSCENE_NO` at creation:
// the child walks in to the basin (`Washroom`, steps 0 and 1), the basin
// repair with its pipe close-up (`BasinRepair`, 2 to 12) and the tooth
// brushing that ends the level (`ToothBrushing`, 13 to 16). Each sub-scene is
// a new "View2" scene that the one before opens through a fade; the step
// numbers run on across them.
#pragma once

#include "levels/tool_level.h"

namespace engine {
class Scene;
}  // namespace engine

// The level's entry and its row; built for a number with no sub-scene, it is
// the level with nothing armed.
class View2 : public levels::ToolLevel {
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

  explicit View2(const levels::LevelVariant& row) : ToolLevel(row) {}

 private:
  friend class levels::LevelScene;
  View2();
};
