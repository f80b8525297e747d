// The director: the scene stack, fades, the frame and the view.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/ref.h"
#include "engine/scheduler.h"

namespace engine {

class Action;
class Node;
class RenderView;
class Renderer;
class Scene;

// Running actions, advanced in the order they were started.
class ActionList {
 public:
  void add(Action* action, Node* target);
  void remove(Action* action);
  void removeAllFrom(Node* target);
  void removeByTag(Node* target, int tag);
  [[nodiscard]] Action* byTag(const Node* target, int tag) const;
  [[nodiscard]] int countFor(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  // Marks a new frame: actions added from now on take no time in this frame's step.
  void beginFrame() { ++frame_; }
  void step(double dt);
  void clear();

 private:
  struct Entry {
    Ptr<Action> action;
    Node* target;  // null once removed; the entry goes at the next compaction
    bool paused;
    uint64_t frame;
  };
  void drop(Entry& entry);
  void compact();
  std::vector<Entry> entries_;
  uint64_t frame_ = 0;
  bool stepping_ = false;
  bool dirty_ = false;
};

class Director {
 public:
  static Director& instance();

  // --- The view. ---
  [[nodiscard]] RenderView* renderView() const { return view_.get(); }
  void setRenderView(RenderView* view);
  // The design size once a design resolution is set, else the frame size.
  [[nodiscard]] Size visibleSize() const;
  [[nodiscard]] Vec2 visibleOrigin() const { return {}; }
  void setDisplayStats(bool on) { stats_ = on; }
  [[nodiscard]] bool displayStats() const { return stats_; }
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  [[nodiscard]] double animationInterval() const { return interval_; }
  // The frame loop: stopped in the background, time stands still.
  void stopAnimation() { animating_ = false; }
  void startAnimation();
  [[nodiscard]] bool isAnimating() const { return animating_; }

  // --- The stack. Requests are applied at frame step 5 (or, after an input
  // event that made one, before the next event). ---
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  // Through black, over `seconds` (0 allowed).
  void replaceScene(Scene* scene, double fadeSeconds);
  void pushScene(Scene* scene);
  // Replaces the running scene as above and frees every scene beneath it too.
  void replaceAllScenes(Scene* scene, double fadeSeconds);
  void popScene();
  void end();
  [[nodiscard]] Scene* runningScene() const;
  [[nodiscard]] std::vector<Scene*> stack() const;
  [[nodiscard]] bool isFading() const;
  [[nodiscard]] bool hasEnded() const { return ended_; }

  // --- Time and the frame. ---
  [[nodiscard]] double time() const { return time_; }
  // One whole frame of dt seconds: input, actions, updates, timers, scene switch,
  // then drawing when a renderer is given.
  void frame(double dt, Renderer* renderer = nullptr);
  // Touches in frame pixels (y down), queued for the next frame's input step.
  void queueTouchDown(Vec2 pixel);
  void queueTouchMove(Vec2 pixel);
  void queueTouchUp(Vec2 pixel);
  void queueKey(int keyCode);
  // Draws the running scene (and the fade) with the renderer.
  void draw(Renderer& renderer) const;
  // Work handed over by another thread (a platform callback): run on the main
  // thread in the next frame, before its input, in the order queued. Safe from any thread.
  void runOnMainThread(std::function<void()> task);

  [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
  [[nodiscard]] ActionList& actions() { return actions_; }
  [[nodiscard]] EventDispatcher& events() { return events_; }

  // Frees every scene, node, action, timer and listener; time back to 0.
  void reset();

 private:
  Director() = default;
  // A stack change waiting for its turn in the frame.
  struct Request {
    int kind;
    Ptr<Scene> scene;
    std::optional<double> fade;
  };
  void request(int kind, Scene* scene, std::optional<double> fade);
  void applyPending();
  void runMainThreadTasks();
  void apply(int kind, Scene* scene, std::optional<double> fade);
  void finishFade();
  void deliverInput();
  // Freezes or thaws a scene that a pushed scene covers, without its enter/exit.
  static void setCovered(Node* node, bool covered);

  Ptr<RenderView> view_;
  bool stats_ = true;
  double interval_ = 1.0 / 60;
  bool animating_ = true;
  bool ended_ = false;
  double time_ = 0;
  // What the sum of the frames' dt lost to rounding, added back every frame,
  // so 60 s of 1/60 s frames reads 60 and not 59.999999999997875.
  double timeCarry_ = 0;
  std::vector<Ptr<Scene>> stack_;
  struct Fade {
    Ptr<Scene> outgoing;
    Ptr<Scene> incoming;
    double duration;
    double elapsed;
  };
  std::optional<Fade> fade_;
  std::vector<Request> pending_;
  std::vector<std::pair<int, Vec2>> inputQueue_;
  std::vector<std::pair<int, Vec2>> delivering_;
  Scheduler scheduler_;
  ActionList actions_;
  EventDispatcher events_;
  std::mutex tasksMutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
