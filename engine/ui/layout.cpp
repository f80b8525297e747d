/*
 * Paints an optional solid background and, when clipping is on, confines its drawing to its own
 * box. visit wraps the ordinary node traversal in a pushed clip, and fillRect turns a local
 * rectangle into triangles for the renderer.
 */
#include "engine/ui/layout.h"

#include <vector>

#include "engine/render.h"

namespace engine::ui {

Layout* Layout::create() { return autoreleasedOrNull(new Layout()); }

Layout::Layout() = default;

bool Layout::init() { return Widget::init(); }

void Layout::setBackgroundColor(Color3 color, uint8_t opacity) {
  hasBackground_ = true;
  background_ = color;
  backgroundOpacity_ = opacity;
}

void Layout::draw(Renderer& renderer, const Transform& world) const {
  if (!hasBackground_) return;
  // Scales the background's opacity by the node's own, rounding down: 128 with 128 gives 64.
  const auto alpha = static_cast<uint8_t>(backgroundOpacity_ * opacity() / 255);
  fillRect(renderer, world, Rect({}, contentSize()),
           Color4{background_.r, background_.g, background_.b, alpha});
}

void Layout::visit(Renderer& renderer, const Transform& parentWorld) const {
  // An invisible layout takes the plain path too, so a clip is pushed only where the matching pop
  // follows.
  if (!clipping_ || !isVisible()) {
    Node::visit(renderer, parentWorld);
    return;
  }
  const Transform world = parentWorld * nodeToParentTransform();
  renderer.pushClip(world.apply(Rect({}, contentSize())));
  Node::visit(renderer, parentWorld);
  renderer.popClip();
}

void Layout::fillRect(Renderer& renderer, const Transform& world, const Rect& rect, Color4 color) {
  // Each corner is transformed separately, so a rotated box keeps its shape; the two triangles
  // share the diagonal from a to c.
  const Vec2 a = world.apply(Vec2(rect.minX(), rect.minY()));
  const Vec2 b = world.apply(Vec2(rect.maxX(), rect.minY()));
  const Vec2 c = world.apply(Vec2(rect.maxX(), rect.maxY()));
  const Vec2 d = world.apply(Vec2(rect.minX(), rect.maxY()));
  const std::vector<Vertex> vertices{{a, {}, color}, {b, {}, color}, {c, {}, color},
                                     {a, {}, color}, {c, {}, color}, {d, {}, color}};
  renderer.drawTriangles(nullptr, vertices);
}

}  // namespace engine::ui
