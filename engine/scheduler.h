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
  };
  std::vector<Timer> timers_;
  std::vector<std::pair<Node*, bool>> updates_;  // target, paused
  uint64_t nextOrder_ = 0;
  double now_ = 0;
};

}  // namespace engine
