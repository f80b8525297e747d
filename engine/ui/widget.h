// The base of the touchable widgets. A widget claims a touch only when it is
// visible, enabled, touch-enabled, inside every clipping ancestor and hit; its
// Ended event comes only when the finger lifts inside it.
#pragma once

#include <functional>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace engine::ui {

class ScrollView;

enum class TouchEvent { Began, Moved, Ended, Cancelled };

class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Widget* sender, TouchEvent event)>;

  static Widget* create();
  virtual bool init();
  ~Widget() override;

  void setEnabled(bool enabled) { enabled_ = enabled; }
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  void setTouchEnabled(bool enabled);
  [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
  void setSwallowTouches(bool swallow);
  void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
  // Whether a world point hits the widget and lies inside its clipping ancestors.
  [[nodiscard]] bool hitTest(Vec2 world) const;
  // Whether this widget and every widget above it is enabled.
  [[nodiscard]] bool isEnabledInTree() const;
  [[nodiscard]] bool isHighlighted() const { return highlighted_; }

  void onEnter() override;
  void onExit() override;
  [[nodiscard]] const char* typeName() const override { return "widget"; }
  void describe(nlohmann::json& out) const override;

  // The touch handling every widget shares; containers extend it.
  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);
  // Called by a scrolling parent that took the touch over: the widget gets
  // Cancelled and ignores the rest of that touch.
  void cancelTouch();

 protected:
  Widget();
  virtual void onPressStateChanged() {}
  void emit(TouchEvent event);

  bool enabled_ = true;
  bool touchEnabled_ = false;
  bool swallow_ = true;
  bool highlighted_ = false;
  TouchCallback touchCallback_;

 private:
  [[nodiscard]] bool isVisibleInTree() const;
  [[nodiscard]] ScrollView* scrollingAncestor() const;
  void setHighlighted(bool on);
  void finishTouch(TouchEvent event);

  Ptr<TouchListener> listener_;
  // Between a claimed Began and its Ended or Cancelled.
  bool tracking_ = false;
};

}  // namespace engine::ui
