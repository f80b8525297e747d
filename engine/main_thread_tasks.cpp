// The hand-over of work from other threads to the main thread's frame.
#include <utility>

#include "engine/director.h"

namespace engine {

void Director::runOnMainThread(std::function<void()> task) {
  std::lock_guard lock(tasksMutex_);
  tasks_.push_back(std::move(task));
}

void Director::runMainThreadTasks() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(tasksMutex_);
    due.swap(tasks_);
  }
  // Outside the lock: a task may queue another, which waits for the next frame.
  for (auto& task : due) task();
}

}  // namespace engine
