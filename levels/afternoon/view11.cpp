#include "levels/afternoon/view11.h"

#include <utility>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "levels/afternoon/ambulance_ride.h"
#include "levels/afternoon/arm_treatment.h"
#include "levels/afternoon/leg_treatment.h"
#include "shell/globals.h"

namespace act = engine::act;

namespace {

// The rubbing bar's order in every sub-scene. Its rub sound's id also keeps
// the scene's other loops (the siren, the injection, the pencil and knife,
// the cream tube): they never overlap.
constexpr int kRubbingBarOrder = 2;

}  // namespace

engine::Scene* View11::createScene() {
  if (RSCENE_NO == 1) return makeScene<AmbulanceRide>(kLevel.sceneName);
  if (RSCENE_NO == 2 && SurgeryNO == 1) return makeScene<ArmTreatment>(kLevel.sceneName);
  if (RSCENE_NO == 2 && SurgeryNO == 2) return makeScene<LegTreatment>(kLevel.sceneName);
  return makeScene<View11>(kLevel.sceneName);
}

View11::View11(const levels::LevelVariant& row) : ToolLevel(row, kRubbingBarOrder) {}

// Any other number has no step and arms nothing.
View11::View11() : View11(levels::subSceneRow(kLevel, 0, std::nullopt, true)) {}

void View11::hospitalEnd(engine::Node* closeUp) {
  levelCheer(background());
  closeUp->runAction(
      act::sequence(act::delay(3), act::callFunc([this] { moveToScene("View13"); })));
}

void View11::armTool(const levels::DragTool& tool, engine::Vec2 box, engine::Vec2 hintTo) {
  levels::placeTargetBox(targetBox_, box);
  tool.rest->setOpacity(254);
  dragHint(levels::homeOf(tool), hintTo);
}

void View11::swapTrayPicture(engine::Node* tray, const levels::Slide& slide, engine::Node* done,
                             engine::Node* next, std::function<void()> closing) {
  levels::slideOut(tray, slide, [tray, slide, done, next, closing = std::move(closing)] {
    done->setVisible(false);
    next->setVisible(true);
    levels::slideIn(tray, slide, 0.2, closing);
  });
}

void View11::stainHome(const levels::DragTool& towel, engine::Node* stain) {
  engine::Node* picture = towel.rest;
  stain->runAction(act::sequence(act::moveTo(0.5, levels::homeOf(towel)),
                                 act::place(levels::kParked),
                                 act::callFunc([picture] { picture->setVisible(true); })));
}
