#include "engine/ui/widget.h"

#include <nlohmann/json.hpp>

#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {

namespace {

// Whether a clipping ancestor lets a world point through to its children.
bool passesClip(const Node* node, Vec2 world) {
  if (const auto* layout = dynamic_cast<const Layout*>(node)) {
    if (!layout->isClippingEnabled()) return true;
    return Rect({}, layout->contentSize()).containsPoint(layout->convertToNodeSpace(world));
  }
  // Touches follow what is drawn: without a stencil, or inverted, a clipping
  // node draws its children whole.
  if (const auto* clip = dynamic_cast<const ClippingNode*>(node)) {
    if (clip->stencil() == nullptr || clip->isInverted()) return true;
    return clip->clipRect().containsPoint(world);
  }
  return true;
}

}  // namespace

Widget* Widget::create() { return autoreleasedOrNull(new Widget()); }

Widget::Widget() { setAnchorPoint({0.5F, 0.5F}); }

Widget::~Widget() = default;

bool Widget::init() { return true; }

void Widget::setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->swallow = swallow;
}

bool Widget::hitTest(Vec2 world) const {
  const Vec2 local = parent() != nullptr ? parent()->convertToNodeSpace(world) : world;
  if (!boundingBox().containsPoint(local)) return false;
  for (const Node* node = parent(); node != nullptr; node = node->parent()) {
    if (!passesClip(node, world)) return false;
  }
  return true;
}

bool Widget::isEnabledInTree() const {
  for (const Node* node = this; node != nullptr; node = node->parent()) {
    const auto* widget = dynamic_cast<const Widget*>(node);
    if (widget != nullptr && !widget->enabled_) return false;
  }
  return true;
}

bool Widget::isVisibleInTree() const {
  for (const Node* node = this; node != nullptr; node = node->parent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

ScrollView* Widget::scrollingAncestor() const {
  for (Node* node = parent(); node != nullptr; node = node->parent()) {
    if (auto* view = dynamic_cast<ScrollView*>(node)) return view;
  }
  return nullptr;
}

void Widget::onEnter() {
  Node::onEnter();
  if (!listener_) {
    listener_ = TouchListener::create();
    listener_->swallow = swallow_;
    // Each handler keeps the widget alive: a callback may remove it from the tree.
    // The scrolling ancestor sees every event first, so it can take a drag over
    // (cancelling this widget) before the widget reacts to it.
    listener_->onBegan = [this](const Touch& touch) {
      const Ptr<Widget> keep(this);
      if (!onTouchBegan(touch)) return false;
      if (auto* view = scrollingAncestor()) view->interceptTouch(this, TouchEvent::Began, touch);
      return true;
    };
    listener_->onMoved = [this](const Touch& touch) {
      const Ptr<Widget> keep(this);
      if (auto* view = scrollingAncestor()) view->interceptTouch(this, TouchEvent::Moved, touch);
      onTouchMoved(touch);
    };
    listener_->onEnded = [this](const Touch& touch) {
      const Ptr<Widget> keep(this);
      if (auto* view = scrollingAncestor()) view->interceptTouch(this, TouchEvent::Ended, touch);
      onTouchEnded(touch);
    };
    listener_->onCancelled = [this](const Touch& touch) {
      const Ptr<Widget> keep(this);
      if (auto* view = scrollingAncestor()) {
        view->interceptTouch(this, TouchEvent::Cancelled, touch);
      }
      onTouchCancelled(touch);
    };
  }
  Director::instance().events().addTouchListener(listener_.get(), this);
}

void Widget::onExit() {
  // A widget that leaves the scene while pressed hears no more of that touch:
  // it ends the press as the dispatcher would have, so it neither stays
  // highlighted nor leaves a scrolling ancestor holding on to it.
  if (tracking_ && listener_->onCancelled) listener_->onCancelled(Touch{});
  Director::instance().events().removeListener(listener_.get());
  Node::onExit();
}

void Widget::describe(nlohmann::json& out) const {
  Node::describe(out);
  out["enabled"] = enabled_;
}

bool Widget::onTouchBegan(const Touch& touch) {
  if (!touchEnabled_ || !isVisibleInTree() || !isEnabledInTree() || !hitTest(touch.location)) {
    return false;
  }
  tracking_ = true;
  setHighlighted(true);
  emit(TouchEvent::Began);
  return true;
}

void Widget::onTouchMoved(const Touch& touch) {
  if (!tracking_) return;
  setHighlighted(hitTest(touch.location));
  emit(TouchEvent::Moved);
}

void Widget::onTouchEnded(const Touch& touch) {
  if (!tracking_) return;
  finishTouch(hitTest(touch.location) ? TouchEvent::Ended : TouchEvent::Cancelled);
}

void Widget::onTouchCancelled(const Touch& /*touch*/) {
  if (!tracking_) return;
  finishTouch(TouchEvent::Cancelled);
}

void Widget::cancelTouch() { onTouchCancelled(Touch{}); }

void Widget::finishTouch(TouchEvent event) {
  tracking_ = false;
  setHighlighted(false);
  emit(event);
}

void Widget::setHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  onPressStateChanged();
}

void Widget::emit(TouchEvent event) {
  if (touchCallback_) touchCallback_(this, event);
}

}  // namespace engine::ui
