/*
 * Maps each draw to frame pixels as it arrives and keeps it only if it could mark the frame. Quads
 * that are not upright go through the triangle path. Clips are stored for the whole frame and
 * draws refer to them by index, so popping a clip leaves earlier draws valid. begin must come
 * first: it sets the pixel mapping and empties the last frame's lists.
 */
#include "bench/frame_record.h"

#include <algorithm>
#include <cmath>

namespace bench {

using engine::Color4;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::Vertex;

void FrameRecord::begin(Color4 clear, Size design) {
  pixels_ = engine::platform::FramePixels(frame_, design);
  clear_ = clear;
  draws_.clear();
  clips_.clear();
  clipStack_.clear();
  requested_ = 0;
}

bool FrameRecord::marks(const Rect& box) const {
  return pixels_.reaches(
      box, clipStack_.empty() ? nullptr : &clips_[static_cast<size_t>(clipStack_.back())]);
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
  // Vertices left over after the last full three are ignored: of 7, the last is dropped.
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    Vertex triangle[3];
    Vec2 corners[3];
    for (size_t k = 0; k < 3; ++k) {
      triangle[k] = vertices[i + k];
      corners[k] = triangle[k].position = pixels_.toPixel(vertices[i + k].position);
    }
    const bool seen =
        std::any_of(triangle, triangle + 3, [](const Vertex& v) { return v.color.a > 0; });
    // The test uses the bounding box, so a triangle that only passes near a corner of the clip may
    // still be kept.
    if (seen && marks(engine::boundsOf(corners, 3)))
      draw.vertices.insert(draw.vertices.end(), triangle, triangle + 3);
  }
  if (!draw.vertices.empty()) keep(std::move(draw));
}

void FrameRecord::drawQuad(const engine::Texture* texture, const engine::Transform& world,
                           Size size, Color4 color, bool flipX, bool flipY) {
  const engine::platform::QuadOnFrame quad = pixels_.place(world, size, flipX, flipY);
  if (!quad.upright) {
    // Passes unmapped corners, since drawTriangles maps them to pixels. It also counts the
    // request, hence the return before the count below.
    drawTriangles(texture, engine::platform::quadTriangles(world, size, color, flipX, flipY));
    return;
  }
  ++requested_;
  if (color.a == 0 || quad.to.size.width <= 0 || quad.to.size.height <= 0 || !marks(quad.to))
    return;
  Draw draw;
  draw.kind = texture ? Draw::Kind::Copy : Draw::Kind::Fill;
  draw.texture = texture;
  draw.to = quad.to;
  draw.color = color;
  draw.mirrorX = quad.mirrorX;
  draw.mirrorY = quad.mirrorY;
  keep(std::move(draw));
}

void FrameRecord::pushClip(const Rect& world) {
  const PixelClip* outer =
      clipStack_.empty() ? nullptr : &clips_[static_cast<size_t>(clipStack_.back())];
  const PixelClip clip = pixels_.clip(world, outer);
  // Taken before the push, so it is the new clip's own index.
  clipStack_.push_back(static_cast<int>(clips_.size()));
  clips_.push_back(clip);
}

void FrameRecord::popClip() {
  if (!clipStack_.empty()) clipStack_.pop_back();
}

}  // namespace bench
