/*
 * Maps design points, y up, to frame pixels, y down, with one scale per axis set at construction.
 * Quads and clips both go through toPixel, so the same design point lands on the same pixel
 * position in either. reaches and atPictureSize take boxes already in pixels, while quadTriangles
 * stays in design points and needs no frame. No call changes any state, so they can come in any
 * order.
 */
#include "engine/platform/frame_pixels.h"

#include <algorithm>
#include <cmath>

namespace engine::platform {

namespace {

// Edges this close to the pixel rows and columns make a quad a copy.
constexpr float kUprightTolerance = 1e-3F;

}  // namespace

// A design side of zero or less gets scale 1 instead of a division by zero.
FramePixels::FramePixels(Size frame, Size design)
    : frame_(frame),
      scaleX_(design.width > 0 ? frame.width / design.width : 1),
      scaleY_(design.height > 0 ? frame.height / design.height : 1) {}

Vec2 FramePixels::toPixel(Vec2 design) const {
  return {design.x * scaleX_, frame_.height - design.y * scaleY_};
}

QuadOnFrame FramePixels::place(const Transform& world, Size size, bool flipX, bool flipY) const {
  const Vec2 origin = toPixel(world.apply(Vec2(0, 0)));
  const Vec2 across = toPixel(world.apply(Vec2(size.width, 0)));
  const Vec2 up = toPixel(world.apply(Vec2(0, size.height)));
  QuadOnFrame quad;
  // A mirrored or half-turned quad still passes, since its edges stay level: `to` keeps positive
  // sides and the mirror flags carry the direction. A quarter turn fails, because `across` then
  // runs along y.
  quad.upright = std::abs(across.y - origin.y) < kUprightTolerance &&
                 std::abs(up.x - origin.x) < kUprightTolerance;
  if (!quad.upright) return quad;
  quad.to = Rect(std::min(origin.x, across.x), std::min(origin.y, up.y),
                 std::abs(across.x - origin.x), std::abs(up.y - origin.y));
  // The picture's top row goes to the quad's upper edge, which is up the frame unless mirrored.
  quad.mirrorX = (across.x < origin.x) != flipX;
  // Pixel y falls going up, so up.y > origin.y means the transform itself turned the quad over; a
  // requested flip then cancels that.
  quad.mirrorY = (up.y > origin.y) != flipY;
  return quad;
}

PixelRect FramePixels::clip(const Rect& world, const PixelRect* outer) const {
  const Vec2 topLeft = toPixel(Vec2(world.minX(), world.maxY()));
  const Vec2 bottomRight = toPixel(Vec2(world.maxX(), world.minY()));
  // Partly covered pixels count: edges at 10.2 and 20.1 give x 10 and w 21 - 10 = 11.
  const int x0 = static_cast<int>(std::floor(topLeft.x));
  const int y0 = static_cast<int>(std::floor(topLeft.y));
  PixelRect rect{x0, y0, std::max(0, static_cast<int>(std::ceil(bottomRight.x)) - x0),
                 std::max(0, static_cast<int>(std::ceil(bottomRight.y)) - y0)};
  if (outer == nullptr) return rect;
  // The far edges are worked out before x and y move, as they depend on the old values. Rectangles
  // that do not overlap end with a zero side, not a negative one.
  const int x1 = std::min(rect.x + rect.w, outer->x + outer->w);
  const int y1 = std::min(rect.y + rect.h, outer->y + outer->h);
  rect.x = std::max(rect.x, outer->x);
  rect.y = std::max(rect.y, outer->y);
  rect.w = std::max(0, x1 - rect.x);
  rect.h = std::max(0, y1 - rect.y);
  return rect;
}

bool FramePixels::reaches(const Rect& pixels, const PixelRect* clip) const {
  float x0 = 0;
  float y0 = 0;
  float x1 = frame_.width;
  float y1 = frame_.height;
  if (clip != nullptr) {
    x0 = std::max(x0, static_cast<float>(clip->x));
    y0 = std::max(y0, static_cast<float>(clip->y));
    x1 = std::min(x1, static_cast<float>(clip->x + clip->w));
    y1 = std::min(y1, static_cast<float>(clip->y + clip->h));
  }
  // Strict comparisons: an empty clip, or a box that only touches an edge, shows nothing.
  return x0 < x1 && y0 < y1 && pixels.minX() < x1 && pixels.maxX() > x0 && pixels.minY() < y1 &&
         pixels.maxY() > y0;
}

std::vector<Vertex> quadTriangles(const Transform& world, Size size, Color4 color, bool flipX,
                                  bool flipY) {
  const float u0 = flipX ? 1.0F : 0.0F;
  const float u1 = 1.0F - u0;
  const float vBottom = flipY ? 0.0F : 1.0F;
  const float vTop = 1.0F - vBottom;
  const Vertex a{world.apply(Vec2(0, 0)), {u0, vBottom}, color};
  const Vertex b{world.apply(Vec2(size.width, 0)), {u1, vBottom}, color};
  const Vertex c{world.apply(Vec2(size.width, size.height)), {u1, vTop}, color};
  const Vertex d{world.apply(Vec2(0, size.height)), {u0, vTop}, color};
  return {a, b, c, a, c, d};
}

Rect atPictureSize(const Rect& to, int width, int height) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // A 100-pixel picture asked for at x 10 and 100.6 wide goes to round(10.3) = 10, 100 wide. If
  // either side is off by a whole pixel or more, the scaled rectangle stays.
  if (std::abs(to.size.width - w) >= 1 || std::abs(to.size.height - h) >= 1) return to;
  return {std::round(to.origin.x + (to.size.width - w) / 2),
          std::round(to.origin.y + (to.size.height - h) / 2), w, h};
}

}  // namespace engine::platform
