/*
 * Runs the game frame by frame and owns the scene stack, the action list and the input queue.
 * Scene changes are queued as requests and go through apply(), which exits, swaps and enters
 * scenes; a running fade holds back the requests behind it. frame() fixes the order: clock, end of
 * fade, tasks, input, actions, updates, timers, requests, drawing, pool. Callbacks may call back
 * in at nearly every step, so queues are swapped or copied before they are walked.
 */
#include "engine/director.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/node.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"

namespace engine {
namespace {

// kRun and kReplace take the same path through apply() and differ only in the traced name.
enum Kind : int { kRun, kReplace, kPush, kPop, kReplaceAll };
enum InputKind : int { kDown, kMove, kUp, kKey };

constexpr Size kDefaultDesign{768, 1024};

// kReplaceAll does not get here, since apply() turns it into kReplace before tracing; the default
// therefore means a pop.
const char* opName(int kind) {
  switch (kind) {
    case kRun:
      return "run";
    case kReplace:
      return "replace";
    case kPush:
      return "push";
    default:
      return "pop";
  }
}

void traceScene(int kind, const Scene* scene, std::optional<double> fade) {
  Trace::instance().emit({{"ev", "scene"},
                          {"op", opName(kind)},
                          {"name", scene->className()},
                          {"fade", fade ? nlohmann::json(*fade) : nlohmann::json(nullptr)}});
}

void traceEnter(const Scene* scene) {
  Trace::instance().emit({{"ev", "enter"}, {"name", scene->className()}});
}

}  // namespace

// --- ActionList ---

void ActionList::add(Action* action, Node* target) {
  if (!action || !target) return;
  // An action added to a node that is not running or is paused waits, with no time passing, until
  // resumeTarget() frees it.
  bool frozen = !target->isRunning() || target->isPaused();
  entries_.push_back({Ptr<Action>(action), target, frozen, frame_});
  action->start(target);
}

// Marks the entry instead of erasing it, so the indexes used by step() stay valid; compact()
// erases it later.
void ActionList::drop(Entry& entry) {
  entry.target = nullptr;
  dirty_ = true;
  // Stopping detaches the action (and any step in flight) from the node, so
  // nothing of it reaches the node again, even later in this frame.
  entry.action->stop();
}

void ActionList::remove(Action* action) {
  for (Entry& entry : entries_) {
    if (entry.target && entry.action.get() == action) drop(entry);
  }
  compact();
}

void ActionList::removeAllFrom(Node* target) {
  for (Entry& entry : entries_) {
    if (entry.target == target) drop(entry);
  }
  compact();
}

// Takes out only the earliest started match; later actions with the same tag go on.
void ActionList::removeByTag(Node* target, int tag) {
  for (Entry& entry : entries_) {
    if (entry.target == target && entry.action->tag() == tag) {
      drop(entry);
      break;
    }
  }
  compact();
}

Action* ActionList::byTag(const Node* target, int tag) const {
  for (const Entry& entry : entries_) {
    if (entry.target == target && entry.action->tag() == tag) return entry.action.get();
  }
  return nullptr;
}

int ActionList::countFor(const Node* target) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.target == target;
  }));
}

void ActionList::pauseTarget(Node* target) {
  for (Entry& entry : entries_) {
    if (entry.target == target) entry.paused = true;
  }
}

void ActionList::resumeTarget(Node* target) {
  for (Entry& entry : entries_) {
    if (entry.target == target) entry.paused = false;
  }
}

void ActionList::step(double dt) {
  stepping_ = true;
  // Index loop: actions started by this pass are appended and step here too,
  // with no time yet, as do those started earlier in this frame.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].target || entries_[i].paused) continue;
    // Own reference: the step may drop this entry or append others and so move the storage of
    // entries_.
    Ptr<Action> action = entries_[i].action;
    // An entry added since beginFrame() carries the current frame number. An action started by a
    // touch in this frame thus steps by 0 now and by the full dt in the next frame.
    action->step(entries_[i].frame == frame_ ? 0.0 : dt);
    // The target is tested again because the step itself may have removed the action.
    if (entries_[i].target && action->isDone()) drop(entries_[i]);
  }
  stepping_ = false;
  compact();
}

void ActionList::compact() {
  // Erasing in the middle of a step would shift entries under its index, so removals made then
  // wait for the call at the end of step().
  if (stepping_ || !dirty_) return;
  std::erase_if(entries_, [](const Entry& entry) { return entry.target == nullptr; });
  dirty_ = false;
}

void ActionList::clear() {
  // The entries are moved out first, so code run by stop() sees an empty list and cannot disturb
  // this loop.
  std::vector<Entry> entries;
  entries.swap(entries_);
  for (Entry& entry : entries) {
    if (entry.target) entry.action->stop();
  }
  dirty_ = false;
}

// --- Director ---

Director& Director::instance() {
  // Never destroyed: nodes freed at exit still reach the lists they unregister from.
  static auto* director = new Director();
  return *director;
}

void Director::setRenderView(RenderView* view) { view_ = view; }

Size Director::visibleSize() const {
  if (!view_) return kDefaultDesign;
  return view_->hasDesignResolution() ? view_->designResolution() : view_->frameSize();
}

void Director::startAnimation() { animating_ = true; }

void Director::request(int kind, Scene* scene, std::optional<double> fade) {
  // Only a pop may come without a scene; any other request with null is dropped silently.
  if (!scene && kind != kPop) return;
  pending_.push_back({kind, Ptr<Scene>(scene), fade});
}

void Director::runWithScene(Scene* scene) {
  // The first scene runs at once, so it counts its time from now.
  if (scene && stack_.empty() && !fade_) {
    apply(kRun, scene, std::nullopt);
    return;
  }
  request(kRun, scene, std::nullopt);
}

void Director::replaceScene(Scene* scene) { request(kReplace, scene, std::nullopt); }

void Director::replaceScene(Scene* scene, double fadeSeconds) {
  // Negative times count as 0. A fade of 0 is still a fade: the outgoing scene is kept until the
  // next frame instead of being cleaned up at once.
  request(kReplace, scene, std::max(fadeSeconds, 0.0));
}

void Director::pushScene(Scene* scene) { request(kPush, scene, std::nullopt); }

void Director::replaceAllScenes(Scene* scene, double fadeSeconds) {
  request(kReplaceAll, scene, std::max(fadeSeconds, 0.0));
}

void Director::popScene() { request(kPop, nullptr, std::nullopt); }

void Director::end() { ended_ = true; }

Scene* Director::runningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

std::vector<Scene*> Director::stack() const {
  std::vector<Scene*> scenes;
  for (const auto& scene : stack_) scenes.push_back(scene.get());
  return scenes;
}

bool Director::isFading() const { return fade_.has_value(); }

void Director::setCovered(Node* node, bool covered) {
  node->running_ = !covered;
  node->refreshFrozen();
  for (Node* child : node->children_) setCovered(child, covered);
}

void Director::applyPending() {
  // A request that starts a fade ends the loop, and the later ones keep their order until frame()
  // finishes that fade.
  while (!pending_.empty() && !fade_) {
    // Taken off the queue before it is applied, because enter and exit callbacks may queue further
    // requests.
    Request next = std::move(pending_.front());
    pending_.erase(pending_.begin());
    apply(next.kind, next.scene.get(), next.fade);
  }
}

void Director::apply(int kind, Scene* scene, std::optional<double> fade) {
  // Keeps the new scene alive while the old one exits, which happens before the stack holds a
  // reference to it.
  Ptr<Scene> keep(scene);
  if (kind == kPop) {
    if (stack_.empty()) return;
    // The last scene is not popped: the director is marked as ended and the scene stays on the
    // stack.
    if (stack_.size() == 1) {
      end();
      return;
    }
    Ptr<Scene> leaving = stack_.back();
    traceScene(kPop, leaving.get(), std::nullopt);
    // The scene is still on top while it exits and cleans up, so runningScene() returns it to code
    // called from there.
    leaving->onExit();
    leaving->cleanup();
    stack_.pop_back();
    // Lets go of the popped scene before the one beneath it starts running again.
    leaving = nullptr;
    if (Scene* top = runningScene()) {
      setCovered(top, false);
      traceEnter(top);
    }
    return;
  }
  if (kind == kReplaceAll) {
    // The covered scenes leave the stack for good; the top goes as by a replace.
    while (stack_.size() > 1) {
      Ptr<Scene> covered = stack_.front();
      stack_.erase(stack_.begin());
      covered->cleanup();
    }
    kind = kReplace;
  }
  // A push onto an empty stack has nothing to cover and falls through to the first-scene branch.
  if (kind == kPush && !stack_.empty()) {
    Scene* covered = runningScene();
    // Touches are cancelled while the covered scene still counts as running, and only those
    // claimed by listeners inside it.
    events_.cancelTouches(covered);
    setCovered(covered, true);
    stack_.emplace_back(scene);
    traceScene(kPush, scene, std::nullopt);
    scene->onEnter();
    traceEnter(scene);
    return;
  }
  if (stack_.empty()) {
    stack_.emplace_back(scene);
  } else {
    Ptr<Scene> leaving = stack_.back();
    // No listener hears moves or lifts during a fade, so every claimed touch is cancelled now or
    // its owner would wait for an end that does not come.
    if (fade) events_.cancelTouches();
    leaving->onExit();
    stack_.back() = scene;
    if (fade) {
      // The outgoing scene stays to be drawn, frozen, until the fade ends.
      fade_ = Fade{leaving, scene, *fade, 0};
    } else {
      leaving->cleanup();
    }
  }
  traceScene(kind, scene, fade);
  scene->onEnter();
  traceEnter(scene);
}

// Needs a fade in progress. The fade is cleared before the cleanup, so code run by it already sees
// isFading() as false.
void Director::finishFade() {
  Ptr<Scene> outgoing = fade_->outgoing;
  fade_.reset();
  outgoing->cleanup();
}

void Director::queueTouchDown(Vec2 pixel) { inputQueue_.emplace_back(kDown, pixel); }

void Director::queueTouchMove(Vec2 pixel) { inputQueue_.emplace_back(kMove, pixel); }

void Director::queueTouchUp(Vec2 pixel) { inputQueue_.emplace_back(kUp, pixel); }

void Director::queueKey(int keyCode) {
  // The key code travels in the x of the point. A float holds whole numbers exactly up to
  // 16777216, so codes in that range come back unchanged.
  inputQueue_.emplace_back(kKey, Vec2{static_cast<float>(keyCode), 0});
}

void Director::deliverInput() {
  // Events queued by a callback land in the other vector and wait for the next frame, leaving this
  // loop undisturbed.
  delivering_.swap(inputQueue_);
  for (const auto& [kind, pixel] : delivering_) {
    size_t requests = pending_.size();
    // Without a view, y is flipped against the default height: pixel y 100 becomes 1024 - 100 =
    // 924.
    Vec2 point =
        view_ ? view_->frameToDesign(pixel) : Vec2{pixel.x, kDefaultDesign.height - pixel.y};
    // During a fade the dispatcher still follows the finger but no listener hears it.
    switch (kind) {
      case kDown:
        events_.touchDown(point);
        break;
      case kMove:
        events_.touchMove(point);
        break;
      case kUp:
        events_.touchUp(point);
        break;
      default:
        if (!fade_) events_.keyReleased(static_cast<int>(pixel.x));
        break;
    }
    // A longer queue shows that this event asked for a scene change. It is applied now so that the
    // next event meets the new scene, unless a fade holds it back.
    if (pending_.size() > requests) applyPending();
  }
  delivering_.clear();
}

void Director::frame(double dt, Renderer* renderer) {
  if (!animating_) return;
  // Compensated summation (Neumaier): the rounding of each addition is kept
  // and given back, so the clock does not drift from the sum of its frames.
  const double sum = time_ + dt;
  // The smaller operand loses the low bits, so the sum is taken from the larger one first to
  // recover them.
  timeCarry_ += std::abs(time_) >= std::abs(dt) ? (time_ - sum) + dt : (dt - sum) + time_;
  time_ = sum + timeCarry_;
  // Takes off what time_ has just absorbed, leaving only the part too small for it to hold.
  timeCarry_ -= time_ - sum;
  // Comes before any callback of the frame, so actions started by tasks or input are stamped with
  // this frame and get no time in it.
  actions_.beginFrame();
  scheduler_.setTime(time_);
  if (fade_) {
    fade_->elapsed += dt;
    // The tolerance lets a fade end on its due frame even if the added frame times fall a hair
    // short of the duration.
    if (fade_->elapsed >= fade_->duration - kTimeTolerance) {
      finishFade();
      applyPending();
    }
  }
  runMainThreadTasks();
  deliverInput();
  actions_.step(dt);
  scheduler_.runUpdates(static_cast<float>(dt));
  scheduler_.runTimers(time_);
  applyPending();
  if (renderer) draw(*renderer);
  Audio::instance().update(dt);
  // Drained last, so an autoreleased object that nobody retained lasts through the frame that made
  // it.
  AutoreleasePool::instance().drain();
}

void Director::draw(Renderer& renderer) const {
  renderer.begin(Color4{0, 0, 0, 255}, visibleSize());
  if (fade_) {
    // Through black: the outgoing scene darkens for the first half, the
    // incoming one brightens for the second.
    double f = fade_->duration > 0 ? std::min(fade_->elapsed / fade_->duration, 1.0) : 1.0;
    const Scene* shown = f < 0.5 ? fade_->outgoing.get() : fade_->incoming.get();
    shown->visit(renderer, Transform::identity());
    // Rises to 1 at the midpoint and falls again: f = 0.25 and f = 0.75 both give 0.5, an alpha of
    // 127.
    double darkness = f < 0.5 ? f * 2 : (1 - f) * 2;
    auto alpha = static_cast<uint8_t>(std::clamp(darkness, 0.0, 1.0) * 255);
    Size size = visibleSize();
    renderer.drawQuad(nullptr, Transform::identity(), size, Color4{0, 0, 0, alpha});
  } else if (Scene* running = runningScene()) {
    running->visit(renderer, Transform::identity());
  }
  renderer.end();
}

void Director::reset() {
  {
    std::lock_guard lock(tasksMutex_);
    tasks_.clear();
  }
  pending_.clear();
  inputQueue_.clear();
  events_.clear();
  actions_.clear();
  scheduler_.clear();
  std::vector<Ptr<Scene>> scenes;
  // With the stack emptied first, runningScene() is null while the scenes clean up. The incoming
  // scene of a fade is already on the stack, so only the outgoing one is added.
  scenes.swap(stack_);
  if (fade_) scenes.push_back(fade_->outgoing);
  fade_.reset();
  for (auto& scene : scenes) scene->cleanup();
  scenes.clear();
  AutoreleasePool::instance().drain();
  // Freeing scenes can leave registrations made by their destructors.
  events_.clear();
  actions_.clear();
  scheduler_.clear();
  TextureCache::instance().removeAll();
  view_ = nullptr;
  stats_ = true;
  interval_ = 1.0 / 60;
  animating_ = true;
  ended_ = false;
  time_ = 0;
  timeCarry_ = 0;
}

}  // namespace engine
