// Level 10's ambulance ride: the ambulance crosses the street with its light
// flashing and its siren on, and the hospital opens on the treatment. No step.
#pragma once

#include "levels/afternoon/view11.h"

namespace engine {
class Sprite;
}  // namespace engine

class AmbulanceRide : public View11 {
 private:
  friend class levels::LevelScene;
  AmbulanceRide();

  void buildSubScene() override;

  engine::Sprite* ambulance_ = nullptr;
  engine::Sprite* ambulanceShadow_ = nullptr;
  engine::Sprite* ambulanceLight_ = nullptr;
  engine::Sprite* frontWheel_ = nullptr;
  engine::Sprite* backWheel_ = nullptr;
};
