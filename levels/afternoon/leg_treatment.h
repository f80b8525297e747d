// Level 10's leg treatment on the chair, `SurgeryNO` 2, steps 0 to 4: the zoom
// tool opens the leg close-up, the towel wipes the cut, the dropper puts cream
// on it, the finger rubs the cream in and the bandage goes on; the tools come
// on a tray from the left. `StepNo` is 0 when creation ends, armed 0.51 s
// later.
#pragma once

#include <array>

#include "levels/afternoon/view11.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

class LegTreatment : public View11 {
 public:
  // The finger rub of the cream, done at 120 or less.
  static constexpr levels::RubRate kCreamRub{.bar = 0.8, .overlay = 2};
  static constexpr float kCreamRubbed = 120;

 private:
  friend class levels::LevelScene;
  LegTreatment();

  void buildSubScene() override;
  void buildDragSteps() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  // The work of each step, in step order.
  void zoomIn();
  void legWiped();
  void dropCream();
  void creamRubbedIn();
  void bandage();

  engine::SkeletonNode* child_ = nullptr;
  engine::Sprite* tray_ = nullptr;
  // The leg's close-up layer, without a backdrop of its own.
  levels::CloseUp closeUp_;
  engine::Sprite* legCut_ = nullptr;
  engine::Sprite* smallCut_ = nullptr;
  // The cream the dropper leaves on the cut.
  engine::Sprite* cream_ = nullptr;
  engine::Sprite* legBandage_ = nullptr;
  // Pictures 1 to 4 at [0] to [3].
  std::array<engine::Sprite*, 4> trayPictures_{};
  // The tools; the cream rub between the dropper and the bandage is
  // `rubbing_.finger`. The towel's stain follows it and darkens while it rubs.
  levels::DragTool zoomTool_;
  levels::DragTool towel_;
  engine::Sprite* towelStain_ = nullptr;
  levels::DragTool dropper_;
  engine::Sprite* drop_ = nullptr;
  levels::DragTool bandage_;
  // The drags of steps 0, 2 and 4, one row each.
  std::array<levels::DragStep, 3> drags_{};
};
