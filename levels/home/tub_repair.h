// Level 3, sub-scene 2: the tub is glued, creamed, rubbed, soaped and rinsed,
// and the floor is dried, with the tools on one tray from the right (steps 3
// to 8); then the washing opens.
#pragma once

#include <array>

#include "levels/home/view3.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class TubRepair : public View3 {
 private:
  friend class levels::LevelScene;
  TubRepair();

  void buildSubScene() override;
  void buildDragSteps() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void glue();
  void setGlue();
  void squeezeCream();
  void swapToHandShower();
  void towelOut();

  engine::Sprite* tub_ = nullptr;
  engine::Sprite* dirt_ = nullptr;
  engine::Sprite* crack_ = nullptr;
  engine::Sprite* glueTrace_ = nullptr;
  engine::Sprite* cream_ = nullptr;
  engine::Sprite* creamFilm_ = nullptr;
  engine::Sprite* bubbles_ = nullptr;
  engine::Sprite* puddle_ = nullptr;
  engine::Sprite* tray_ = nullptr;
  std::array<engine::Sprite*, 4> tools_{};
  engine::Sprite* tubeDrop_ = nullptr;
  engine::ParticleSystem* handShowerParticles_ = nullptr;
  engine::Sprite* backdrop_ = nullptr;
  engine::Sprite* clock_ = nullptr;
  engine::Sprite* clockHand2_ = nullptr;

  // Glue (flag A), cream (B), soap (D), hand shower (E), and the towel dragged
  // itself (F); the finger rub (C) uses the rubbing state's flag.
  std::array<levels::DragTool, 4> drags_{};
  levels::DragTool towel_;
  // The glue and the cream tube; the others rub.
  std::array<levels::DragStep, 2> dragSteps_{};
  // The rubs: cream in, soap, rinse, the floor dried.
  levels::RubStep creamRub_;
  levels::RubStep soapRub_;
  levels::RubStep rinseRub_;
  levels::RubStep floorRub_;
  // The glue's loop, then the clock's.
  int loopSound_ = 0;
};
