// Level 6's first sub-scene: the room with the torn bag, tapped to open the
// close-up (step 0).
#pragma once

#include "levels/school/view6.h"

class TornBag : public View6 {
 private:
  friend class levels::LevelScene;
  TornBag();

  void buildSubScene() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;

  engine::Sprite* bag_ = nullptr;
};
