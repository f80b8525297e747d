// Level 6, the school bag, in three sub-scenes chosen by `RSCENE_NO` at
// creation: the room with the torn bag (step 0), the close-up where the needle
// sews up the tear in eight stitches (steps 1 and 2), and the room with the
// mended bag, opened, packed with four objects and closed (steps 3 to 5). The
// step numbers run on across the sub-scenes. Each sub-scene is a class of its
// own on this one, which holds what they share: the level's row, the target
// box every sub-scene builds last, and the room of sub-scenes 1 and 3.
#pragma once

#include <array>
#include <string>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace shell::child {
struct ChildEntry;
}  // namespace shell::child

namespace view6 {

// Each sub-scene's row is this one with its first step and first
// `AllTouchSet`.
inline constexpr levels::LevelVariant kLevel{
    .sceneName = "View6",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 7,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = false,
};

inline constexpr engine::Vec2 kBagPlace{140, 239};

// Packing object `k`, from 1.
std::string objectPicture(int k);

}  // namespace view6

class View6 : public levels::LevelScene {
 public:
  // The sub-scene `RSCENE_NO` names, in a scene named "View6"; any other
  // number builds no content and arms nothing.
  static engine::Scene* createScene();

 protected:
  explicit View6(const levels::LevelVariant& variant) : LevelScene(variant) {}

  // The sub-scene's nodes, in creation order; the target box follows them.
  virtual void buildSubScene() = 0;
  // The drag steps, once the target box they drop onto is made.
  virtual void buildDragSteps() {}

  struct Room {
    engine::Sprite* bag = nullptr;
    // Shown while the bag is open; the packing target is placed on it.
    engine::Sprite* bagOverlay = nullptr;
    std::array<levels::DragTool, 4> objects{};
  };
  // The room with the child and the bag in `bagPicture`.
  Room buildRoom(const shell::child::ChildEntry& child, const char* bagPicture);

  [[nodiscard]] engine::Sprite* targetBox() const { return targetBox_; }

 private:
  void buildContent() final;

  engine::Sprite* targetBox_ = nullptr;
};
