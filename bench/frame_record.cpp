#include "bench/frame_record.h"

#include <algorithm>
#include <cmath>

namespace bench {

using engine::Color4;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::Vertex;

namespace {

// The window's renderer copies a quad whose edges lie this close to the pixel
// rows and columns, and draws any other as two triangles.
constexpr float kUprightTolerance = 1e-3F;

Rect boundsOf(const Vertex* corners, size_t count) {
  float x0 = corners[0].position.x;
  float y0 = corners[0].position.y;
  float x1 = x0;
  float y1 = y0;
  for (size_t k = 1; k < count; ++k) {
    x0 = std::min(x0, corners[k].position.x);
    y0 = std::min(y0, corners[k].position.y);
    x1 = std::max(x1, corners[k].position.x);
    y1 = std::max(y1, corners[k].position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void FrameRecord::begin(Color4 clear, Size design) {
  scaleX_ = design.width > 0 ? frame_.width / design.width : 1;
  scaleY_ = design.height > 0 ? frame_.height / design.height : 1;
  clear_ = clear;
  draws_.clear();
  clips_.clear();
  clipStack_.clear();
  requested_ = 0;
}

Vec2 FrameRecord::toPixel(Vec2 design) const {
  return {design.x * scaleX_, frame_.height - design.y * scaleY_};
}

bool FrameRecord::marks(const Rect& box) const {
  float x0 = std::max(box.minX(), 0.0F);
  float y0 = std::max(box.minY(), 0.0F);
  float x1 = std::min(box.maxX(), frame_.width);
  float y1 = std::min(box.maxY(), frame_.height);
  if (!clipStack_.empty()) {
    const PixelClip& clip = clips_[static_cast<size_t>(clipStack_.back())];
    x0 = std::max(x0, static_cast<float>(clip.x));
    y0 = std::max(y0, static_cast<float>(clip.y));
    x1 = std::min(x1, static_cast<float>(clip.x + clip.w));
    y1 = std::min(y1, static_cast<float>(clip.y + clip.h));
  }
  return x0 < x1 && y0 < y1;
}

void FrameRecord::keep(Draw draw) {
  draw.clip = clipStack_.empty() ? -1 : clipStack_.back();
  draws_.push_back(std::move(draw));
}

void FrameRecord::drawTriangles(const engine::Texture* texture,
                                const std::vector<Vertex>& vertices) {
  ++requested_;
  Draw draw;
  draw.kind = Draw::Kind::Triangles;
  draw.texture = texture;
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    Vertex corners[3];
    for (size_t k = 0; k < 3; ++k) {
      corners[k] = vertices[i + k];
      corners[k].position = toPixel(vertices[i + k].position);
    }
    const bool seen =
        std::any_of(corners, corners + 3, [](const Vertex& v) { return v.color.a > 0; });
    if (seen && marks(boundsOf(corners, 3)))
      draw.vertices.insert(draw.vertices.end(), corners, corners + 3);
  }
  if (!draw.vertices.empty()) keep(std::move(draw));
}

void FrameRecord::drawQuad(const engine::Texture* texture, const engine::Transform& world,
                           Size size, Color4 color, bool flipX, bool flipY) {
  const Vec2 lowerLeft = world.apply(Vec2(0, 0));
  const Vec2 lowerRight = world.apply(Vec2(size.width, 0));
  const Vec2 upperLeft = world.apply(Vec2(0, size.height));
  const Vec2 origin = toPixel(lowerLeft);
  const Vec2 across = toPixel(lowerRight);
  const Vec2 up = toPixel(upperLeft);
  const bool upright = std::abs(across.y - origin.y) < kUprightTolerance &&
                       std::abs(up.x - origin.x) < kUprightTolerance;
  if (!upright) {
    const float u0 = flipX ? 1.0F : 0.0F;
    const float u1 = 1.0F - u0;
    const float vBottom = flipY ? 0.0F : 1.0F;
    const float vTop = 1.0F - vBottom;
    const Vertex a{lowerLeft, {u0, vBottom}, color};
    const Vertex b{lowerRight, {u1, vBottom}, color};
    const Vertex c{world.apply(Vec2(size.width, size.height)), {u1, vTop}, color};
    const Vertex d{upperLeft, {u0, vTop}, color};
    drawTriangles(texture, {a, b, c, a, c, d});
    return;
  }
  ++requested_;
  const Rect to(std::min(origin.x, across.x), std::min(origin.y, up.y),
                std::abs(across.x - origin.x), std::abs(up.y - origin.y));
  if (color.a == 0 || to.size.width <= 0 || to.size.height <= 0 || !marks(to)) return;
  Draw draw;
  draw.kind = texture ? Draw::Kind::Copy : Draw::Kind::Fill;
  draw.texture = texture;
  draw.to = to;
  draw.color = color;
  draw.mirrorX = (across.x < origin.x) != flipX;
  draw.mirrorY = (up.y > origin.y) != flipY;
  keep(std::move(draw));
}

void FrameRecord::pushClip(const Rect& world) {
  const Vec2 topLeft = toPixel(Vec2(world.minX(), world.maxY()));
  const Vec2 bottomRight = toPixel(Vec2(world.maxX(), world.minY()));
  const int x0 = static_cast<int>(std::floor(topLeft.x));
  const int y0 = static_cast<int>(std::floor(topLeft.y));
  PixelClip clip{x0, y0, std::max(0, static_cast<int>(std::ceil(bottomRight.x)) - x0),
                 std::max(0, static_cast<int>(std::ceil(bottomRight.y)) - y0)};
  if (!clipStack_.empty()) {
    const PixelClip& outer = clips_[static_cast<size_t>(clipStack_.back())];
    const int x1 = std::min(clip.x + clip.w, outer.x + outer.w);
    const int y1 = std::min(clip.y + clip.h, outer.y + outer.h);
    clip.x = std::max(clip.x, outer.x);
    clip.y = std::max(clip.y, outer.y);
    clip.w = std::max(0, x1 - clip.x);
    clip.h = std::max(0, y1 - clip.y);
  }
  clipStack_.push_back(static_cast<int>(clips_.size()));
  clips_.push_back(clip);
}

void FrameRecord::popClip() {
  if (!clipStack_.empty()) clipStack_.pop_back();
}

}  // namespace bench
