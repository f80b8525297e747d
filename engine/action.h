// Actions: timed changes of a node, run by the director's action list.
//
// An action captures the node's state when it starts, not when it is made.
// Composites (sequence, spawn, repeat) drive their children by total elapsed
// time, so chains do not drift and instant steps run in the frame the chain
// reaches them, in chain order. Factories for every kind are in actions.h.
#pragma once

#include "engine/ref.h"

namespace engine {

class Node;

// An end that a frame reaches within this many seconds counts as reached, so
// that rounding never costs an extra frame.
inline constexpr double kTimeTolerance = 1e-6;

class Action : public Ref {
 public:
  // Called by the action list when the action starts running on target.
  virtual void start(Node* target) { target_ = target; }
  // Advances by dt seconds of the target's time.
  virtual void step(double dt) = 0;
  [[nodiscard]] virtual bool isDone() const = 0;
  // Detaches from the target; the action list drops it afterwards.
  virtual void stop() { target_ = nullptr; }
  [[nodiscard]] Node* target() const { return target_; }
  void setTag(int tag) { tag_ = tag; }
  [[nodiscard]] int tag() const { return tag_; }

 protected:
  Node* target_ = nullptr;

 private:
  int tag_ = -1;
};

// An action with a known duration (0 for instant ones). Its effect at a
// fraction t in [0, 1] of its duration is update(t).
class FiniteAction : public Action {
 public:
  explicit FiniteAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
  [[nodiscard]] double duration() const { return duration_; }
  [[nodiscard]] double elapsed() const { return elapsed_; }
  void start(Node* target) override;
  void step(double dt) override;
  [[nodiscard]] bool isDone() const override;
  // Applies the effect at fraction t (easing wraps this).
  virtual void update(double t) = 0;

 protected:
  double duration_;
  double elapsed_ = 0;
  bool firstStep_ = true;
};

}  // namespace engine
