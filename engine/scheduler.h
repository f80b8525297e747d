// One-shot and repeating timers of nodes, and per-frame updates.
// Due timers fire in order of due time, then of scheduling.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  using Fn = std::function<void(float dt)>;

  // repeats: 0 for a one-shot, UINT32_MAX for until unscheduled.
  // An entry already pending for (target, key) is re-timed from now.
  void schedule(Node* target, const std::string& key, Fn fn, double interval, uint32_t repeats,
                double delay);
  void unschedule(Node* target, const std::string& key);
  void unscheduleAll(Node* target);
  [[nodiscard]] bool isScheduled(const Node* target, const std::string& key) const;
  void scheduleUpdate(Node* target);
  void unscheduleUpdate(Node* target);
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // The clock that new timers count from; the director sets it as each frame begins.
  void setTime(double now) { now_ = now; }
  // Frame steps 3 and 4: per-frame updates, then due timers, at clock `now`.
  void runUpdates(float dt);
  void runTimers(double now);
  void clear();

 private:
  struct Timer {
    Node* target;
    std::string key;
    Fn fn;
    double interval;
    double due;
    uint32_t remaining;
    uint64_t order;
    bool paused;
    double pausedLeft;
    uint64_t id;
    double last;  // when it was scheduled or last fired, for the callback's dt
    uint64_t firedPass;
  };
  void compact();
  std::vector<Timer> timers_;
  std::vector<std::pair<Node*, bool>> updates_;  // target, paused
  uint64_t nextOrder_ = 0;
  uint64_t nextId_ = 0;
  uint64_t pass_ = 0;
  bool inTimers_ = false;
  bool inUpdates_ = false;
  double now_ = 0;
};

}  // namespace engine
