/*
 * Works out rectangle tests and affine transforms; turned rectangles go back through boundsOf,
 * which makes them axis-aligned again.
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
  return !(maxX() < other.minX() || other.maxX() < minX() || maxY() < other.minY() ||
           other.maxY() < minY());
}

// An empty rectangle still counts as a point: {0,0,0,0} with {10,10,5,5} gives {0,0,15,15}.
Rect Rect::unionWith(const Rect& other) const {
  float x0 = std::min(minX(), other.minX());
  float y0 = std::min(minY(), other.minY());
  float x1 = std::max(maxX(), other.maxX());
  float y1 = std::max(maxY(), other.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect boundsOf(const Vec2* points, size_t count) {
  if (count == 0) return {};
  // Starts from the first point, not from zero, which would stretch the box to the origin.
  float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
  for (size_t i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x);
    x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y);
    y1 = std::max(y1, points[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Transform::apply(const Rect& r) const {
  // A turn can make any corner the outermost. With a=0, b=1, c=-1, d=0, {0,0,4,2} becomes
  // {-2,0,2,4}.
  const Vec2 corners[] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                          apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
  return boundsOf(corners, 4);
}

// Order matters: doubling * moving by 3 gives tx = 6, the reverse gives 3.
Transform Transform::operator*(const Transform& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Transform Transform::inverse() const {
  // A node scaled to zero has no inverse; the division then yields non-finite
  // values, so no point converts into it and nothing hits it.
  float det = a * d - b * c;
  // With a = d = 2 and tx = 6, det is 4 and the new tx is -12/4 = -3, undoing 2x + 6.
  return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

}  // namespace engine
