#include "engine/scheduler.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/node.h"

namespace engine {
namespace {

bool frozen(const Node* target) { return !target->isRunning() || target->isPaused(); }

}  // namespace

void Scheduler::schedule(Node* target, const std::string& key, Fn fn, double interval,
                         uint32_t repeats, double delay) {
  if (!target) return;
  delay = std::max(delay, 0.0);
  for (Timer& timer : timers_) {
    if (timer.target != target || timer.key != key) continue;
    timer.fn = std::move(fn);
    timer.interval = interval;
    timer.due = now_ + delay;
    timer.remaining = repeats;
    timer.order = nextOrder_++;
    timer.pausedLeft = delay;
    timer.last = now_;
    return;
  }
  bool paused = frozen(target);
  timers_.push_back(Timer{target, key, std::move(fn), interval, now_ + delay, repeats, nextOrder_++,
                          paused, delay, nextId_++, now_, 0});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  for (Timer& timer : timers_) {
    if (timer.target == target && timer.key == key) timer.target = nullptr;
  }
  compact();
}

void Scheduler::unscheduleAll(Node* target) {
  for (Timer& timer : timers_) {
    if (timer.target == target) timer.target = nullptr;
  }
  compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
    return timer.target == target && timer.key == key;
  });
}

void Scheduler::scheduleUpdate(Node* target) {
  if (!target) return;
  for (const auto& entry : updates_) {
    if (entry.first == target) return;
  }
  updates_.emplace_back(target, frozen(target));
}

void Scheduler::unscheduleUpdate(Node* target) {
  for (auto& entry : updates_) {
    if (entry.first == target) entry.first = nullptr;
  }
  compact();
}

void Scheduler::pauseTarget(Node* target) {
  for (Timer& timer : timers_) {
    if (timer.target != target || timer.paused) continue;
    timer.paused = true;
    timer.pausedLeft = timer.due - now_;
  }
  for (auto& entry : updates_) {
    if (entry.first == target) entry.second = true;
  }
}

void Scheduler::resumeTarget(Node* target) {
  for (Timer& timer : timers_) {
    if (timer.target != target || !timer.paused) continue;
    timer.paused = false;
    // What was left when paused is left now: a cover does not eat the wait.
    timer.due = now_ + timer.pausedLeft;
  }
  for (auto& entry : updates_) {
    if (entry.first == target) entry.second = false;
  }
}

void Scheduler::runUpdates(float dt) {
  inUpdates_ = true;
  // Nodes asking for updates during the pass start with the next frame.
  size_t count = updates_.size();
  for (size_t i = 0; i < count; ++i) {
    auto [target, paused] = updates_[i];
    if (target && !paused) target->update(dt);
  }
  inUpdates_ = false;
  compact();
}

void Scheduler::runTimers(double now) {
  now_ = now;
  inTimers_ = true;
  ++pass_;
  // Timers scheduled or re-timed by the callbacks of this pass wait for the
  // next frame, so a callback that schedules itself with no delay cannot spin.
  uint64_t limit = nextOrder_;
  for (;;) {
    size_t best = timers_.size();
    for (size_t i = 0; i < timers_.size(); ++i) {
      const Timer& timer = timers_[i];
      if (!timer.target || timer.paused || timer.order >= limit) continue;
      if (timer.due > now + kTimeTolerance) continue;
      if (timer.interval <= 0 && timer.remaining != 0 && timer.firedPass == pass_) continue;
      if (best == timers_.size() || timer.due < timers_[best].due ||
          (timer.due == timers_[best].due && timer.order < timers_[best].order)) {
        best = i;
      }
    }
    if (best == timers_.size()) break;

    Timer& timer = timers_[best];
    uint64_t id = timer.id;
    double firedAt = timer.interval > 0 || timer.remaining == 0 ? timer.due : now;
    auto dt = static_cast<float>(firedAt - timer.last);
    timer.last = firedAt;
    timer.firedPass = pass_;
    // The callback may unschedule or re-time this very timer; it runs from a
    // local copy of the function so that cannot free what is running.
    Fn fn = std::move(timer.fn);
    if (timer.remaining == 0) {
      timer.target = nullptr;
    } else {
      if (timer.remaining != UINT32_MAX) --timer.remaining;
      timer.due = timer.interval > 0 ? timer.due + timer.interval : now;
    }
    if (fn) fn(dt);
    // Appends during the callback may have moved the vector, but not reordered it.
    if (best >= timers_.size()) break;
    Timer& after = timers_[best];
    if (after.id == id && after.target && !after.fn) after.fn = std::move(fn);
  }
  inTimers_ = false;
  compact();
}

void Scheduler::compact() {
  if (!inTimers_) {
    std::erase_if(timers_, [](const Timer& timer) { return timer.target == nullptr; });
  }
  if (!inUpdates_) {
    std::erase_if(updates_, [](const auto& entry) { return entry.first == nullptr; });
  }
}

void Scheduler::clear() {
  timers_.clear();
  updates_.clear();
  now_ = 0;
}

}  // namespace engine
