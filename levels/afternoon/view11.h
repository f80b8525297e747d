// Level 10's hospital, in sub-scenes chosen by `RSCENE_NO` at creation: the
// ambulance ride (1), then a new `View11` with the treatment that `SurgeryNO`
// selects (2): the arm on the bed (steps 5 to 22) or the leg on the chair
// (steps 0 to 4). Either treatment ends in the hospital end, which cheers and
// rides home in `View13` without a Next button.
//
// How the treatments plug in: view11.cpp holds the class, the ambulance, the
// common nodes, the dispatch of the handlers and the hospital end. The arm
// (view11_arm*.cpp) and the leg (view11_leg*.cpp) each define their block of
// hooks below and declare their own helpers and nodes in that block. The
// frame has cleared `StepLock` before `*AllTouchSet` and calls `*TouchBegan`
// only while it is clear. A treatment's build makes its background first with
// `addBackground`: the hospital end's cheer waits on it. Its closing closure
// calls `hospitalEnd(closeUp)` at the moment the close-up has shrunk to 0.
// `StepNo` comes with the sub-scene's row, 5 (arm) or 0 (leg) when creation
// ends, armed 0.51 s later. The common nodes (`probe_`, `targetBox_`, the bar
// of `rubbing_`) are made after the treatment's build, which must not touch
// them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class ClippingNode;
class DrawNode;
class Layer;
class Node;
class ProgressTimer;
class SkeletonNode;
class Sprite;
}  // namespace engine

class View11 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View11* create();

 private:
  friend class levels::LevelScene;
  View11();

  void buildContent() override;
  void buildAfterCorners() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  // --- Sub-scene 1, the ambulance ride (view11.cpp). ---
  void buildAmbulance();

  // --- The end of both treatments (view11.cpp): the cheer 1 s from now on
  // the background, and `View13` through a fade 3 s from now on the
  // close-up that has just shrunk away. ---
  void hospitalEnd(engine::Node* closeUp);

  // --- The arm treatment, `SurgeryNO` 1 (view11_arm*.cpp). ---
  // The ward, the close-up, the trays, the copies, the bone pop-up and the
  // X-ray window, the background first.
  void buildArmWard();
  // Arms step `StepNo` (5 to 22).
  void armAllTouchSet();
  // Points in the layer's space; a tray's picture converts through world
  // space into the tray's.
  void armTouchBegan(engine::Vec2 point);
  void armTouchMoved(engine::Vec2 point);
  void armTouchEnded(engine::Vec2 point);
  // The towel stain's glide back with the towel, showing its tray picture.
  void stainHome();
  // The arming of a tray tool whose hint points elsewhere than at the box.
  void armTool(const levels::DragTool& tool, engine::Vec2 box, engine::Vec2 hintTo);
  // The tray out, picture `done` (from 0) for `next`, back in, then `closing`.
  void armTraySwap(size_t done, size_t next, std::function<void()> closing);
  // The work of each step, in step order (view11_arm.cpp to 13, then
  // view11_arm_close.cpp).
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

  // --- The leg treatment, `SurgeryNO` 2 (view11_leg*.cpp). ---
  void buildLegWard();
  // Arms step `StepNo` (0 to 4).
  void legAllTouchSet();
  void legTouchBegan(engine::Vec2 point);
  void legTouchMoved(engine::Vec2 point);
  void legTouchEnded(engine::Vec2 point);
  // The work of each step, in step order.
  void zoomIn();
  void legWiped();
  void dropCream();
  void creamRubbedIn();
  void bandage();

  // The `RSCENE_NO` and `SurgeryNO` this layer was built for: its touches keep
  // to its own nodes even once the ride has set the next number.
  int subScene_;
  int surgery_;

  // --- Every sub-scene. ---
  engine::Sprite* targetBox_ = nullptr;
  engine::Sprite* probe_ = nullptr;
  // The rub sound's id and flag and the rubbing bar. Its id also keeps the
  // scene's other loops (the siren, the injection, the pencil and knife, the
  // cream tube): they never overlap.
  levels::Rubbing rubbing_;

  // --- The ambulance ride. ---
  engine::Sprite* ambulance_ = nullptr;
  engine::Sprite* ambulanceShadow_ = nullptr;
  engine::Sprite* ambulanceLight_ = nullptr;
  engine::Sprite* frontWheel_ = nullptr;
  engine::Sprite* backWheel_ = nullptr;

  // --- Both treatments, each filling them with its own nodes. ---
  engine::SkeletonNode* child_ = nullptr;
  engine::Sprite* tray_ = nullptr;
  // The treatment's close-up layer, without a backdrop of its own.
  levels::CloseUp closeUp_;
  // The towel and its stain, which follows it and darkens while it rubs.
  levels::DragTool towel_;
  engine::Sprite* towelStain_ = nullptr;
  // The cream the tube leaves on the arm or the dropper on the leg.
  engine::Sprite* cream_ = nullptr;
  // The stitches of step 16 and the plaster patches of steps 20 and 22; the
  // closures that set `StepNo` to 17, 18, 19 and 21 clear it.
  int tapCount_ = 0;

  // --- The arm. ---
  engine::Sprite* bed_ = nullptr;
  engine::Sprite* blood_ = nullptr;
  engine::ProgressTimer* cutLine_ = nullptr;
  engine::Sprite* linePicture_ = nullptr;
  engine::ProgressTimer* cut_ = nullptr;
  engine::Sprite* cutPicture_ = nullptr;
  std::array<engine::Sprite*, 8> stitches_{};
  engine::Sprite* cottonPad_ = nullptr;
  std::array<engine::Sprite*, 4> patches_{};
  std::array<engine::Sprite*, 4> secondPatches_{};
  // Pictures 1 to 10 at [0] to [9]; picture 3 never shows.
  std::array<engine::Sprite*, 10> trayPictures_{};
  engine::Sprite* roll_ = nullptr;
  engine::Sprite* bowl_ = nullptr;
  // The tools in the order the handlers test their drag flags (the towel,
  // above, comes first); the scanner is picked up itself, from beyond the
  // right edge.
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

  // --- The leg. ---
  engine::Sprite* legCut_ = nullptr;
  engine::Sprite* smallCut_ = nullptr;
  engine::Sprite* legBandage_ = nullptr;
  // Pictures 1 to 4 at [0] to [3].
  std::array<engine::Sprite*, 4> legTrayPictures_{};
  // The tools in the order the handlers test their drag flags; the cream rub
  // between the dropper and the bandage is `rubbing_.finger`.
  levels::DragTool zoomTool_;
  levels::DragTool dropper_;
  engine::Sprite* drop_ = nullptr;
  levels::DragTool bandage_;
};
