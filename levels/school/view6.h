// Level 6, the school bag, in three sub-scenes chosen by `RSCENE_NO` at
// creation: the room with the torn bag (step 0), the close-up where the needle
// sews up the tear in eight stitches (steps 1 and 2), and the room with the
// mended bag, opened, packed with four objects and closed (steps 3 to 5). The
// step numbers run on across the sub-scenes, so one `AllTouchSet` serves all.
#pragma once

#include <array>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class Sprite;
}  // namespace engine

class View6 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View6* create();

 private:
  friend class levels::LevelScene;
  View6();

  void buildContent() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void buildRoom();
  void buildCloseUp();
  void stitch();
  void endStitching();
  void pack();
  [[nodiscard]] engine::Vec2 inLayer(const engine::Node* node) const;

  // The `RSCENE_NO` this layer was built for; its touches keep to its own
  // nodes even once the hand-over has set the next number.
  int subScene_;

  // --- Every sub-scene. ---
  engine::Sprite* bag_ = nullptr;
  engine::Sprite* targetBox_ = nullptr;

  // --- The room, sub-scenes 1 and 3. ---
  engine::Sprite* bagOverlay_ = nullptr;
  // Each packing object is hidden while the drag proxy carries its picture.
  std::array<levels::DragTool, 4> objects_{};
  // The number, from 1, of the object the proxy carries.
  int picked_ = 0;

  // --- The close-up, sub-scene 2. ---
  engine::Sprite* tear_ = nullptr;
  std::array<engine::Sprite*, 8> stitches_{};
  engine::Sprite* tray_ = nullptr;
  // The tray needle with the in-hand needle that sews.
  levels::DragTool needle_;

  // Stitches made in sub-scene 2, objects packed in sub-scene 3.
  int doneCount_ = 0;
};
