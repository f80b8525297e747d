// Level 2, sub-scene 3, and the level's end: brush and paste from the stand,
// paste on the brush, brushing until the foam is full, rinsing with the glass
// (steps 13 to 16).
#pragma once

#include <array>

#include "levels/home/view2.h"

namespace engine {
class ProgressTimer;
class SkeletonNode;
}  // namespace engine

class ToothBrushing : public View2 {
 private:
  friend class levels::LevelScene;
  ToothBrushing();

  void buildSubScene() override;
  void buildDragSteps() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void pasteOnBrush();
  void brushed();
  void rinse();

  engine::SkeletonNode* child_ = nullptr;
  engine::SkeletonNode* rinsingChild_ = nullptr;
  engine::Sprite* basin_ = nullptr;
  engine::Sprite* tap_ = nullptr;
  engine::Sprite* brushStand_ = nullptr;
  engine::Sprite* standBrush_ = nullptr;
  engine::Sprite* standPaste_ = nullptr;
  engine::Sprite* brushPaste_ = nullptr;
  engine::ProgressTimer* brushPasteFill_ = nullptr;
  levels::DragTool handBrush_;
  levels::DragTool handPaste_;
  levels::DragTool glass_;
  // The paste and the glass; the brush rubs.
  std::array<levels::DragStep, 2> dragSteps_{};
};
