// Level 6's third sub-scene: the room with the mended bag, opened (step 3),
// packed with the four objects in any order (step 4) and closed (step 5).
#pragma once

#include "levels/school/view6.h"

class BagPacking : public View6 {
 private:
  friend class levels::LevelScene;
  BagPacking();

  void buildSubScene() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void pack();
  [[nodiscard]] engine::Vec2 inLayer(const engine::Node* node) const;

  // Each packing object is hidden while the drag proxy carries its picture.
  Room room_;
  // The number, from 1, of the object the proxy carries.
  int picked_ = 0;
  int packed_ = 0;
};
