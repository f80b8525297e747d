/*
 * Rectangle tests and affine transform maths. Rectangles are carried through a transform by their
 * corners, and products chain a child's transform onto its parent's.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Vec2::length() const { return std::hypot(x, y); }

bool Rect::containsPoint(Vec2 p) const {
  return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersectsRect(const Rect& other) const {
  // Apart only if a gap separates them on some axis: boxes spanning x 0 to 10 and 10 to 20 still
  // meet at 10.
  return !(maxX() < other.minX() || other.maxX() < minX() || maxY() < other.minY() ||
           other.maxY() < minY());
}

Rect Rect::unionWith(const Rect& other) const {
  float x0 = std::min(minX(), other.minX());
  float y0 = std::min(minY(), other.minY());
  float x1 = std::max(maxX(), other.maxX());
  float y1 = std::max(maxY(), other.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Transform::apply(const Rect& r) const {
  // All four corners are needed, as rotation can make any of them the extreme one. A unit square
  // turned by 45 degrees yields a box about 1.41 wide.
  Vec2 corners[] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                    apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Transform Transform::operator*(const Transform& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Transform Transform::inverse() const {
  // A node scaled to zero has no inverse; the division then yields non-finite
  // values, so no point converts into it and nothing hits it.
  float det = a * d - b * c;
  // For scale 2 and tx 10, det is 4, a becomes 0.5 and tx -5, so x = 10 maps back to 0.
  return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

}  // namespace engine
