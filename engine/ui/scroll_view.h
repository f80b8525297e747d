// A scroll view: an inner container moved inside a clipped box. Children added
// to the view go into the inner container. A drag past a small threshold turns
// into a scroll and cancels the touched child button. A disabled view blocks
// its children's touches but still scrolls from code.
#pragma once

#include <functional>
#include <optional>

#include "engine/ui/layout.h"

namespace engine::ui {

enum class ScrollEvent {
  ScrollToTop,
  ScrollToBottom,
  ScrollToLeft,
  ScrollToRight,
  Scrolling,
  BounceTop,
  BounceBottom,
  BounceLeft,
  BounceRight,
  ContainerMoved,
  AutoscrollEnded
};

class ScrollView : public Layout {
 public:
  enum class Direction { Vertical, Horizontal };
  using ScrollCallback = std::function<void(ScrollView* sender, ScrollEvent event)>;
  // The distance in the view's own points a finger must move before a touch
  // becomes a scroll.
  static constexpr float kScrollThreshold = 10;

  static ScrollView* create();
  bool init() override;

  void setDirection(Direction direction) { direction_ = direction; }
  [[nodiscard]] Direction direction() const { return direction_; }
  // The view's box; the inner container is widened to cover it.
  void setContentSize(Size size) override;
  // Widened to at least the view's own size; shows its top left afterwards.
  void setInnerContainerSize(Size size);
  [[nodiscard]] Layout* innerContainer() const { return inner_; }
  // With bounce on, a drag may pull the container past its ends; it springs back on release.
  void setBounceEnabled(bool on) { bounce_ = on; }
  void setScrollBarEnabled(bool on) { scrollBar_ = on; }
  void addEventListener(ScrollCallback callback) { scrollCallback_ = std::move(callback); }

  // Jumps and timed scrolls work whether or not the view is enabled. A jump
  // stops a timed scroll in flight; percentages are clamped to 0..100.
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  // Over `seconds`; attenuated eases out.
  void scrollToTop(double seconds, bool attenuated);
  void scrollToBottom(double seconds, bool attenuated);
  void scrollToLeft(double seconds, bool attenuated);
  void scrollToRight(double seconds, bool attenuated);
  void scrollToPercentVertical(float percent, double seconds, bool attenuated);
  void scrollToPercentHorizontal(float percent, double seconds, bool attenuated);
  // 0 at the top (or left), 100 at the bottom (or right), beyond while bouncing.
  [[nodiscard]] float scrolledPercentVertical() const;
  [[nodiscard]] float scrolledPercentHorizontal() const;
  // True from the moment a drag passes the threshold until the finger lifts.
  [[nodiscard]] bool isScrolling() const { return scrolling_; }

  // All three go into the inner container.
  void addChild(Node* child);
  void addChild(Node* child, int z);
  void addChild(Node* child, int z, int tag);

  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;
  // Lets the view see a touch that a child widget claimed (to take it over).
  void interceptTouch(Widget* child, TouchEvent event, const Touch& touch);
  void update(float dt) override;
  void onEnter() override;
  void visit(Renderer& renderer, const Transform& parentWorld) const override;
  [[nodiscard]] const char* typeName() const override { return "scroll"; }

 protected:
  ScrollView();
  // Moves the container by a drag (along the view's direction only).
  void moveInner(Vec2 delta);
  void notify(ScrollEvent event);
  // Places the container; reports the move and any end it reaches.
  void setInnerPosition(Vec2 position, bool dragged);
  // Places the container at once, stopping a timed scroll in flight.
  void jumpTo(Vec2 position);
  void startAutoScroll(Vec2 target, double seconds, bool attenuated);
  // The container's position clamped to where it shows no empty space.
  [[nodiscard]] Vec2 clampToRange(Vec2 position) const;
  // The finger in the view's own space, where the container moves: through
  // every ancestor's transform and the view's own, so what lies under the
  // finger stays under it in a squeezed or scaled layer too.
  [[nodiscard]] Vec2 inView(const Touch& touch) const;
  // After a drag that scrolled: springs back into range.
  virtual void settle(const Touch& touch, bool cancelled);
  // After a timed scroll reached its target.
  virtual void onAutoScrollFinished() {}

  Direction direction_ = Direction::Vertical;
  Layout* inner_ = nullptr;
  bool bounce_ = false;
  bool scrollBar_ = true;
  bool scrolling_ = false;
  bool dragging_ = false;
  // Where the finger went down, in the view's own space.
  Vec2 touchStart_;
  Widget* touchedChild_ = nullptr;
  ScrollCallback scrollCallback_;
  // Timed scroll in flight.
  bool autoScrolling_ = false;
  Vec2 autoFrom_, autoTo_;
  double autoTime_ = 0, autoElapsed_ = 0;
  bool autoAttenuated_ = false;

 private:
  void beginDrag(const Touch& touch, Widget* child);
  void dragTo(const Touch& touch);
  void endDrag(const Touch& touch, bool cancelled);
  void finishAutoScroll();
  // The container's lowest position on each axis: where its right end (x) and
  // its top (y) are in view.
  [[nodiscard]] Vec2 farEnd() const;
  // Where the container shows a percentage of its travel along one axis.
  [[nodiscard]] Vec2 verticalTarget(float percent) const;
  [[nodiscard]] Vec2 horizontalTarget(float percent) const;

  // Where the finger was at the last move, in the view's own space.
  Vec2 dragLast_;
  // Reported when the spring-back in flight lands.
  std::optional<ScrollEvent> bounceEvent_;
};

}  // namespace engine::ui
