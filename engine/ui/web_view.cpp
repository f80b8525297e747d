/*
 * Converts the widget's box from world space to whole frame pixels, using the director's render
 * view for position and scale, or an unscaled frame of fixed height when there is none.
 */
#include "engine/ui/web_view.h"

#include "engine/application.h"
#include "engine/director.h"

namespace engine::ui {

namespace {

// The frame height assumed when no view exists yet.
constexpr float kDefaultFrameHeight = 1024;

}  // namespace

WebView* WebView::create() { return autoreleasedOrNull(new WebView()); }

WebView::WebView() = default;

bool WebView::init() { return Widget::init(); }

PixelRect WebView::frameRect() const {
  const Rect box = nodeToWorldTransform().apply(Rect({}, contentSize()));
  // World y grows upwards and frame y downwards, so the top edge is maxY; without a view, 1000
  // becomes 24.
  const Vec2 topLeft(box.minX(), box.maxY());
  const RenderView* view = Director::instance().renderView();
  const Vec2 corner = view != nullptr ? view->designToFrame(topLeft)
                                      : Vec2(topLeft.x, kDefaultFrameHeight - topLeft.y);
  const float scaleX = view != nullptr ? view->scaleX() : 1;
  const float scaleY = view != nullptr ? view->scaleY() : 1;
  return {static_cast<int>(corner.x), static_cast<int>(corner.y),
          static_cast<int>(box.size.width * scaleX), static_cast<int>(box.size.height * scaleY)};
}

}  // namespace engine::ui
