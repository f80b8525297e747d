// One-finger touch and key listeners, and their dispatch.
//
// Only the first finger down is followed until it lifts. Touch listeners are
// asked front-most first (by their node's place in the drawing order); a
// claiming listener that swallows hides the touch from those behind it. Moved,
// ended and cancelled go only to listeners that claimed the touch.
#pragma once

#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Node;

struct Touch {
  Vec2 location;          // design points, now
  Vec2 previousLocation;  // at the event before
  Vec2 startLocation;     // where the finger went down
};

enum KeyCode : int { kKeyBack = 6 };

class TouchListener : public Ref {
 public:
  static TouchListener* create();
  bool init() { return true; }
  std::function<bool(const Touch&)> onBegan;  // true claims the touch
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;
  bool swallow = false;
};

class KeyListener : public Ref {
 public:
  static KeyListener* create();
  bool init() { return true; }
  std::function<void(int keyCode)> onReleased;
};

class EventDispatcher {
 public:
  // The listener lives as long as the node's registration: until the node is
  // cleaned up or the listener removed. Listeners of nodes that are not in the
  // running scene, or that are paused, get nothing.
  void addTouchListener(TouchListener* listener, Node* node);
  void addKeyListener(KeyListener* listener, Node* node);
  void removeListener(Ref* listener);
  void removeListenersFor(Node* node);

  // Input from the platform, already in design points.
  void touchDown(Vec2 point);
  void touchMove(Vec2 point);
  void touchUp(Vec2 point);
  void keyReleased(int keyCode);
  // Sends cancelled to every claimer of the current touch and forgets it
  // (pushes, fades). With a node, only claimers inside that subtree.
  void cancelTouches(Node* within = nullptr);
  [[nodiscard]] bool fingerDown() const { return fingerDown_; }

  void clear();

 private:
  struct Entry {
    Ptr<Ref> listener;
    Node* node;
    bool touch;
  };
  // The node a listener is registered for, or null once it is not.
  [[nodiscard]] Node* nodeOf(const Ref* listener) const;
  // Moved (or, when lifted, ended) to the claimers that may hear it.
  void follow(Vec2 point, bool lifted);
  // Whether a registered listener may hear input now.
  [[nodiscard]] bool hears(const Ref* listener) const;
  // Listeners of the running scene that may hear input, front-most first.
  [[nodiscard]] std::vector<Ptr<Ref>> audience(bool touch) const;

  std::vector<Entry> entries_;
  std::vector<Ptr<TouchListener>> claimers_;
  bool fingerDown_ = false;
  Touch touch_;
};

}  // namespace engine
