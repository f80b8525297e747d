// What one frame of the game leaves on the window, as a Renderer the bench
// hands to the director in place of the window's: every draw mapped onto the
// frame's pixels as the window's renderer maps it, keeping only those that
// mark the frame. A draw wholly outside the frame or its clip, or wholly
// transparent, is counted but not kept.
#pragma once

#include <vector>

#include "engine/platform/frame_pixels.h"
#include "engine/render.h"

namespace bench {

// A clip in whole frame pixels, y down.
using PixelClip = engine::platform::PixelRect;

struct Draw {
  enum class Kind { Copy, Fill, Triangles };
  Kind kind = Kind::Copy;
  // The picture copied or mapped onto the triangles; null for solid colour.
  const engine::Texture* texture = nullptr;
  // Copy and Fill: the rectangle in frame pixels (y down) and its colour.
  engine::Rect to;
  engine::Color4 color;
  bool mirrorX = false;
  bool mirrorY = false;
  // Triangles: three vertices each, positions in frame pixels.
  std::vector<engine::Vertex> vertices;
  // Into FrameRecord::clips(), or -1 for none.
  int clip = -1;
};

class FrameRecord final : public engine::Renderer {
 public:
  // `frame` is the window's size in pixels.
  explicit FrameRecord(engine::Size frame) : frame_(frame) {}

  void begin(engine::Color4 clear, engine::Size design) override;
  void drawTriangles(const engine::Texture* texture,
                     const std::vector<engine::Vertex>& vertices) override;
  void drawQuad(const engine::Texture* texture, const engine::Transform& world, engine::Size size,
                engine::Color4 color, bool flipX, bool flipY) override;
  void pushClip(const engine::Rect& world) override;
  void popClip() override;
  void end() override {}

  [[nodiscard]] engine::Color4 clear() const { return clear_; }
  [[nodiscard]] const std::vector<Draw>& draws() const { return draws_; }
  [[nodiscard]] const std::vector<PixelClip>& clips() const { return clips_; }
  // Every quad and triangle list the frame asked for, kept or not.
  [[nodiscard]] int requested() const { return requested_; }

 private:
  // Whether a box of frame pixels overlaps the frame and the clip in force.
  [[nodiscard]] bool marks(const engine::Rect& box) const;
  void keep(Draw draw);

  engine::Size frame_;
  engine::platform::FramePixels pixels_;
  engine::Color4 clear_;
  std::vector<Draw> draws_;
  std::vector<PixelClip> clips_;
  // The clips pushed and not yet popped, innermost last.
  std::vector<int> clipStack_;
  int requested_ = 0;
};

}  // namespace bench
