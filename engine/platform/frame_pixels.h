// Where the design space's drawing falls on the frame's pixels (y down): a
// point, a quad as a copy or as two triangles, a clip on whole pixels. The
// renderer draws by it, and whatever measures the renderer (the window
// benchmark's floor) maps by the same rules, so both copy the same rectangles.
#pragma once

#include <vector>

#include "engine/geometry.h"
#include "engine/render.h"

namespace engine::platform {

// A rectangle of whole frame pixels, y down.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// An upright quad is copied into `to`, mirrored as given; any other is drawn
// as two triangles through its corners.
struct QuadOnFrame {
  bool upright = false;
  Rect to;
  bool mirrorX = false;
  bool mirrorY = false;
};

class FramePixels {
 public:
  FramePixels() = default;
  // `frame` pixels showing `design` points.
  FramePixels(Size frame, Size design);

  [[nodiscard]] Size frame() const { return frame_; }
  [[nodiscard]] Vec2 toPixel(Vec2 design) const;
  [[nodiscard]] QuadOnFrame place(const Transform& world, Size size, bool flipX, bool flipY) const;
  // The whole pixels that cover a world rectangle, within `outer` when given.
  [[nodiscard]] PixelRect clip(const Rect& world, const PixelRect* outer) const;
  // Whether a box of frame pixels shows any pixel of the frame within `clip`
  // (the frame's own when null).
  [[nodiscard]] bool reaches(const Rect& pixels, const PixelRect* clip) const;

 private:
  Size frame_;
  float scaleX_ = 1;
  float scaleY_ = 1;
};

// A quad's two triangles in design points; uv runs down the picture, as its
// rows do, so the quad's lower edge is v = 1 unless flipped.
[[nodiscard]] std::vector<Vertex> quadTriangles(const Transform& world, Size size, Color4 color,
                                                bool flipX, bool flipY);

// A copy less than a pixel off its picture's own size is made at that size, on
// whole pixels and centred where it was asked: the software renderer scales a
// copy pixel by pixel at several times the cost of a plain one, for a
// difference no one sees.
[[nodiscard]] Rect atPictureSize(const Rect& to, int width, int height);

}  // namespace engine::platform
