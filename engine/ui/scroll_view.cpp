/*
 * Moves an inner container inside a clipped box, by finger or by code, and reports what happened
 * to one callback. Touches arrive either on the view itself or through interceptTouch from a child
 * that claimed them; both feed beginDrag, dragTo and endDrag, and a drag that scrolled ends in
 * settle. Jumps and timed scrolls set a target position, with update advancing the timed ones
 * frame by frame. Drags, jumps and timed scrolls all place the container through setInnerPosition,
 * which sends the movement events. On y, 0 shows the bottom of the content and the most negative
 * position shows its top.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::ui {

namespace {

// How long a container pulled past its end takes to spring back.
constexpr double kBounceSeconds = 0.3;
constexpr float kBarWidth = 6;
constexpr float kBarMargin = 2;
constexpr Color4 kBarColor{128, 128, 128, 160};

// Fast at first, slow at the end: half the time covers 1 - 0.5^3 = 0.875 of the way.
double easeOut(double t) { return 1 - std::pow(1 - t, 3); }

}  // namespace

ScrollView* ScrollView::create() { return autoreleasedOrNull(new ScrollView()); }

ScrollView::ScrollView() = default;

bool ScrollView::init() {
  if (!Layout::init()) return false;
  touchEnabled_ = true;
  setClippingEnabled(true);
  inner_ = Layout::create();
  // With a zero anchor the container's position is its bottom left corner, which the range
  // arithmetic below relies on.
  inner_->setAnchorPoint({});
  // The call names Node because this class's own addChild would add the container to itself.
  Node::addChild(inner_);
  setInnerContainerSize(contentSize());
  return true;
}

void ScrollView::setContentSize(Size size) {
  Layout::setContentSize(size);
  // There is no container until init makes one. Passing its present size again widens it where the
  // view outgrew it, and also returns it to the top left.
  if (inner_ != nullptr) setInnerContainerSize(inner_->contentSize());
}

void ScrollView::setInnerContainerSize(Size size) {
  const Size view = contentSize();
  const Size inner{std::max(size.width, view.width), std::max(size.height, view.height)};
  inner_->setContentSize(inner);
  // A view 100 high with content 300 high puts the container at y -200, so their top edges meet.
  // It is placed directly, so no event is sent.
  inner_->setPosition(0, view.height - inner.height);
}

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }

Vec2 ScrollView::farEnd() const {
  const Size view = contentSize();
  const Size inner = inner_->contentSize();
  // The min with 0 keeps the lower bound from passing the upper one in clampToRange, even if the
  // container is smaller than the view.
  return {std::min(0.F, view.width - inner.width), std::min(0.F, view.height - inner.height)};
}

Vec2 ScrollView::clampToRange(Vec2 position) const {
  const Vec2 end = farEnd();
  return {std::clamp(position.x, end.x, 0.F), std::clamp(position.y, end.y, 0.F)};
}

Vec2 ScrollView::verticalTarget(float percent) const {
  const float top = contentSize().height - inner_->contentSize().height;
  // Percent counts down from the top while y counts up from the bottom: with a top of -200, 0
  // gives -200, 25 gives -150 and 100 gives 0. The other axis keeps its present position.
  return {inner_->x(), top * (1 - std::clamp(percent, 0.F, 100.F) / 100)};
}

Vec2 ScrollView::horizontalTarget(float percent) const {
  const float right = contentSize().width - inner_->contentSize().width;
  return {right * std::clamp(percent, 0.F, 100.F) / 100, inner_->y()};
}

float ScrollView::scrolledPercentVertical() const {
  const float travel = inner_->contentSize().height - contentSize().height;
  // Content that fits has no travel to divide by and counts as 0 percent.
  if (travel <= 0) return 0;
  return (inner_->y() + travel) / travel * 100;
}

float ScrollView::scrolledPercentHorizontal() const {
  const float travel = inner_->contentSize().width - contentSize().width;
  if (travel <= 0) return 0;
  return -inner_->x() / travel * 100;
}

void ScrollView::jumpToTop() { jumpTo(verticalTarget(0)); }
void ScrollView::jumpToBottom() { jumpTo(verticalTarget(100)); }
void ScrollView::jumpToLeft() { jumpTo(horizontalTarget(0)); }
void ScrollView::jumpToRight() { jumpTo(horizontalTarget(100)); }
void ScrollView::jumpToPercentVertical(float percent) { jumpTo(verticalTarget(percent)); }
void ScrollView::jumpToPercentHorizontal(float percent) { jumpTo(horizontalTarget(percent)); }

void ScrollView::scrollToTop(double seconds, bool attenuated) {
  startAutoScroll(verticalTarget(0), seconds, attenuated);
}
void ScrollView::scrollToBottom(double seconds, bool attenuated) {
  startAutoScroll(verticalTarget(100), seconds, attenuated);
}
void ScrollView::scrollToLeft(double seconds, bool attenuated) {
  startAutoScroll(horizontalTarget(0), seconds, attenuated);
}
void ScrollView::scrollToRight(double seconds, bool attenuated) {
  startAutoScroll(horizontalTarget(100), seconds, attenuated);
}
void ScrollView::scrollToPercentVertical(float percent, double seconds, bool attenuated) {
  startAutoScroll(verticalTarget(percent), seconds, attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, double seconds, bool attenuated) {
  startAutoScroll(horizontalTarget(percent), seconds, attenuated);
}

void ScrollView::jumpTo(Vec2 position) {
  // Both are cleared before the container moves, because the move runs the listener, which may
  // start a timed scroll of its own that must not be stopped here.
  autoScrolling_ = false;
  bounceEvent_.reset();
  setInnerPosition(position, false);
}

void ScrollView::startAutoScroll(Vec2 target, double seconds, bool attenuated) {
  // A spring-back that is replaced never reports its bounce; settle therefore sets the event only
  // after this call.
  bounceEvent_.reset();
  autoTo_ = target;
  // No duration means landing within this call, with the same closing events, and keeps update
  // from dividing by zero.
  if (seconds <= 0) {
    finishAutoScroll();
    return;
  }
  autoScrolling_ = true;
  autoFrom_ = inner_->position();
  autoTime_ = seconds;
  autoElapsed_ = 0;
  autoAttenuated_ = attenuated;
}

void ScrollView::update(float dt) {
  if (!autoScrolling_) return;
  autoElapsed_ += dt;
  // The microsecond absorbs the rounding of a sum of frame times.
  if (autoElapsed_ >= autoTime_ - 1e-6) {
    finishAutoScroll();
    return;
  }
  double done = autoElapsed_ / autoTime_;
  if (autoAttenuated_) done = easeOut(done);
  // Each position is worked out from the start point, not from the last frame, so rounding does
  // not build up. Halfway in time from 0 to -200, an attenuated scroll is at -175.
  setInnerPosition(autoFrom_ + (autoTo_ - autoFrom_) * static_cast<float>(done), false);
}

void ScrollView::finishAutoScroll() {
  // Cleared first, so that a listener called below can start the next scroll without it being
  // switched off here.
  autoScrolling_ = false;
  setInnerPosition(autoTo_, false);
  // The event is taken out before it is sent, so each bounce is reported once, ahead of
  // AutoscrollEnded.
  if (const auto bounce = std::exchange(bounceEvent_, std::nullopt)) notify(*bounce);
  notify(ScrollEvent::AutoscrollEnded);
  onAutoScrollFinished();
}

void ScrollView::moveInner(Vec2 delta) {
  const Vec2 along = direction_ == Direction::Vertical ? Vec2(0, delta.y) : Vec2(delta.x, 0);
  Vec2 target = inner_->position() + along;
  if (!bounce_) target = clampToRange(target);
  setInnerPosition(target, true);
}

void ScrollView::setInnerPosition(Vec2 position, bool dragged) {
  const Vec2 old = inner_->position();
  // Placing the container where it already is sends no events, so a jump to the present position
  // is silent.
  if (position == old) return;
  inner_->setPosition(position);
  if (dragged) notify(ScrollEvent::Scrolling);
  notify(ScrollEvent::ContainerMoved);
  // An end is reported when the container arrives at it, not while it stays there.
  const Vec2 end = farEnd();
  if (direction_ == Direction::Vertical) {
    // The old position must lie short of the end: with the far end at -200, going from -190 to
    // -200 reports the top, while -200 to -210, or springing back from -210, does not.
    if (position.y <= end.y && old.y > end.y) notify(ScrollEvent::ScrollToTop);
    if (position.y >= 0 && old.y < 0) notify(ScrollEvent::ScrollToBottom);
  } else {
    if (position.x >= 0 && old.x < 0) notify(ScrollEvent::ScrollToLeft);
    if (position.x <= end.x && old.x > end.x) notify(ScrollEvent::ScrollToRight);
  }
}

void ScrollView::notify(ScrollEvent event) {
  if (scrollCallback_) scrollCallback_(this, event);
}

bool ScrollView::onTouchBegan(const Touch& touch) {
  if (!Widget::onTouchBegan(touch)) return false;
  // The view itself was hit, so there is no child to cancel if this becomes a scroll.
  beginDrag(touch, nullptr);
  return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
  Widget::onTouchMoved(touch);
  dragTo(touch);
}

void ScrollView::onTouchEnded(const Touch& touch) {
  Widget::onTouchEnded(touch);
  endDrag(touch, false);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
  Widget::onTouchCancelled(touch);
  endDrag(touch, true);
}

// For moves and ends, a child widget calls this before handling the event itself. When a move
// starts a scroll the child is cancelled first, and then ignores that move and the later lift.
void ScrollView::interceptTouch(Widget* child, TouchEvent event, const Touch& touch) {
  switch (event) {
    case TouchEvent::Began:
      // A view that takes no touches leaves its children's touches alone.
      if (touchEnabled_) beginDrag(touch, child);
      break;
    case TouchEvent::Moved:
      dragTo(touch);
      break;
    case TouchEvent::Ended:
      endDrag(touch, false);
      break;
    case TouchEvent::Cancelled:
      endDrag(touch, true);
      break;
  }
}

Vec2 ScrollView::inView(const Touch& touch) const { return convertToNodeSpace(touch.location); }

// Touching down alone does not stop a timed scroll; that waits until the drag passes the
// threshold.
void ScrollView::beginDrag(const Touch& touch, Widget* child) {
  dragging_ = true;
  scrolling_ = false;
  touchStart_ = inView(touch);
  dragLast_ = touchStart_;
  touchedChild_ = child;
}

void ScrollView::dragTo(const Touch& touch) {
  if (!dragging_) return;
  const Vec2 at = inView(touch);
  // A view scaled to nothing has no space to measure the finger in; the
  // container waits where it is rather than take a position of no number.
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
  if (!scrolling_) {
    // Only travel along the view's direction counts: a finger wandering across
    // a list is still a press on what it touched.
    const Vec2 travel = at - touchStart_;
    const float along = direction_ == Direction::Vertical ? travel.y : travel.x;
    if (std::abs(along) <= kScrollThreshold) return;
    scrolling_ = true;
    // A timed scroll or a spring-back gives way to the finger.
    autoScrolling_ = false;
    bounceEvent_.reset();
    // The pointer is cleared before the child's callback runs. cancelTouch goes straight to the
    // child's handler and not through its listener, so no Cancelled comes back here to end the
    // drag.
    if (Widget* child = std::exchange(touchedChild_, nullptr)) child->cancelTouch();
  }
  // dragLast_ stays at the starting point until the threshold is passed, so the first step makes
  // up the whole distance: a finger at 6 and then 12 points moves the container by 12 at once.
  moveInner(at - dragLast_);
  dragLast_ = at;
}

void ScrollView::endDrag(const Touch& touch, bool cancelled) {
  if (!dragging_) return;
  dragging_ = false;
  touchedChild_ = nullptr;
  // A touch that stayed a press has nothing to settle. The flag drops before settle, so listeners
  // called from there see isScrolling as false.
  if (std::exchange(scrolling_, false)) settle(touch, cancelled);
}

void ScrollView::settle(const Touch& /*touch*/, bool /*cancelled*/) {
  const Vec2 position = inner_->position();
  const Vec2 target = clampToRange(position);
  if (target == position) return;
  startAutoScroll(target, kBounceSeconds, true);
  if (direction_ == Direction::Vertical) {
    // Below the far end means the top was pulled down into the view: with that end at -200, -230
    // springs back to -200 as BounceTop, while 40 returns to 0 as BounceBottom.
    bounceEvent_ = position.y < target.y ? ScrollEvent::BounceTop : ScrollEvent::BounceBottom;
  } else {
    bounceEvent_ = position.x > target.x ? ScrollEvent::BounceLeft : ScrollEvent::BounceRight;
  }
}

void ScrollView::onEnter() {
  Layout::onEnter();
  // Timed scrolls and spring-backs advance only in update, so the view asks for updates whenever
  // it enters.
  scheduleUpdate();
}

void ScrollView::visit(Renderer& renderer, const Transform& parentWorld) const {
  Layout::visit(renderer, parentWorld);
  // The bar is drawn after the children so that it lies over them, and needs its own visibility
  // check here.
  if (!scrollBar_ || !isVisible()) return;
  const Size view = contentSize();
  const Size inner = inner_->contentSize();
  const Transform world = parentWorld * nodeToParentTransform();
  if (direction_ == Direction::Vertical) {
    if (inner.height <= view.height) return;
    // The bar takes the share of the view that the view takes of the content: 100 high over 400
    // gives a length of 25.
    const float length = view.height * view.height / inner.height;
    const float done = std::clamp(scrolledPercentVertical() / 100, 0.F, 1.F);
    // y grows upwards, so the bar starts at 75 in that example and sinks to 0 at the bottom. The
    // clamp above holds it inside the box while the content is pulled past an end.
    const float y = (view.height - length) * (1 - done);
    fillRect(renderer, world, Rect(view.width - kBarWidth - kBarMargin, y, kBarWidth, length),
             kBarColor);
  } else {
    if (inner.width <= view.width) return;
    const float length = view.width * view.width / inner.width;
    const float done = std::clamp(scrolledPercentHorizontal() / 100, 0.F, 1.F);
    const float x = (view.width - length) * done;
    fillRect(renderer, world, Rect(x, kBarMargin, length, kBarWidth), kBarColor);
  }
}

}  // namespace engine::ui
