// Level 6's second sub-scene: the close-up of the bag, where the needle taken
// from its tray (step 1) sews up the tear in eight stitches (step 2).
#pragma once

#include <array>

#include "levels/school/view6.h"

class BagStitching : public View6 {
 private:
  friend class levels::LevelScene;
  BagStitching();

  void buildSubScene() override;
  void buildDragSteps() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void stitch();
  void endStitching();

  engine::Sprite* tear_ = nullptr;
  std::array<engine::Sprite*, 8> stitches_{};
  engine::Sprite* tray_ = nullptr;
  // The tray needle with the in-hand needle that sews.
  levels::DragTool needle_;
  std::array<levels::DragStep, 1> drags_{};
  int stitched_ = 0;
};
