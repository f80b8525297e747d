// The stand-in for a platform web view: only converts its design box to frame
// pixels, the way a phone places a native view over the game.
#pragma once

#include "engine/ui/widget.h"

namespace engine::ui {

struct PixelRect {
  int x, y, width, height;  // top-left corner from the frame's top left
};

class WebView : public Widget {
 public:
  static WebView* create();
  bool init() override;
  // The stand-in draws nothing, so there is no background to make transparent.
  void setBackgroundTransparent() {}
  // The box (anchor at the centre) in world space through the view's scale:
  // x and y of the top-left corner from the frame's top left, width and
  // height, each truncated towards zero. Without a view, 1:1 on a 768 x 1024 frame.
  [[nodiscard]] PixelRect frameRect() const;
  [[nodiscard]] const char* typeName() const override { return "webview"; }

 protected:
  WebView();
};

}  // namespace engine::ui
