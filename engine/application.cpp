/*
 * Holds the process-wide application pointer and render attributes, and maps points between frame
 * pixels and the design space. The two mappings undo each other through the same scales, which are
 * worked out on each call, so a new frame size or design resolution counts at once.
 */
#include "engine/application.h"

#include "engine/director.h"

namespace engine {
namespace {

Application* current = nullptr;
RenderAttributes attributes;

}  // namespace

Application::Application() { current = this; }

Application::~Application() {
  // An older application destroyed after a newer one was built must not clear the newer one's
  // registration.
  if (current == this) current = nullptr;
}

Application* Application::instance() { return current; }

void Application::setAnimationInterval(float interval) {
  Director::instance().setAnimationInterval(interval);
}

void Application::setRenderAttributes(const RenderAttributes& a) { attributes = a; }

const RenderAttributes& Application::renderAttributes() { return attributes; }

RenderView::RenderView(std::string name) : name_(std::move(name)) {}

RenderView* RenderView::create(const std::string& name) {
  return autoreleasedOrNull(new RenderView(name));
}

void RenderView::setDesignResolution(float width, float height, FitPolicy) {
  design_ = {width, height};
}

float RenderView::scaleX() const {
  return hasDesignResolution() ? frame_.width / design_.width : 1.0F;
}

float RenderView::scaleY() const {
  return hasDesignResolution() && design_.height > 0 ? frame_.height / design_.height : 1.0F;
}

Vec2 RenderView::frameToDesign(Vec2 pixel) const {
  // With a 768 x 1024 frame and a 384 x 512 design both scales are 2, so pixel (100, 24) becomes
  // point (50, 500).
  return {pixel.x / scaleX(), (frame_.height - pixel.y) / scaleY()};
}

Vec2 RenderView::designToFrame(Vec2 point) const {
  return {point.x * scaleX(), frame_.height - point.y * scaleY()};
}

}  // namespace engine
