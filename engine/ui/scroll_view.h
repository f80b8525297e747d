// A scroll view: an inner container moved inside a clipped box. Children added
// to the view go into the inner container. A drag past a small threshold turns
// into a scroll and cancels the touched child button. A disabled view blocks
// its children's touches but still scrolls from code.
#pragma once

#include <functional>

#include "engine/ui/layout.h"

namespace engine::ui {

enum class ScrollEvent {
  ScrollToTop, ScrollToBottom, ScrollToLeft, ScrollToRight, Scrolling,
  BounceTop, BounceBottom, BounceLeft, BounceRight, ContainerMoved, AutoscrollEnded
};

class ScrollView : public Layout {
 public:
  enum class Direction { Vertical, Horizontal };
  using ScrollCallback = std::function<void(ScrollView* sender, ScrollEvent event)>;
  // The distance a finger must move before a touch becomes a scroll.
  static constexpr float kScrollThreshold = 10;

  static ScrollView* create();
  bool init() override;

  void setDirection(Direction direction) { direction_ = direction; }
  [[nodiscard]] Direction direction() const { return direction_; }
  // Widened to at least the view's own size.
  void setInnerContainerSize(Size size);
  [[nodiscard]] Layout* innerContainer() const { return inner_; }
  void setBounceEnabled(bool on) { bounce_ = on; }
  void setScrollBarEnabled(bool on) { scrollBar_ = on; }
  void addEventListener(ScrollCallback callback) { scrollCallback_ = std::move(callback); }

  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  void scrollToTop(double seconds, bool attenuated);
  void scrollToBottom(double seconds, bool attenuated);
  void scrollToLeft(double seconds, bool attenuated);
  void scrollToRight(double seconds, bool attenuated);
  void scrollToPercentVertical(float percent, double seconds, bool attenuated);
  void scrollToPercentHorizontal(float percent, double seconds, bool attenuated);
  // 0 at the top (or left), 100 at the bottom (or right), beyond while bouncing.
  [[nodiscard]] float scrolledPercentVertical() const;
  [[nodiscard]] float scrolledPercentHorizontal() const;
  [[nodiscard]] bool isScrolling() const { return scrolling_; }

  void addChild(Node* child, int z, int tag);
  using Node::addChild;

  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;
  // Lets the view see a touch that a child widget claimed (to take it over).
  void interceptTouch(Widget* child, TouchEvent event, const Touch& touch);
  void update(float dt) override;
  void onEnter() override;
  [[nodiscard]] const char* typeName() const override { return "scroll"; }

 protected:
  ScrollView();
  void moveInner(Vec2 delta);
  void notify(ScrollEvent event);

  Direction direction_ = Direction::Vertical;
  Layout* inner_ = nullptr;
  bool bounce_ = false;
  bool scrollBar_ = true;
  bool scrolling_ = false;
  bool dragging_ = false;
  Vec2 touchStart_;
  Widget* touchedChild_ = nullptr;
  ScrollCallback scrollCallback_;
  // Timed scroll in flight.
  bool autoScrolling_ = false;
  Vec2 autoFrom_, autoTo_;
  double autoTime_ = 0, autoElapsed_ = 0;
  bool autoAttenuated_ = false;
};

}  // namespace engine::ui
