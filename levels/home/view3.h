// Level 3, the bath, in three sub-scenes chosen by `RSCENE_NO` at creation:
// the bathroom the child walks into (`Bathroom`, steps 0 to 2), the tub repair
// (`TubRepair`, 3 to 8) and washing the child (`ChildWashing`, 9 to 19). Each
// sub-scene is a new "View3" scene that the one before opens through a fade;
// the step numbers run on across them.
#pragma once

#include "levels/tool_level.h"

namespace engine {
class Scene;
}  // namespace engine

// The level's entry and its row; built for a number with no sub-scene, it is
// the level with nothing armed.
class View3 : public levels::ToolLevel {
 public:
  static engine::Scene* createScene();

 protected:
  // The level's row; a sub-scene's own row is this one with its first step,
  // its first `AllTouchSet` and its audio resumption.
  static constexpr levels::LevelVariant kLevel{
      .sceneName = "View3",
      .allCorners = true,
      .hints = true,
      .firstStep = 0,
      .firstAllTouchSet = 2.1,
      .resumeAudio = true,
      .nextLevel = 4,
      .nextScene = "LoadingScreen",
      .nextFade = std::nullopt,
      .lockGuardsSteps = true,
      .levelButtonPausesAudio = false,
  };

  // --- The tools' numbers of the tub repair and the washing. ---
  // One tray picture carrying the tools.
  static constexpr levels::Slide kTraySlide{.distance = 500};
  static constexpr levels::RubRate kRub{.bar = 0.8, .overlay = 2};
  static constexpr double kFingerRubReArm = 0.2;

  explicit View3(const levels::LevelVariant& row) : ToolLevel(row) {}

 private:
  friend class levels::LevelScene;
  View3();
};
