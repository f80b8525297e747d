/*
 * Delivers touches and keys to listeners attached to nodes of the running scene, front to back in
 * drawing order. touchDown() asks each listener in turn and records those that accept as claimers;
 * follow() then sends moves and the lift to these alone. Callbacks may add, remove or pause
 * anything, so loops run over copies that hold references, and hears() is asked again just before
 * each call.
 */
#include "engine/input.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {
namespace {

// Numbers every node of the tree in drawing order; higher is nearer the front.
void rankInDrawingOrder(const Node* node, std::unordered_map<const Node*, uint64_t>& ranks,
                        uint64_t& next) {
  // Relies on the children being sorted by z: those below 0 are drawn behind their parent.
  // Children at -1, 0 and 2 get ranks 0, 2 and 3, and the node itself gets 1.
  std::vector<Node*> children = node->sortedChildren();
  auto front = std::find_if(children.begin(), children.end(),
                            [](const Node* child) { return child->localZOrder() >= 0; });
  for (auto it = children.begin(); it != front; ++it) rankInDrawingOrder(*it, ranks, next);
  ranks[node] = next++;
  for (auto it = front; it != children.end(); ++it) rankInDrawingOrder(*it, ranks, next);
}

bool within(const Node* node, const Node* root) {
  for (; node; node = node->parent()) {
    if (node == root) return true;
  }
  return false;
}

}  // namespace

TouchListener* TouchListener::create() { return makeAutoreleased<TouchListener>(); }

KeyListener* KeyListener::create() { return makeAutoreleased<KeyListener>(); }

void EventDispatcher::addTouchListener(TouchListener* listener, Node* node) {
  if (listener && node) entries_.push_back({Ptr<Ref>(listener), node, true});
}

void EventDispatcher::addKeyListener(KeyListener* listener, Node* node) {
  if (listener && node) entries_.push_back({Ptr<Ref>(listener), node, false});
}

void EventDispatcher::removeListener(Ref* listener) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.listener.get() == listener; });
  // Also ends its claim on the current touch, so it hears no move, lift or cancel after this.
  std::erase_if(claimers_, [&](const auto& claimer) { return claimer.get() == listener; });
}

void EventDispatcher::removeListenersFor(Node* node) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.node == node; });
  // Runs after the entries are gone: a claimer without any entry left has lost its node and is
  // dropped, with no cancel call.
  std::erase_if(claimers_, [&](const auto& claimer) { return !nodeOf(claimer.get()); });
}

// Gives the node of the first entry if a listener was added more than once, and null if it is not
// registered.
Node* EventDispatcher::nodeOf(const Ref* listener) const {
  for (const Entry& entry : entries_) {
    if (entry.listener.get() == listener) return entry.node;
  }
  return nullptr;
}

// True only for a listener whose node is running, unpaused and in the top scene, with no fade in
// progress.
bool EventDispatcher::hears(const Ref* listener) const {
  Node* node = nodeOf(listener);
  Director& director = Director::instance();
  if (!node || director.isFading()) return false;
  Scene* running = director.runningScene();
  return running && node->isRunning() && !node->isPaused() && node->scene() == running;
}

std::vector<Ptr<Ref>> EventDispatcher::audience(bool touch) const {
  std::vector<Ptr<Ref>> listeners;
  Scene* running = Director::instance().runningScene();
  if (!running) return listeners;
  std::unordered_map<const Node*, uint64_t> ranks;
  uint64_t next = 0;
  rankInDrawingOrder(running, ranks, next);
  std::vector<std::pair<uint64_t, const Entry*>> ranked;
  for (const Entry& entry : entries_) {
    if (entry.touch != touch || !hears(entry.listener.get())) continue;
    auto rank = ranks.find(entry.node);
    // A node that the walk over the children did not reach has no rank, and its listener is left
    // out.
    if (rank != ranks.end()) ranked.emplace_back(rank->second, &entry);
  }
  // Highest rank first; being stable, the sort keeps listeners on the same node in the order they
  // were added.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& l, const auto& r) { return l.first > r.first; });
  for (const auto& [rank, entry] : ranked) listeners.push_back(entry->listener);
  return listeners;
}

void EventDispatcher::touchDown(Vec2 point) {
  // One finger: a second one down while the first is still down is ignored.
  if (fingerDown_) return;
  fingerDown_ = true;
  touch_ = Touch{point, point, point};
  claimers_.clear();
  // Callbacks get a copy, so a nested event that changes touch_ does not alter what later
  // listeners receive.
  Touch touch = touch_;
  for (const Ptr<Ref>& ref : audience(true)) {
    // An earlier listener may have removed this one or paused its node.
    if (!hears(ref.get())) continue;
    auto* listener = static_cast<TouchListener*>(ref.get());
    // A listener claims the touch by returning true; one without onBegan can never claim it.
    if (!listener->onBegan || !listener->onBegan(touch)) continue;
    // The callback may have ended the touch, by a lift or by clear(); a claim made now would
    // outlive it.
    if (!fingerDown_) return;
    claimers_.emplace_back(listener);
    // Keeps the touch from listeners further back; those in front that already claimed it keep
    // their claim.
    if (listener->swallow) break;
  }
}

void EventDispatcher::touchMove(Vec2 point) { follow(point, false); }

void EventDispatcher::touchUp(Vec2 point) { follow(point, true); }

void EventDispatcher::follow(Vec2 point, bool lifted) {
  if (!fingerDown_) return;
  touch_.previousLocation = touch_.location;
  touch_.location = point;
  const Touch touch = touch_;
  std::vector<Ptr<TouchListener>> claimers = claimers_;
  // The touch is over before its claimers hear that it ended, so a new one can
  // go down from their callbacks.
  if (lifted) {
    claimers_.clear();
    fingerDown_ = false;
  }
  for (const auto& listener : claimers) {
    const auto& callback = lifted ? listener->onEnded : listener->onMoved;
    // Checked for each claimer, as an earlier callback may have removed it, paused its node or
    // started a fade.
    if (hears(listener.get()) && callback) callback(touch);
  }
}

void EventDispatcher::keyReleased(int keyCode) {
  // Every listener that can hear gets the key; none can keep it from those behind.
  for (const Ptr<Ref>& ref : audience(false)) {
    if (!hears(ref.get())) continue;
    auto* listener = static_cast<KeyListener*>(ref.get());
    if (listener->onReleased) listener->onReleased(keyCode);
  }
}

// Null cancels every claim. The finger still counts as down afterwards, so its further moves reach
// none of the cancelled listeners and a new touch has to wait for the lift.
void EventDispatcher::cancelTouches(Node* inside) {
  std::vector<Ptr<TouchListener>> cancelled;
  std::erase_if(claimers_, [&](const Ptr<TouchListener>& listener) {
    if (inside && !within(nodeOf(listener.get()), inside)) return false;
    cancelled.push_back(listener);
    return true;
  });
  Touch touch = touch_;
  for (const auto& listener : cancelled) {
    // Asks only for a registered node, not hears(), so a listener on a paused node still learns
    // that its touch is over.
    if (nodeOf(listener.get()) && listener->onCancelled) listener->onCancelled(touch);
  }
}

// Forgets the current touch without calling onCancelled.
void EventDispatcher::clear() {
  entries_.clear();
  claimers_.clear();
  fingerDown_ = false;
  touch_ = Touch{};
}

}  // namespace engine
