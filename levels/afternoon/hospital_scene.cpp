/*
 * Gives the hospital's sub-scenes a fixed frame for building and the moves they reuse. Creation
 * calls the sub-scene's own hooks around the making of the shared finger probe and target box.
 * After that, steps arm a tool, change the tray's picture or send the stain home, and the last one
 * leaves for the next scene.
 */
#include "levels/afternoon/hospital_scene.h"

#include <utility>

#include "engine/actions.h"
#include "engine/sprite.h"

namespace act = engine::act;

namespace {

// Nothing selected: no step and nothing armed.
constexpr auto kNothing = levels::subSceneRow(HospitalScene::kLevelRow, 0, std::nullopt, true);
constexpr int kRubbingBarOrder = 2;

}  // namespace

HospitalScene::HospitalScene() : HospitalScene(kNothing) {}

void HospitalScene::buildContent() {
  // Drag rows copy the probe and target box pointers by value, so rows built before these two
  // exist would hold null.
  buildSubScene();
  probe_ = levels::makeFingerProbe(this);
  targetBox_ = levels::makeTargetBox(this);
  buildDragSteps();
}

void HospitalScene::buildAfterCorners() {
  levels::makeRubbingBar(this, rubbing_, kRubbingBarOrder);
}

void HospitalScene::hospitalEnd(engine::Node* closeUp) {
  levelCheer(background());
  closeUp->runAction(
      act::sequence(act::delay(3), act::callFunc([this] { moveToScene("View13"); })));
}

void HospitalScene::armTool(const levels::DragTool& tool, engine::Vec2 box, engine::Vec2 hintTo) {
  levels::placeTargetBox(targetBox_, box);
  tool.rest->setOpacity(254);
  dragHint(levels::homeOf(tool), hintTo);
}

void HospitalScene::swapTrayPicture(engine::Node* tray, const levels::Slide& slide,
                                    engine::Node* done, engine::Node* next,
                                    std::function<void()> closing) {
  // Captured by value, because the callback runs when the slide ends and the caller's `slide` may
  // be gone by then.
  levels::slideOut(tray, slide, [tray, slide, done, next, closing = std::move(closing)] {
    done->setVisible(false);
    next->setVisible(true);
    levels::slideIn(tray, slide, 0.2, closing);
  });
}

void HospitalScene::stainHome(const levels::DragTool& towel, engine::Node* stain) {
  engine::Node* picture = towel.rest;
  stain->runAction(act::sequence(act::moveTo(0.5, levels::homeOf(towel)),
                                 act::place(levels::kParked),
                                 act::callFunc([picture] { picture->setVisible(true); })));
}
