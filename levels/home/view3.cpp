#include "levels/home/view3.h"

#include "levels/home/bathroom.h"
#include "levels/home/child_washing.h"
#include "levels/home/tub_repair.h"
#include "shell/globals.h"

engine::Scene* View3::createScene() {
  return makeSubScene<View3, Bathroom, TubRepair, ChildWashing>(RSCENE_NO, "View3");
}

// Any other number builds no content, arms nothing and leaves the audio paused.
View3::View3() : ToolLevel(levels::subSceneRow(kLevel, 0, std::nullopt, false)) {}
