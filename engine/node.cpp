/*
 * Keeps the tree of nodes and carries entering, leaving, cleanup and drawing down through it. A
 * parent holds one reference to each child, taken in addChild and given back on removal or
 * destruction. Actions, timers and listeners live in the Director's managers, keyed by node, so
 * the methods here mostly forward to them. The running and paused flags combine in refreshFrozen,
 * which tells the managers when the node's time stops or starts.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/scene.h"

namespace engine {
namespace {

uint64_t nextSerial = 0;
// One arrival counter serves all parents; only the order of the values among siblings matters.
uint64_t nextArrival = 0;

}  // namespace

Node::Node() : serial_(++nextSerial) {}

Node* Node::create() { return autoreleasedOrNull(new Node()); }

Node::~Node() {
  for (Node* child : children_) {
    // The link is cleared before the release because a child held elsewhere outlives this node and
    // must not point back to it.
    child->parent_ = nullptr;
    child->release();
  }
  // A node freed without cleanup (removed without it, or never entered) must
  // still leave nothing behind that could call into it.
  Director& director = Director::instance();
  director.actions().removeAllFrom(this);
  director.scheduler().unscheduleAll(this);
  director.scheduler().unscheduleUpdate(this);
  director.events().removeListenersFor(this);
}

void Node::addChild(Node* child) {
  if (child) addChild(child, child->z_, child->tag_);
}

void Node::addChild(Node* child, int z) {
  if (child) addChild(child, z, child->tag_);
}

void Node::addChild(Node* child, int z, int tag) {
  // A child that already has a parent is ignored, not moved: remove it from the old parent first.
  if (!child || child->parent_ || child == this) return;
  child->retain();
  child->parent_ = this;
  child->z_ = z;
  child->tag_ = tag;
  child->arrival_ = ++nextArrival;
  children_.push_back(child);
  // Comes last so that onEnter already sees the parent, the z order and the tag in place.
  if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || child->parent_ != this) return;
  if (running_) child->onExit();
  if (cleanup) child->cleanup();
  // onExit and cleanup may run game code that changes the children.
  auto it = std::find(children_.begin(), children_.end(), child);
  // If such code already removed the child, that call has unlinked and released it; going on would
  // give back a reference twice.
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Node*> leaving;
  // The list is emptied before any callback runs, so children that game code adds meanwhile land
  // in the fresh list and are not removed by this loop.
  leaving.swap(children_);
  for (Node* child : leaving) {
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
  }
}

Node* Node::getChildByTag(int tag) const {
  // Looks at direct children only, in list order and not drawing order; the first match wins when
  // tags repeat.
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

Scene* Node::scene() const {
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  // The topmost node of a detached subtree is normally no Scene, and the cast then gives null.
  return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int z) {
  z_ = z;
  // Stamped even when z stays the same, so the node moves in front of its equals: siblings with
  // arrivals 1 and 2 become 3 and 2, and the first is now drawn last.
  arrival_ = ++nextArrival;
}

std::vector<Node*> Node::sortedChildren() const {
  std::vector<Node*> sorted = children_;
  std::sort(sorted.begin(), sorted.end(), [](const Node* l, const Node* r) {
    // Every child was stamped when added, so no two siblings tie and the unstable sort still gives
    // a fixed order.
    return l->z_ != r->z_ ? l->z_ < r->z_ : l->arrival_ < r->arrival_;
  });
  return sorted;
}

Transform Node::nodeToParentTransform() const {
  double radians = rotation_ * std::numbers::pi / 180.0;
  auto cosine = static_cast<float>(std::cos(radians));
  auto sine = static_cast<float>(std::sin(radians));
  float sx = scaleX_ * turnSqueeze_;
  float sy = scaleY_;
  Vec2 pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  // Adding the pivot here cancels its subtraction below, so an unscaled, unturned node has its
  // lower-left corner exactly at its position.
  Vec2 offset = ignoreAnchor_ ? position_ + pivot : position_;
  // Clockwise in a y-up space: x' = x cos + y sin, y' = -x sin + y cos.
  Transform t;
  t.a = cosine * sx;
  t.b = -sine * sx;
  t.c = sine * sy;
  t.d = cosine * sy;
  // Shifts the result so that the pivot lands on offset. A 100 by 50 node with anchor (0.5, 0.5)
  // at (200, 100), turned 90 degrees, has pivot (50, 25), a 0, b -1, c 1 and d 0, giving tx 175
  // and ty 150; the pivot then maps back to (200, 100).
  t.tx = offset.x - (t.a * pivot.x + t.c * pivot.y);
  t.ty = offset.y - (t.b * pivot.x + t.d * pivot.y);
  return t;
}

Transform Node::nodeToWorldTransform() const {
  Transform t = nodeToParentTransform();
  // Each ancestor multiplies from the left, so a point passes through the nearest parent first and
  // the root last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Transform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const { return nodeToParentTransform().apply(Rect{Vec2{}, contentSize_}); }

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  Director::instance().actions().add(action, this);
  return action;
}

void Node::stopAction(Action* action) {
  // An action that runs on another node is left alone.
  if (action && action->target() == this) Director::instance().actions().remove(action);
}

void Node::stopActionByTag(int tag) { Director::instance().actions().removeByTag(this, tag); }

void Node::stopAllActions() { Director::instance().actions().removeAllFrom(this); }

Action* Node::getActionByTag(int tag) const {
  return Director::instance().actions().byTag(this, tag);
}

int Node::numberOfRunningActions() const { return Director::instance().actions().countFor(this); }

void Node::schedule(TimerFn fn, double interval, const std::string& key) {
  // The interval is also passed as the delay, so the first call comes after one full interval and
  // not at once.
  Director::instance().scheduler().schedule(this, key, std::move(fn), interval, UINT32_MAX,
                                            interval);
}

void Node::scheduleOnce(TimerFn fn, double delay, const std::string& key) {
  Director::instance().scheduler().schedule(this, key, std::move(fn), 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
  Director::instance().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
  return Director::instance().scheduler().isScheduled(this, key);
}

void Node::unscheduleAll() {
  Director::instance().scheduler().unscheduleAll(this);
  unscheduleUpdate();
}

void Node::scheduleUpdate() {
  updates_ = true;
  Director::instance().scheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
  updates_ = false;
  Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::update(float /*dt*/) {}

void Node::refreshFrozen() {
  bool frozen = !running_ || paused_;
  // The managers hear only of real changes. frozen_ starts true, so a node paused before it enters
  // stays frozen without a call, and resuming one that has not entered changes nothing until
  // onEnter.
  if (frozen == frozen_) return;
  frozen_ = frozen;
  Director& director = Director::instance();
  if (frozen) {
    director.actions().pauseTarget(this);
    director.scheduler().pauseTarget(this);
  } else {
    director.actions().resumeTarget(this);
    director.scheduler().resumeTarget(this);
  }
}

void Node::onEnter() {
  running_ = true;
  refreshFrozen();
  // A child's onEnter may add or remove siblings.
  std::vector<Node*> entering = children_;
  for (Node* child : entering) {
    // Skips children removed since the copy was made, and those that addChild already entered
    // because this node is running.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onExit() {
  // Children leave before their parent, the reverse of onEnter, so the node still counts as
  // running during their onExit.
  std::vector<Node*> leaving = children_;
  for (Node* child : leaving) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
  running_ = false;
  refreshFrozen();
}

void Node::cleanup() {
  Director& director = Director::instance();
  director.actions().removeAllFrom(this);
  director.scheduler().unscheduleAll(this);
  director.scheduler().unscheduleUpdate(this);
  updates_ = false;
  director.events().removeListenersFor(this);
  // Works on a copy because an overridden cleanup may change the list. The tree links themselves
  // stay; only what was running on the nodes ends.
  std::vector<Node*> subtree = children_;
  for (Node* child : subtree) child->cleanup();
}

void Node::pause() {
  paused_ = true;
  refreshFrozen();
}

void Node::resume() {
  paused_ = false;
  refreshFrozen();
}

void Node::draw(Renderer& /*renderer*/, const Transform& /*world*/) const {}

void Node::visit(Renderer& renderer, const Transform& parentWorld) const {
  // Returns before the children, so hiding a node hides its whole subtree.
  if (!visible_) return;
  Transform world = parentWorld * nodeToParentTransform();
  std::vector<Node*> sorted = sortedChildren();
  // The list is sorted by z, so one split point is enough: with children at -1, 0 and 2, the first
  // is drawn behind this node's own content and the other two over it.
  auto firstFront =
      std::find_if(sorted.begin(), sorted.end(), [](const Node* n) { return n->z_ >= 0; });
  for (auto it = sorted.begin(); it != firstFront; ++it) (*it)->visit(renderer, world);
  draw(renderer, world);
  for (auto it = firstFront; it != sorted.end(); ++it) (*it)->visit(renderer, world);
}

void Node::describe(nlohmann::json& /*out*/) const {}

}  // namespace engine
