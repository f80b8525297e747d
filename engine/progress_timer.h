// A bar-type progress timer over a sprite.
#pragma once

#include "engine/node.h"
#include "engine/ref.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };
  static ProgressTimer* create(Sprite* sprite);
  bool init();

  void setType(Type type) { type_ = type; }
  [[nodiscard]] Type type() const { return type_; }
  // Where the bar grows from, as a fraction of the size: (0, 0.5) from the left.
  void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
  [[nodiscard]] Vec2 midpoint() const { return midpoint_; }
  // Which axes the bar changes along: (1, 0) horizontal.
  void setBarChangeRate(Vec2 rate) { changeRate_ = rate; }
  [[nodiscard]] Vec2 barChangeRate() const { return changeRate_; }
  // Stored as set; drawn clamped to 0..100.
  void setPercentage(float percentage) { percentage_ = percentage; }
  [[nodiscard]] float percentage() const { return percentage_; }
  [[nodiscard]] Sprite* sprite() const { return sprite_.get(); }

  void draw(Renderer& renderer, const Transform& world) const override;
  [[nodiscard]] const char* typeName() const override { return "progress"; }
  [[nodiscard]] std::string fileName() const override;
  void describe(nlohmann::json& out) const override;

 protected:
  explicit ProgressTimer(Sprite* sprite);

 private:
  Ptr<Sprite> sprite_;
  Type type_ = Type::Radial;
  Vec2 midpoint_{0.5F, 0.5F};
  Vec2 changeRate_{1, 1};
  float percentage_ = 0;
};

}  // namespace engine
