// What a node draws with. Geometry arrives in design points with the node's
// world transform; the renderer maps it onto the frame.
#pragma once

#include <vector>

#include "engine/geometry.h"

namespace engine {

class Texture;

struct Vertex {
  Vec2 position;  // design points, world space
  Vec2 uv;        // 0..1 across the texture
  Color4 color;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // A new frame that shows the design space of `design` points.
  virtual void begin(Color4 clear, Size design) = 0;
  // Triangles (three vertices each); texture null draws solid colour.
  virtual void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices) = 0;
  // A textured quad of `size` points through `world` (lower-left at the origin).
  virtual void drawQuad(const Texture* texture, const Transform& world, Size size, Color4 color,
                        bool flipX = false, bool flipY = false) = 0;
  // Clips further drawing to a world rectangle until popClip.
  virtual void pushClip(const Rect& world) = 0;
  virtual void popClip() = 0;
  virtual void end() = 0;
};

}  // namespace engine
