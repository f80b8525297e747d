// Level 10's arm treatment on the hospital bed, `SurgeryNO` 1, steps 5 to 22:
// the close-up of the arm, the blood wiped, the injection, the X-ray scan, the
// cut drawn, made and opened, the bone changed in the bone pop-up, the cut
// closed and stitched, cream, cotton and two rounds of plaster patches around
// the wet roll. The tools come on a tray from the right. `StepNo` is 5 when
// creation ends, armed 0.51 s later.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "levels/afternoon/view11.h"

namespace engine {
class ClippingNode;
class DrawNode;
class ProgressTimer;
class SkeletonNode;
}  // namespace engine

class ArmTreatment : public View11 {
 public:
  // The towel on the blood, done at 100 or less.
  static constexpr levels::RubRate kBloodRub{.bar = 1.2, .overlay = 2};
  static constexpr float kBloodRubbed = 100;

 private:
  friend class levels::LevelScene;
  ArmTreatment();

  // The ward, the close-up, the trays, the copies, the bone pop-up and the
  // X-ray window, the background first.
  void buildSubScene() override;
  void buildDragSteps() override;
  void AllTouchSet() override;
  // Points in the layer's space; a tray's picture converts through world
  // space into the tray's.
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  // The tray out, picture `done` (from 0) for `next`, back in, then `closing`.
  void traySwap(size_t done, size_t next, std::function<void()> closing);
  // The work of each step, in step order.
  void openArm();
  void bloodWiped();
  void inject();
  void scan(engine::Vec2 point);
  void drawCutLine();
  void cutOpen();
  void openCut();
  void takeBoneOut();
  void putBoneIn();
  void closeCut();
  void placeNeedle();
  void stitch();
  void creamArm();
  void dabCotton();
  void placePlaster();
  // One tap of steps 20 and 22, which fade in `patches`.
  void patch(const std::array<engine::Sprite*, 4>& patches, int step);
  void wetRoll();
  void armHealed();

  engine::SkeletonNode* child_ = nullptr;
  engine::Sprite* bed_ = nullptr;
  engine::Sprite* tray_ = nullptr;
  // The arm's close-up layer, without a backdrop of its own.
  levels::CloseUp closeUp_;
  engine::Sprite* blood_ = nullptr;
  engine::ProgressTimer* cutLine_ = nullptr;
  engine::Sprite* linePicture_ = nullptr;
  engine::ProgressTimer* cut_ = nullptr;
  engine::Sprite* cutPicture_ = nullptr;
  std::array<engine::Sprite*, 8> stitches_{};
  // The cream the tube leaves on the arm.
  engine::Sprite* cream_ = nullptr;
  engine::Sprite* cottonPad_ = nullptr;
  std::array<engine::Sprite*, 4> patches_{};
  std::array<engine::Sprite*, 4> secondPatches_{};
  // Pictures 1 to 10 at [0] to [9]; picture 3 never shows.
  std::array<engine::Sprite*, 10> trayPictures_{};
  engine::Sprite* roll_ = nullptr;
  engine::Sprite* bowl_ = nullptr;
  // The tools; the scanner is picked up itself, from beyond the right edge.
  // The towel's stain follows it and darkens while it rubs.
  levels::DragTool towel_;
  engine::Sprite* towelStain_ = nullptr;
  levels::DragTool syringe_;
  levels::DragTool scanner_;
  levels::DragTool marker_;
  levels::DragTool scalpel_;
  levels::DragTool plucker_;
  levels::DragTool boneTool1_;
  levels::DragTool boneTool2_;
  levels::DragTool needle_;
  levels::DragTool creamTube_;
  levels::DragTool cottonTool_;
  // The plaster tool, from tray picture 10 (step 19) and from the roll (21).
  levels::DragTool plaster_;
  levels::DragTool plasterFromRoll_;
  engine::Sprite* backdrop_ = nullptr;
  levels::CloseUp bonePopup_;
  engine::Sprite* crack_ = nullptr;
  engine::Sprite* secondTray_ = nullptr;
  std::array<engine::Sprite*, 2> secondTrayPictures_{};
  engine::ClippingNode* xRayWindow_ = nullptr;
  engine::DrawNode* xRayStencil_ = nullptr;
  // The drags of steps 7, 9 to 13, 15, 17 to 19 and 21, one row each.
  std::array<levels::DragStep, 11> drags_{};
  // The stitches of step 16 and the plaster patches of steps 20 and 22; the
  // closures that set `StepNo` to 17, 18, 19 and 21 clear it.
  int tapCount_ = 0;
};
