// Points, sizes, rectangles, affine transforms and colours of the design space.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Serves both as a point and as an offset between points.
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float px, float py) : x(px), y(py) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  // Compares floats exactly, so values reached by different calculations may differ in the last
  // bit and count as unequal.
  constexpr bool operator==(const Vec2&) const = default;
  [[nodiscard]] float length() const;
  [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
};

// Nothing here rejects a negative width or height.
struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

// Axis-aligned rectangle. Both tests are closed: edges count.
struct Rect {
  // The corner with the smallest x and y, as long as the size is not negative. With a negative
  // width maxX() lies below minX() and containsPoint() is false for every point.
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

  [[nodiscard]] float minX() const { return origin.x; }
  [[nodiscard]] float maxX() const { return origin.x + size.width; }
  [[nodiscard]] float minY() const { return origin.y; }
  [[nodiscard]] float maxY() const { return origin.y + size.height; }
  [[nodiscard]] float midX() const { return origin.x + size.width / 2; }
  [[nodiscard]] float midY() const { return origin.y + size.height / 2; }
  [[nodiscard]] Vec2 center() const { return {midX(), midY()}; }
  [[nodiscard]] bool containsPoint(Vec2 p) const;
  [[nodiscard]] bool intersectsRect(const Rect& other) const;
  [[nodiscard]] Rect unionWith(const Rect& other) const;
  constexpr bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding `count` points (empty at the origin for none).
[[nodiscard]] Rect boundsOf(const Vec2* points, size_t count);

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Transform {
  // The defaults form the identity: a default Transform leaves points where they are.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Transform identity() { return {}; }
  // The translation is added after the linear part: with a = 2 and tx = 10, x = 3 gives 16.
  [[nodiscard]] Vec2 apply(Vec2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  [[nodiscard]] Rect apply(const Rect& r) const;  // bounding box of the four corners
  // (this * other): apply other first, then this.
  [[nodiscard]] Transform operator*(const Transform& other) const;
  // Undoes this transform up to rounding, provided a * d - b * c is not zero.
  [[nodiscard]] Transform inverse() const;
};

// Carries no alpha; the default is white.
struct Color3 {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3&) const = default;
};

// The default is opaque white, so drawing with it leaves a multiplied colour unchanged.
struct Color4 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4&) const = default;
};

// Channels are meant for 0 to 1 but are not limited here; DrawNode clamps them when it converts to
// bytes.
struct Color4f {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4f&) const = default;
};

namespace colors {
// Inline, so all files that include this header share one object.
inline constexpr Color3 white{255, 255, 255};
inline constexpr Color3 black{0, 0, 0};
}  // namespace colors

}  // namespace engine
