/*
 * Builds a tool scene in a fixed order, so the drag steps find probe and target box ready.
 */
#include "levels/tool_level.h"

namespace levels {

void ToolLevel::buildContent() {
  buildSubScene();
  probe_ = makeFingerProbe(this);
  targetBox_ = makeTargetBox(this);
  buildDragSteps();
}

void ToolLevel::buildAfterCorners() { makeRubbingBar(this, rubbing_, barOrder_); }

}  // namespace levels
