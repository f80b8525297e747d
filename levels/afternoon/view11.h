// Level 10's hospital, in sub-scenes chosen by `RSCENE_NO` at creation: the
// ambulance ride (`AmbulanceRide`, 1), then a new "View11" scene with the
// treatment that `SurgeryNO` selects (2): the arm on the bed (`ArmTreatment`,
// 1) or the leg on the chair (`LegTreatment`, 2). Either treatment ends in the
// hospital end, which cheers and rides home in `View13` without a Next
// button. Every sub-scene makes its background first with `addBackground`:
// the hospital end's cheer waits on it.
#pragma once

#include <functional>
#include <optional>

#include "levels/tool_level.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The level's entry, its row and what its sub-scenes share; built for a
// number that selects no sub-scene, it holds only the common nodes and arms
// nothing.
class View11 : public levels::ToolLevel {
 public:
  static engine::Scene* createScene();

 protected:
  // The level's row; a sub-scene's own row is this one with its first step,
  // its first `AllTouchSet` and its audio resumption. The Next button never
  // shows: the ride home follows the hospital end by itself.
  static constexpr levels::LevelVariant kLevel{
      .sceneName = "View11",
      .allCorners = true,
      .hints = true,
      .firstStep = 0,
      .firstAllTouchSet = std::nullopt,
      .resumeAudio = true,
      .nextLevel = 0,
      .nextScene = "LoadingScreen",
      .nextFade = std::nullopt,
      .lockGuardsSteps = true,
      .levelButtonPausesAudio = false,
  };

  explicit View11(const levels::LevelVariant& row);

  // The end of both treatments, the moment their close-up has shrunk away:
  // the cheer 1 s from now on the background, and `View13` through a fade 3 s
  // from now on the close-up.
  void hospitalEnd(engine::Node* closeUp);
  // The arming of a tray tool whose hint points elsewhere than at the box.
  void armTool(const levels::DragTool& tool, engine::Vec2 box, engine::Vec2 hintTo);
  // The tray out, its picture `done` hidden and `next` shown, back in, then
  // `closing`.
  static void swapTrayPicture(engine::Node* tray, const levels::Slide& slide, engine::Node* done,
                              engine::Node* next, std::function<void()> closing);
  // The towel stain's glide back with the towel, showing its tray picture.
  static void stainHome(const levels::DragTool& towel, engine::Node* stain);

 private:
  friend class levels::LevelScene;
  View11();
};
