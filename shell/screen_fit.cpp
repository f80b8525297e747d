/*
 * Stores the visible size or the two offsets on every call, then squeezes the layer to 0.8 along
 * one axis, but only with iPhone5 set and a layer given.
 */
#include "shell/screen_fit.h"

#include "engine/director.h"
#include "engine/node.h"
#include "shell/globals.h"

namespace shell {

namespace {
constexpr int kTallScreenOffset = 120;
constexpr float kSqueeze = 0.8F;
}  // namespace

void ApplyScreenFit(engine::Node* layer, ScreenFit variant) {
  auto size = engine::Director::instance().visibleSize();
  if (variant == ScreenFit::PausePopup) {
    WinSize = size;
  } else {
    BtnPosI5 = iPhone5 ? kTallScreenOffset : 0;
    ToolPosI5 = iPhone5 ? kTallScreenOffset : 0;
  }
  if (!iPhone5 || !layer) return;
  // A square view counts as tall and is squeezed along y.
  const bool alongX = variant != ScreenFit::PopupLevelScreen && size.width > size.height;
  if (alongX) {
    layer->setScaleX(kSqueeze);
  } else {
    layer->setScaleY(kSqueeze);
  }
}

}  // namespace shell
