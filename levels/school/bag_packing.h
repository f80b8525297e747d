// Level 6's third sub-scene: the room with the mended bag, opened (step 3),
// packed with the four objects in any order (step 4) and closed (step 5).
#pragma once

#include <array>

#include "levels/school/view6.h"

class BagPacking : public View6 {
 private:
  friend class levels::LevelScene;
  BagPacking();

  void buildSubScene() override;
  void buildDragSteps() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void pack(int k);
  [[nodiscard]] engine::Vec2 inLayer(const engine::Node* node) const;

  // Each packing object is hidden while the drag proxy carries its picture.
  Room room_;
  // Object k's drag is entry k - 1.
  std::array<levels::DragStep, 4> drags_{};
  int packed_ = 0;
};
