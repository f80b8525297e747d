// Segments, rectangles, polygons and dots in float colours. Content size zero;
// placed by its origin.
#pragma once

#include <vector>

#include "engine/node.h"

namespace engine {

class DrawNode : public Node {
 public:
  static DrawNode* create();
  bool init() { return true; }
  void drawSegment(Vec2 from, Vec2 to, float radius, Color4f color);
  void drawRect(Vec2 origin, Vec2 destination, Color4f color);
  void drawSolidRect(Vec2 origin, Vec2 destination, Color4f color);
  void drawPolygon(const std::vector<Vec2>& points, Color4f fill, float borderWidth,
                   Color4f border);
  void drawDot(Vec2 position, float radius, Color4f color);
  void clear();
  // Bounding rectangle of everything drawn, in the node's own space.
  [[nodiscard]] Rect drawnBounds() const;
  [[nodiscard]] bool isEmpty() const { return triangles_.empty(); }

  void draw(Renderer& renderer, const Transform& world) const override;
  [[nodiscard]] const char* typeName() const override { return "draw"; }

 protected:
  DrawNode() = default;

 private:
  struct Triangle {
    Vec2 a, b, c;
    Color4f color;
  };
  void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4f color);
  std::vector<Triangle> triangles_;
};

}  // namespace engine
