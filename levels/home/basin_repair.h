// Level 2, sub-scene 2: the new screw, the screwdriver, the pump and the
// plucker mend the tap (steps 2 to 5); a tap on the pipe under the basin zooms
// it in and its five parts are dragged onto their outlines in any order (11
// and 12); then the cream, the finger, the soap, the cotton and the towel clean
// the basin and the floor (6 to 10), and the tooth brushing opens.
#pragma once

#include <array>

#include "levels/home/view2.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class BasinRepair : public View2 {
 private:
  friend class levels::LevelScene;
  BasinRepair();

  void buildSubScene() override;
  void buildDragSteps() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void screwIn();
  void screwDriver();
  void pump();
  void pluck();
  void squeezeCream();
  void squeeze();
  void creamRubbed();
  void soaped();
  void wiped();
  void floorDried();

  // --- The pipe close-up. ---
  void buildCloseUp();
  void armCloseUpTap();
  void armParts();
  bool closeUpTouch(engine::Vec2 point);
  bool partTouch(engine::Vec2 point);
  void partMove(engine::Vec2 point);
  bool partRelease();
  void placePart(int k);
  void closePipe();

  engine::Sprite* lowerBasin_ = nullptr;
  engine::Sprite* basin_ = nullptr;
  engine::Sprite* basinDirt_ = nullptr;
  engine::Sprite* basinWater_ = nullptr;
  engine::ParticleSystem* tapDrips_ = nullptr;
  engine::Sprite* tap_ = nullptr;
  engine::Sprite* leak_ = nullptr;
  engine::Sprite* screw_ = nullptr;
  engine::Sprite* puddle_ = nullptr;
  engine::Sprite* cream_ = nullptr;
  engine::Sprite* creamFilm_ = nullptr;
  engine::Sprite* bubbles_ = nullptr;
  engine::Sprite* plucker_ = nullptr;
  engine::Sprite* tubeDrop_ = nullptr;
  // Screwdriver, pump, cream tube, soap and cotton: tray pictures with their
  // in-hand copies.
  std::array<levels::DragTool, 5> tools_{};
  levels::DragTool newScrew_;
  levels::DragTool towel_;
  // The new screw, the screwdriver, the pump and the cream tube; the soap,
  // the cotton and the towel rub.
  std::array<levels::DragStep, 4> dragSteps_{};
  levels::CloseUp closeUp_;
  std::array<engine::Sprite*, 5> placedParts_{};
  // The five pipe parts on the panel, all carried by one in-hand copy.
  std::array<levels::DragTool, 5> parts_{};
  int placedCount_ = 0;
  // The screwdriver's, the pump's or the plucker's loop; the rub sounds keep
  // theirs in `rubbing_`.
  int loopSound_ = 0;
};
