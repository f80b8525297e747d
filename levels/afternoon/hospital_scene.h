// What every sub-scene of level 10's hospital shares: the level's row, the
// finger probe, the target box and the rubbing bar, made after the sub-scene's
// own nodes, and the hospital end. A sub-scene makes its background first with
// `addBackground`: the hospital end's cheer waits on it. Built as it is, for a
// number that selects no sub-scene, it holds only the common nodes and arms
// nothing.
#pragma once

#include <functional>
#include <optional>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class HospitalScene : public levels::LevelScene {
 public:
  // The Next button never shows: the ride home follows the hospital end by
  // itself.
  static constexpr levels::LevelVariant kLevelRow{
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

  // A scene "View11" holding a new layer of the sub-scene's class.
  template <class SubScene>
  static engine::Scene* createScene() {
    return makeScene<SubScene>(kLevelRow.sceneName);
  }

 protected:
  explicit HospitalScene(const levels::LevelVariant& variant) : LevelScene(variant) {}

  // The sub-scene's own nodes, the background first.
  virtual void buildSubScene() {}
  // The rows of the sub-scene's drag steps, once the common nodes they name
  // are made too.
  virtual void buildDragSteps() {}
  void AllTouchSet() override {}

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

  engine::Sprite* targetBox_ = nullptr;
  engine::Sprite* probe_ = nullptr;
  // The rub sound's id and flag and the rubbing bar. Its id also keeps the
  // scene's other loops (the siren, the injection, the pencil and knife, the
  // cream tube): they never overlap.
  levels::Rubbing rubbing_;

 private:
  friend class levels::LevelScene;
  HospitalScene();

  void buildContent() final;
  void buildAfterCorners() final;
};
