// Timed changes of one property of the target, from its state at the start.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/progress_timer.h"

namespace engine::act {
namespace {

float lerp(float from, float to, double t) { return static_cast<float>(from + (to - from) * t); }

// Bytes truncate towards zero, so a fade from 254 to 255 reads 254 until it
// ends. A value that is whole but for rounding noise counts as whole, so a
// fade through 50 reads 50 and not 49.
uint8_t lerpByte(uint8_t from, uint8_t to, double t) {
  double value = from + (static_cast<double>(to) - from) * t;
  double whole = std::round(value);
  if (std::abs(value - whole) < 1e-9) value = whole;
  return static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

// Position actions stack: each frame they carry over the change made by
// others since their last frame, so several of them on one node add up. One
// aimed at a point takes its offset when it starts (the point minus where the
// node is then) and moves by that offset from there on, so a move to a point
// beside a jump in place lands on the point in an arc. The start is kept in
// double precision, so that a move alone ends exactly on its point.
class Relative : public FiniteAction {
 public:
  Relative(double d, Vec2 delta) : FiniteAction(d), deltaX_(delta.x), deltaY_(delta.y) {}
  void aimAt(Vec2 to) { destination_ = to; }
  void start(Node* target) override {
    FiniteAction::start(target);
    previous_ = target->position();
    startX_ = previous_.x;
    startY_ = previous_.y;
    if (destination_) {
      deltaX_ = static_cast<double>(destination_->x) - startX_;
      deltaY_ = static_cast<double>(destination_->y) - startY_;
    }
  }
  void update(double t) override {
    const Vec2 now = target_->position();
    startX_ += static_cast<double>(now.x) - previous_.x;
    startY_ += static_cast<double>(now.y) - previous_.y;
    previous_ = {static_cast<float>(startX_ + deltaX_ * t),
                 static_cast<float>(startY_ + deltaY_ * t + liftAt(t))};
    target_->setPosition(previous_);
  }

 protected:
  // What the action adds to y above the straight move at fraction t.
  [[nodiscard]] virtual double liftAt(double /*t*/) const { return 0; }

 private:
  double deltaX_;
  double deltaY_;
  std::optional<Vec2> destination_;
  double startX_ = 0;
  double startY_ = 0;
  Vec2 previous_;
};

class MoveBy : public Relative {
 public:
  using Relative::Relative;
  bool init() { return true; }
};

class JumpBy : public Relative {
 public:
  JumpBy(double d, Vec2 delta, float height, int jumps)
      : Relative(d, delta), height_(height), jumps_(jumps) {}
  bool init() { return true; }

 protected:
  [[nodiscard]] double liftAt(double t) const override {
    const double f = std::fmod(t * jumps_, 1.0);
    return height_ * 4 * f * (1 - f);
  }

 private:
  float height_;
  int jumps_;
};

class ScaleTo : public FiniteAction {
 public:
  ScaleTo(double d, float sx, float sy, bool relative)
      : FiniteAction(d), sx_(sx), sy_(sy), relative_(relative) {}
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
    toX_ = relative_ ? fromX_ * sx_ : sx_;
    toY_ = relative_ ? fromY_ * sy_ : sy_;
  }
  void update(double t) override {
    target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
  }

 private:
  float sx_, sy_;
  bool relative_;
  float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class RotateTo : public FiniteAction {
 public:
  RotateTo(double d, float degrees, bool relative)
      : FiniteAction(d), degrees_(degrees), relative_(relative) {}
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    from_ = target->rotation();
    if (relative_) {
      delta_ = degrees_;
      return;
    }
    // The short way round: start within one turn, then at most half a turn.
    from_ = std::fmod(from_, 360.0F);
    delta_ = degrees_ - from_;
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
  }
  void update(double t) override { target_->setRotation(static_cast<float>(from_ + delta_ * t)); }

 private:
  float degrees_;
  bool relative_;
  float from_ = 0;
  float delta_ = 0;
};

class FadeTo : public FiniteAction {
 public:
  FadeTo(double d, uint8_t to) : FiniteAction(d), to_(to) {}
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    from_ = target->opacity();
  }
  void update(double t) override { target_->setOpacity(lerpByte(from_, to_, t)); }

 private:
  uint8_t to_;
  uint8_t from_ = 255;
};

class TintTo : public FiniteAction {
 public:
  TintTo(double d, Color3 to) : FiniteAction(d), to_(to) {}
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    from_ = target->color();
  }
  void update(double t) override {
    target_->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
  }

 private:
  Color3 to_;
  Color3 from_;
};

class Blink : public FiniteAction {
 public:
  Blink(double d, int times) : FiniteAction(d), times_(std::max(times, 1)) {}
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    wasVisible_ = target->isVisible();
  }
  void update(double t) override {
    if (t >= 1) {
      target_->setVisible(wasVisible_);
      return;
    }
    double slice = 1.0 / times_;
    target_->setVisible(std::fmod(t, slice) > slice / 2);
  }

 private:
  int times_;
  bool wasVisible_ = true;
};

class ProgressTo : public FiniteAction {
 public:
  ProgressTo(double d, float from, float to, bool fromCurrent)
      : FiniteAction(d), from_(from), to_(to), fromCurrent_(fromCurrent) {}
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    if (timer_ && fromCurrent_) from_ = timer_->percentage();
  }
  void update(double t) override {
    if (timer_ && target_) timer_->setPercentage(lerp(from_, to_, t));
  }

 private:
  float from_;
  float to_;
  bool fromCurrent_;
  ProgressTimer* timer_ = nullptr;
};

class TurnY : public FiniteAction {
 public:
  TurnY(double d, float from, float delta) : FiniteAction(d), from_(from), delta_(delta) {}
  bool init() { return true; }
  void update(double t) override {
    double degrees = from_ + delta_ * t;
    target_->setTurnSqueeze(static_cast<float>(std::cos(degrees * std::numbers::pi / 180.0)));
  }

 private:
  float from_;
  float delta_;
};

}  // namespace

FiniteAction* moveTo(double d, Vec2 to) {
  auto* move = makeAutoreleased<MoveBy>(d, Vec2{});
  move->aimAt(to);
  return move;
}

FiniteAction* moveBy(double d, Vec2 delta) { return makeAutoreleased<MoveBy>(d, delta); }

FiniteAction* jumpTo(double d, Vec2 to, float height, int jumps) {
  auto* jump = makeAutoreleased<JumpBy>(d, Vec2{}, height, jumps);
  jump->aimAt(to);
  return jump;
}

FiniteAction* jumpBy(double d, Vec2 delta, float height, int jumps) {
  return makeAutoreleased<JumpBy>(d, delta, height, jumps);
}

FiniteAction* scaleTo(double d, float s) { return makeAutoreleased<ScaleTo>(d, s, s, false); }

FiniteAction* scaleTo(double d, float sx, float sy) {
  return makeAutoreleased<ScaleTo>(d, sx, sy, false);
}

FiniteAction* scaleBy(double d, float s) { return makeAutoreleased<ScaleTo>(d, s, s, true); }

FiniteAction* scaleBy(double d, float sx, float sy) {
  return makeAutoreleased<ScaleTo>(d, sx, sy, true);
}

FiniteAction* rotateTo(double d, float degrees) {
  return makeAutoreleased<RotateTo>(d, degrees, false);
}

FiniteAction* rotateBy(double d, float degrees) {
  return makeAutoreleased<RotateTo>(d, degrees, true);
}

FiniteAction* fadeIn(double d) { return makeAutoreleased<FadeTo>(d, uint8_t{255}); }

FiniteAction* fadeOut(double d) { return makeAutoreleased<FadeTo>(d, uint8_t{0}); }

FiniteAction* fadeTo(double d, uint8_t opacity) { return makeAutoreleased<FadeTo>(d, opacity); }

FiniteAction* tintTo(double d, Color3 color) { return makeAutoreleased<TintTo>(d, color); }

FiniteAction* blink(double d, int times) { return makeAutoreleased<Blink>(d, times); }

FiniteAction* progressTo(double d, float percentage) {
  return makeAutoreleased<ProgressTo>(d, 0.0F, percentage, true);
}

FiniteAction* progressFromTo(double d, float from, float to) {
  return makeAutoreleased<ProgressTo>(d, from, to, false);
}

FiniteAction* turnY(double d, float fromDegrees, float deltaDegrees) {
  return makeAutoreleased<TurnY>(d, fromDegrees, deltaDegrees);
}

}  // namespace engine::act
