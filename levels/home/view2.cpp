#include "levels/home/view2.h"

#include "levels/home/basin_repair.h"
#include "levels/home/tooth_brushing.h"
#include "levels/home/washroom.h"
#include "shell/globals.h"

engine::Scene* View2::createScene() {
  return makeSubScene<View2, Washroom, BasinRepair, ToothBrushing>(RSCENE_NO, "View2");
}

// Any other number builds no content and arms nothing.
View2::View2() : ToolLevel(levels::subSceneRow(kLevel, 0, std::nullopt, true)) {}
