/*
 * Turns dots, segments, rectangles and polygons into one list of coloured triangles in the node's
 * own space. Each shape call appends to the list and it stays until clear(), so draw() repeats the
 * same shapes every time. draw() maps the corners to world space, applies the opacity and hands
 * all triangles over in one call.
 */
#include "engine/draw_node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render.h"

namespace engine {

namespace {

constexpr int kCircleSegments = 24;

// Clamped before scaling so that the result fits a byte, then rounded: 0.5 gives 127.5 and so 128.
uint8_t toByte(float f) {
  return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0F, 1.0F) * 255));
}

}  // namespace

DrawNode* DrawNode::create() { return autoreleasedOrNull(new DrawNode()); }

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4f color) {
  triangles_.push_back({a, b, c, color});
}

// Approximates the disc by a fan of 24 triangles of 15 degrees each around the centre. A radius of
// 0 or less adds nothing.
void DrawNode::drawDot(Vec2 position, float radius, Color4f color) {
  if (radius <= 0) return;
  for (int i = 0; i < kCircleSegments; ++i) {
    const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
    const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kCircleSegments;
    addTriangle(position, position + Vec2(std::cos(a0), std::sin(a0)) * radius,
                position + Vec2(std::cos(a1), std::sin(a1)) * radius, color);
  }
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4f color) {
  const Vec2 along = to - from;
  const float length = along.length();
  // Equal ends would divide by zero below; such a segment comes out as a dot.
  if (length > 0 && radius > 0) {
    // Perpendicular to the segment and one radius long. From (0, 0) to (10, 0) with radius 2 it is
    // (0, 2), so the band covers y from -2 to 2.
    const Vec2 side = Vec2(-along.y / length, along.x / length) * radius;
    addTriangle(from + side, from - side, to - side, color);
    addTriangle(from + side, to - side, to + side, color);
  }
  // Round ends, as a thick pen draws them.
  drawDot(from, radius, color);
  drawDot(to, radius, color);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4f color) {
  const Vec2 b(destination.x, origin.y);
  const Vec2 d(origin.x, destination.y);
  addTriangle(origin, b, destination, color);
  addTriangle(origin, destination, d, color);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4f color) {
  const std::vector<Vec2> corners{
      origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
  for (size_t i = 0; i < corners.size(); ++i) {
    drawSegment(corners[i], corners[(i + 1) % corners.size()], 0.5F, color);
  }
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4f fill, float borderWidth,
                           Color4f border) {
  if (points.size() < 3) return;
  if (fill.a > 0) {
    // A fan from the first point: five points give three triangles. It fills a convex outline
    // exactly.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
      addTriangle(points[0], points[i], points[i + 1], fill);
    }
  }
  if (borderWidth > 0 && border.a > 0) {
    for (size_t i = 0; i < points.size(); ++i) {
      // The width is halved because drawSegment() takes a radius; the modulo joins the last point
      // to the first.
      drawSegment(points[i], points[(i + 1) % points.size()], borderWidth / 2, border);
    }
  }
}

void DrawNode::clear() { triangles_.clear(); }

Rect DrawNode::drawnBounds() const {
  if (triangles_.empty()) return {};
  // Starts from a real corner, since starting at zero would pull the origin into the bounds.
  Vec2 low = triangles_.front().a;
  Vec2 high = low;
  for (const Triangle& t : triangles_) {
    for (Vec2 p : {t.a, t.b, t.c}) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
  }
  return {low, Size(high.x - low.x, high.y - low.y)};
}

void DrawNode::draw(Renderer& renderer, const Transform& world) const {
  if (triangles_.empty()) return;
  // Opacity scales only the alpha: an opaque colour at opacity 128 is drawn with alpha 128.
  const float alpha = static_cast<float>(opacity()) / 255;
  std::vector<Vertex> vertices;
  vertices.reserve(triangles_.size() * 3);
  for (const Triangle& t : triangles_) {
    const Color4 c{toByte(t.color.r), toByte(t.color.g), toByte(t.color.b),
                   toByte(t.color.a * alpha)};
    for (Vec2 p : {t.a, t.b, t.c}) vertices.push_back({world.apply(p), {}, c});
  }
  renderer.drawTriangles(nullptr, vertices);
}

}  // namespace engine
