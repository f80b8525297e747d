// Sequence, spawn, repeat, delay and speed. Composites work from the total
// time elapsed, never from a sum of per-frame steps, so long chains keep time.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/actions.h"

namespace engine::act {
namespace {

// Drops null entries, so the composites can use each child without a check.
std::vector<Ptr<FiniteAction>> keep(const std::vector<FiniteAction*>& actions) {
  std::vector<Ptr<FiniteAction>> kept;
  for (FiniteAction* action : actions) {
    if (action) kept.emplace_back(action);
  }
  return kept;
}

// Has no effect of its own; in a sequence its duration holds back the steps after it.
class Delay : public FiniteAction {
 public:
  explicit Delay(double d) : FiniteAction(d) {}
  bool init() { return true; }
  void update(double /*t*/) override {}
};

class Sequence : public FiniteAction {
 public:
  explicit Sequence(std::vector<Ptr<FiniteAction>> steps)
      : FiniteAction(0), steps_(std::move(steps)) {
    for (const auto& step : steps_) {
      // Each step starts where the durations before it end: steps of 0.5, 0.3 and 0.2 s start at
      // 0, 0.5 and 0.8, and the chain lasts 1 s.
      starts_.push_back(duration_);
      duration_ += step->duration();
    }
  }
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    next_ = 0;
    started_ = false;
  }
  void update(double t) override {
    // An easing around the chain can pass a t outside 0 to 1. A t that goes back does not undo
    // finished steps, because next_ only grows until the next start.
    double time = std::clamp(t, 0.0, 1.0) * duration_;
    // Steps start only when the chain reaches them, so each one captures the
    // node as the steps before it left it.
    while (next_ < steps_.size()) {
      FiniteAction* step = steps_[next_].get();
      if (!started_) {
        step->start(target_);
        started_ = true;
      }
      // One update can pass several steps. With steps of 0.5, 0 and 0.3 s, time 0.6 finishes the
      // first, runs the instant one and gives the third (0.6 - 0.5) / 0.3, a third of its way. An
      // instant step goes straight to update(1), so the division never meets a zero duration.
      double end = starts_[next_] + step->duration();
      if (time < end - kTimeTolerance) {
        step->update(std::max(0.0, (time - starts_[next_]) / step->duration()));
        return;
      }
      step->update(1);
      // The step may have stopped this chain (a closure that removed the node).
      if (!target_) return;
      ++next_;
      started_ = false;
    }
  }
  void stop() override {
    // Only the step under way is stopped; steps that ran to their end get no stop call.
    if (started_ && next_ < steps_.size()) steps_[next_]->stop();
    started_ = false;
    FiniteAction::stop();
  }

 private:
  std::vector<Ptr<FiniteAction>> steps_;
  std::vector<double> starts_;
  size_t next_ = 0;
  bool started_ = false;
};

class Spawn : public FiniteAction {
 public:
  // The group lasts as long as its longest child. done_ takes its size from together_, which must
  // therefore stay declared before it.
  explicit Spawn(std::vector<Ptr<FiniteAction>> together)
      : FiniteAction(0), together_(std::move(together)), done_(together_.size(), 0) {
    for (const auto& action : together_) duration_ = std::max(duration_, action->duration());
  }
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    std::fill(done_.begin(), done_.end(), 0);
    // All children start before the first update, so none captures a change made by another's
    // update.
    for (const auto& action : together_) action->start(target);
  }
  void update(double t) override {
    double time = t * duration_;
    for (size_t i = 0; i < together_.size(); ++i) {
      if (done_[i]) continue;
      FiniteAction* action = together_[i].get();
      double d = action->duration();
      // For children of 0.5 and 0.2 s, t = 0.6 is time 0.3: the longer gets 0.6 unchanged, the
      // shorter gets 1 and is marked done. When every child is instant, d > 0 fails and they all
      // finish in the next branch.
      if (d >= duration_ && d > 0) {
        // The longest take the fraction as it is, so an easing's overshoot reaches them.
        action->update(t);
      } else if (time >= d - kTimeTolerance) {
        action->update(1);
        done_[i] = 1;
      } else {
        action->update(std::max(0.0, time / d));
      }
      // A child's effect may have stopped this group, and stop has then dealt with the other
      // children too.
      if (!target_) return;
    }
  }
  void stop() override {
    for (size_t i = 0; i < together_.size(); ++i) {
      // The longest children are never marked done, so they are stopped even after reaching their
      // end.
      if (!done_[i]) together_[i]->stop();
    }
    FiniteAction::stop();
  }

 private:
  std::vector<Ptr<FiniteAction>> together_;
  std::vector<char> done_;
};

// Runs `inner` cycle after cycle from the total time; a frame that spans
// several cycles finishes each of them, so their instant steps all run.
class Cycles {
 public:
  explicit Cycles(FiniteAction* inner) : inner_(inner) {}
  [[nodiscard]] FiniteAction* inner() const { return inner_.get(); }
  void start() {
    done_ = 0;
    started_ = false;
  }
  // Returns false when the target went away on the way.
  bool advance(Action& owner, double time, uint64_t limit) {
    double d = inner_->duration();
    uint64_t reached = limit;
    if (d > 0) {
      // Counts the cycles that should be complete by now. With d = 0.5 and time 1.3 that is 2; the
      // loop completes those, and the third cycle then gets (1.3 - 1.0) / 0.5 = 0.6. Without a
      // duration, reached stays at limit and every remaining cycle runs in this call.
      reached = std::min(limit, static_cast<uint64_t>(std::floor((time + kTimeTolerance) / d)));
    }
    while (done_ < reached) {
      // A cycle begun in an earlier frame is already started. A new one starts only after the one
      // before it has finished, so it captures the node as that one left it.
      if (!started_) inner_->start(owner.target());
      inner_->update(1);
      started_ = false;
      ++done_;
      if (!owner.target()) return false;
    }
    // Nothing is left to run, or there is no duration to divide by.
    if (done_ >= limit || d <= 0) return true;
    if (!started_) {
      inner_->start(owner.target());
      started_ = true;
    }
    inner_->update(std::clamp((time - static_cast<double>(done_) * d) / d, 0.0, 1.0));
    return owner.target() != nullptr;
  }
  void stop() {
    if (started_) inner_->stop();
    started_ = false;
  }
  [[nodiscard]] uint64_t done() const { return done_; }

 private:
  Ptr<FiniteAction> inner_;
  uint64_t done_ = 0;
  bool started_ = false;
};

class Repeat : public FiniteAction {
 public:
  // With times 0 both the duration and the limit are 0, so the inner action is never started.
  Repeat(FiniteAction* inner, uint32_t times)
      : FiniteAction(inner->duration() * times), cycles_(inner), times_(times) {}
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    cycles_.start();
  }
  void update(double t) override {
    cycles_.advance(*this, std::clamp(t, 0.0, 1.0) * duration_, times_);
  }
  void stop() override {
    cycles_.stop();
    FiniteAction::stop();
  }

 private:
  Cycles cycles_;
  uint64_t times_;
};

// Not a FiniteAction, so the compiler refuses it as a step of a sequence or spawn. It never
// reports itself done and ends only when it is stopped.
class RepeatForever : public Action {
 public:
  explicit RepeatForever(FiniteAction* inner) : cycles_(inner) {}
  bool init() { return true; }
  void start(Node* target) override {
    Action::start(target);
    elapsed_ = 0;
    cycles_.start();
  }
  void step(double dt) override {
    elapsed_ += dt;
    if (cycles_.inner()->duration() > 0) {
      cycles_.advance(*this, elapsed_, UINT64_MAX);
      return;
    }
    // Without a duration there is no time to divide: one cycle a frame.
    cycles_.advance(*this, elapsed_, cycles_.done() + 1);
  }
  [[nodiscard]] bool isDone() const override { return false; }
  void stop() override {
    cycles_.stop();
    Action::stop();
  }

 private:
  Cycles cycles_;
  double elapsed_ = 0;
};

// Scales the time handed to the inner action, which alone decides when it is done: at rate 2 an
// action of 1 s takes 0.5 s, and at rate 0 it stands still.
class Speed : public Action {
 public:
  Speed(Action* inner, double rate) : inner_(inner), rate_(rate) {}
  bool init() { return true; }
  void start(Node* target) override {
    Action::start(target);
    inner_->start(target);
  }
  void step(double dt) override { inner_->step(dt * rate_); }
  [[nodiscard]] bool isDone() const override { return inner_->isDone(); }
  void stop() override {
    inner_->stop();
    Action::stop();
  }

 private:
  Ptr<Action> inner_;
  double rate_;
};

}  // namespace

FiniteAction* delay(double d) { return makeAutoreleased<Delay>(d); }

FiniteAction* sequence(std::vector<FiniteAction*> steps) {
  return makeAutoreleased<Sequence>(keep(steps));
}

FiniteAction* spawn(std::vector<FiniteAction*> together) {
  return makeAutoreleased<Spawn>(keep(together));
}

// The constructor reads the inner duration, so null must be turned away here. The null result can
// still go into a sequence or spawn, which skips it.
FiniteAction* repeat(FiniteAction* action, uint32_t times) {
  return action ? makeAutoreleased<Repeat>(action, times) : nullptr;
}

Action* repeatForever(FiniteAction* action) {
  return action ? makeAutoreleased<RepeatForever>(action) : nullptr;
}

Action* speed(Action* action, double rate) {
  return action ? makeAutoreleased<Speed>(action, rate) : nullptr;
}

}  // namespace engine::act
