/*
 * Shows part of a sprite's picture in proportion to a percentage, as a bar or as a clockwise
 * sweep. The sprite is held by an owning handle and not drawn itself: it lends its texture, colour
 * and file name. Its size is taken once, in init(), while texture and colour are read again at
 * each draw. draw() works in fractions of that size, turns them into world points and uv, and
 * hands the renderer one list of triangles.
 */
#include "engine/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

#include "engine/render.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace engine {

ProgressTimer::ProgressTimer(Sprite* sprite) : sprite_(sprite) { setAnchorPoint({0.5F, 0.5F}); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  return autoreleasedOrNull(new ProgressTimer(sprite));
}

bool ProgressTimer::init() {
  setContentSize(sprite_ ? sprite_->contentSize() : Size{});
  return true;
}

std::string ProgressTimer::fileName() const { return sprite_ ? sprite_->file() : std::string(); }

void ProgressTimer::draw(Renderer& renderer, const Transform& world) const {
  if (!sprite_ || !sprite_->texture()) return;
  const float shown = std::clamp(percentage_, 0.0F, 100.0F) / 100;
  // Needed before the bar code: with a change rate of 0 on both axes the span there is the whole
  // picture, even at 0 percent.
  if (shown <= 0) return;
  const Size size = contentSize();
  const Color3 c = sprite_->color();
  const Color4 tint{c.r, c.g, c.b, opacity()};
  // Points are in fractions of the size; uv runs down the picture.
  auto vertex = [&](Vec2 f) {
    return Vertex{world.apply(Vec2(f.x * size.width, f.y * size.height)), {f.x, 1 - f.y}, tint};
  };
  std::vector<Vertex> triangles;
  if (type_ == Type::Bar) {
    // Along an axis that changes, the shown span grows from the midpoint and is
    // cut off at the edges; along a fixed axis the whole picture shows.
    auto span = [shown](float midpoint, float rate) {
      // A rate of 1 makes the extent equal to the shown part, a rate of 0 makes it 1. With 0.25
      // shown at rate 1, a midpoint of 0 gives 0 to 0.25, 0.5 gives 0.375 to 0.625, and 1 gives
      // 0.75 to 1.
      const float extent = 1 - std::clamp(rate, 0.0F, 1.0F) * (1 - shown);
      const float low = std::clamp(midpoint * (1 - extent), 0.0F, 1.0F);
      return std::pair{low, std::clamp(low + extent, 0.0F, 1.0F)};
    };
    auto [x0, x1] = span(midpoint_.x, changeRate_.x);
    auto [y0, y1] = span(midpoint_.y, changeRate_.y);
    const Vertex v0 = vertex({x0, y0});
    const Vertex v2 = vertex({x1, y1});
    triangles = {v0, vertex({x1, y0}), v2, v0, v2, vertex({x0, y1})};
  } else {
    // A clockwise sweep from twelve o'clock about the midpoint, cut by the edges.
    const Vec2 centre{std::clamp(midpoint_.x, 0.0F, 1.0F), std::clamp(midpoint_.y, 0.0F, 1.0F)};
    auto edgePoint = [&](float angle) {
      const float dx = std::sin(angle);
      const float dy = std::cos(angle);
      // The nearest edge ahead limits the ray. Components close to zero are skipped, as dividing
      // by them would blow up. From the centre (0.5, 0.5) at 45 degrees both axes give 0.707,
      // which lands on the corner (1, 1).
      float reach = 1e9F;
      if (dx > 1e-6F) reach = std::min(reach, (1 - centre.x) / dx);
      if (dx < -1e-6F) reach = std::min(reach, -centre.x / dx);
      if (dy > 1e-6F) reach = std::min(reach, (1 - centre.y) / dy);
      if (dy < -1e-6F) reach = std::min(reach, -centre.y / dy);
      return Vec2(centre.x + dx * reach, centre.y + dy * reach);
    };
    constexpr int kSteps = 72;
    const float sweep = shown * 2 * std::numbers::pi_v<float>;
    const int steps = std::max(1, static_cast<int>(std::ceil(shown * kSteps)));
    for (int i = 0; i < steps; ++i) {
      const float from = sweep * static_cast<float>(i) / static_cast<float>(steps);
      const float to = sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
      triangles.push_back(vertex(centre));
      triangles.push_back(vertex(edgePoint(from)));
      triangles.push_back(vertex(edgePoint(to)));
    }
  }
  renderer.drawTriangles(sprite_->texture(), triangles);
}

void ProgressTimer::describe(nlohmann::json& out) const {
  out["percentage"] = percentage_;
  out["file"] = fileName();
}

}  // namespace engine
