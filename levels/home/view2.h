// Level 2, the washroom, in three sub-scenes chosen by `RSCENE_NO` at creation:
// the child walks in to the basin (steps 0 and 1), the basin repair with its
// pipe close-up (2 to 12) and the tooth brushing that ends the level (13 to
// 16). Each sub-scene is a new `View2` that the one before opens through a
// fade; the step numbers run on across them.
#pragma once

#include <array>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class ParticleSystem;
class ProgressTimer;
class SkeletonNode;
class Sprite;
}  // namespace engine

class View2 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View2* create();

 private:
  friend class levels::LevelScene;
  View2();

  void buildContent() override;
  void buildAfterCorners() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  // --- Sub-scene 1, walking in (view2.cpp). ---
  void buildWashroom();
  void armWashroom();
  void washroomTouch(engine::Vec2 point);

  // --- Sub-scene 2, the basin repair (view2_repair.cpp). ---
  void buildRepair();
  void armRepair();
  void repairTouch(engine::Vec2 point);
  void repairMove(engine::Vec2 point);
  void repairRelease();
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

  // --- The pipe close-up inside sub-scene 2 (view2_pipe.cpp). ---
  void buildCloseUp();
  void armCloseUpTap();
  void armParts();
  bool closeUpTouch(engine::Vec2 point);
  bool partTouch(engine::Vec2 point);
  void partMove(engine::Vec2 point);
  bool partRelease();
  void placePart(int k);
  void closePipe();

  // --- Sub-scene 3, the tooth brushing (view2_teeth.cpp). ---
  void buildBrushing();
  void armBrushing();
  void brushingTouch(engine::Vec2 point);
  void brushingMove(engine::Vec2 point);
  void brushingRelease();
  void pasteOnBrush();
  void brushed();
  void rinse();

  // The `RSCENE_NO` this layer was built for; its touches keep to its own
  // nodes even once a switch has set the next number.
  int subScene_;

  // --- Every sub-scene. ---
  engine::Sprite* basin_ = nullptr;
  engine::Sprite* tap_ = nullptr;
  engine::Sprite* targetBox_ = nullptr;
  engine::Sprite* probe_ = nullptr;
  levels::Rubbing rubbing_;
  // The walking, screwdriver or pump loop; the rub sounds keep theirs in
  // `rubbing_`.
  int loopSound_ = 0;

  // --- Sub-scenes 1 and 2. ---
  engine::Sprite* basinDirt_ = nullptr;
  engine::Sprite* basinWater_ = nullptr;
  engine::ParticleSystem* tapDrips_ = nullptr;

  // --- Sub-scenes 1 and 3. ---
  engine::Sprite* brushStand_ = nullptr;
  engine::Sprite* standBrush_ = nullptr;
  engine::Sprite* standPaste_ = nullptr;
  engine::SkeletonNode* child_ = nullptr;

  // --- Sub-scene 2. ---
  engine::Sprite* lowerBasin_ = nullptr;
  engine::Sprite* puddle_ = nullptr;
  engine::Sprite* screw_ = nullptr;
  engine::Sprite* leak_ = nullptr;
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
  levels::CloseUp closeUp_;
  std::array<engine::Sprite*, 5> placedParts_{};
  // The five pipe parts on the panel, all carried by one in-hand copy.
  std::array<levels::DragTool, 5> parts_{};
  int placedCount_ = 0;

  // --- Sub-scene 3. ---
  engine::SkeletonNode* rinsingChild_ = nullptr;
  engine::Sprite* brushPaste_ = nullptr;
  engine::ProgressTimer* brushPasteFill_ = nullptr;
  levels::DragTool handBrush_;
  levels::DragTool handPaste_;
  levels::DragTool glass_;
};
