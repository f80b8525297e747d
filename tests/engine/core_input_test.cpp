// Touch and key dispatch: conversion, order, claiming, swallowing, one finger.
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/input.h"
#include "engine/node.h"
#include "tests/engine/core_fixture.h"

namespace engine::testing {
namespace {

// The closures of the listeners capture `this` and append to one log, so a single comparison
// checks both who heard something and in which order.
class InputTest : public CoreTest {
 protected:
  // A listener on a new child of `parent` at `z` that writes what it hears to log_.
  TouchListener* listener(Node* parent, const std::string& name, int z, bool claims, bool swallow) {
    // A new node for each listener gives it a place of its own in the drawing order, which is what
    // decides who hears a touch first.
    Node* node = Node::create();
    parent->addChild(node, z);
    TouchListener* l = TouchListener::create();
    l->swallow = swallow;
    // `name` is copied into the closure because it is a reference parameter that may be gone when
    // the touch arrives. The location's y is logged to show the conversion from view to design
    // points.
    l->onBegan = [this, name, claims](const Touch& t) {
      log_.push_back(name + " began " + std::to_string(static_cast<int>(t.location.y)));
      return claims;
    };
    l->onMoved = [this, name](const Touch&) { log_.push_back(name + " moved"); };
    l->onEnded = [this, name](const Touch&) { log_.push_back(name + " ended"); };
    l->onCancelled = [this, name](const Touch&) { log_.push_back(name + " cancelled"); };
    Director::instance().events().addTouchListener(l, node);
    return l;
  }
  // Queues a whole gesture and delivers it in one frame, so the log is complete when this returns.
  static void touch(Vec2 down, Vec2 up) {
    Director& director = Director::instance();
    director.queueTouchDown(down);
    director.queueTouchMove(up);
    director.queueTouchUp(up);
    frames();
  }
  std::vector<std::string> log_;
};

TEST_F(InputTest, FrontMostFirstAndOnlyClaimersHearTheRest) {
  listener(scene_, "back", 0, true, false);
  listener(scene_, "front", 3, true, false);
  // This node has no listener; it shows that z counts among siblings first. The child at -1 is
  // still in front of "back" at 0, because its parent is at z 1.
  Node* middle = Node::create();
  scene_->addChild(middle, 1);
  listener(middle, "under middle", -1, false, false);
  listener(middle, "over middle", 1, false, false);
  // Queued points count y from the top and listeners hear it from the bottom: 1024 - 24 = 1000.
  touch({0, 24}, {0, 24});
  EXPECT_EQ(log_,
            (std::vector<std::string>{"front began 1000", "over middle began 1000",
                                      "under middle began 1000", "back began 1000", "front moved",
                                      "back moved", "front ended", "back ended"}));
}

TEST_F(InputTest, ASwallowingClaimerHidesTheTouchFromThoseBehind) {
  listener(scene_, "back", 0, true, true);
  // It asks to swallow but does not claim, and swallowing takes effect only with a claim, so the
  // touch goes on to "front".
  listener(scene_, "passes", 2, false, true);
  listener(scene_, "front", 1, true, true);
  touch({0, 0}, {0, 0});
  EXPECT_EQ(log_, (std::vector<std::string>{"passes began 1024", "front began 1024", "front moved",
                                            "front ended"}));
}

TEST_F(InputTest, OnlyTheFirstFingerIsFollowed) {
  listener(scene_, "a", 0, true, true);
  Director& director = Director::instance();
  director.queueTouchDown({0, 24});
  // Comes down while the first finger is still held, so it is dropped. Once that finger is lifted,
  // the next press is followed again, at 1024 - 224 = 800.
  director.queueTouchDown({0, 124});
  director.queueTouchUp({0, 24});
  director.queueTouchDown({0, 224});
  frames();
  EXPECT_EQ(log_, (std::vector<std::string>{"a began 1000", "a ended", "a began 800"}));
}

TEST_F(InputTest, TouchesArriveInDesignPointsThroughTheView) {
  Director& director = Director::instance();
  RenderView* view = RenderView::create("test");
  // The frame is half the design size both ways, so a view point is doubled: x 100 becomes 200,
  // and y 12 becomes 24 from the top, or 1000 from the bottom.
  view->setFrameSize({384, 512});
  view->setDesignResolution(768, 1024, FitPolicy::ExactFit);
  director.setRenderView(view);
  Vec2 seen;
  TouchListener* l = TouchListener::create();
  l->onBegan = [&](const Touch& t) {
    seen = t.location;
    return false;
  };
  director.events().addTouchListener(l, scene_);
  director.queueTouchDown({100, 12});
  frames();
  EXPECT_EQ(seen, Vec2(200, 1000));
}

TEST_F(InputTest, PausedNodesAndNodesOutsideTheRunningSceneHearNothing) {
  Director& director = Director::instance();
  Scene* other = Scene::create("Other");
  listener(other, "other scene", 0, true, false);
  TouchListener* paused = listener(scene_, "paused", 0, true, false);
  listener(scene_, "live", 0, true, false);
  // Nodes with the same z keep the order in which they were added, so index 0 is the node of the
  // "paused" listener.
  Node* pausedNode = scene_->children()[0];
  pausedNode->pause();
  touch({0, 0}, {0, 0});
  EXPECT_EQ(log_, (std::vector<std::string>{"live began 1024", "live moved", "live ended"}));

  log_.clear();
  // The second round takes the listener off before its node is resumed, so the resumed node has
  // nothing left to call when the next touch arrives.
  director.events().removeListener(paused);
  pausedNode->resume();
  pausedNode->removeFromParent();
  touch({0, 0}, {0, 0});
  EXPECT_EQ(log_, (std::vector<std::string>{"live began 1024", "live moved", "live ended"}));
}

TEST_F(InputTest, AClaimerThatIsPausedOrLeavesTheSceneMidTouchHearsNoMore) {
  Director& director = Director::instance();
  listener(scene_, "paused", 0, true, false);
  listener(scene_, "taken off", 0, true, false);
  listener(scene_, "live", 0, true, false);
  Node* paused = scene_->children()[0];
  // Holds a reference to the node, because leaving its parent would otherwise let go of it while
  // the test still needs it alive.
  Ptr<Node> takenOff = scene_->children()[1];
  director.queueTouchDown({0, 0});
  frames();
  // All three have claimed the touch by now, so what follows tests whether a claim survives a
  // change of the node's state.
  paused->pause();
  // Passing false skips the cleanup, so the listener is silent because its node is outside the
  // scene and not because it was removed.
  takenOff->removeFromParent(false);
  director.queueTouchMove({0, 10});
  director.queueTouchUp({0, 10});
  frames();
  // Among equals the latest arrival is drawn in front and hears first, hence the reversed order.
  // The two that drop out do not hear a cancel either.
  EXPECT_EQ(log_, (std::vector<std::string>{"live began 1024", "taken off began 1024",
                                            "paused began 1024", "live moved", "live ended"}));
}

TEST_F(InputTest, KeyReleasedReachesKeyListenersOfTheRunningScene) {
  Director& director = Director::instance();
  std::vector<int> codes;
  KeyListener* keys = KeyListener::create();
  keys->onReleased = [&](int code) { codes.push_back(code); };
  director.events().addKeyListener(keys, scene_);
  KeyListener* elsewhere = KeyListener::create();
  // Writes -1 so that a key wrongly delivered to the other scene would show up in the list.
  elsewhere->onReleased = [&](int) { codes.push_back(-1); };
  director.events().addKeyListener(elsewhere, Scene::create("Other"));
  director.queueKey(kKeyBack);
  frames();
  // The literal fixes the number behind kKeyBack, so changing that constant fails here.
  EXPECT_EQ(codes, std::vector<int>{6});
}

TEST_F(InputTest, CleanupRemovesListenersAndAClaimerRemovedMidTouchHearsNoMore) {
  listener(scene_, "a", 0, true, false);
  Director& director = Director::instance();
  director.queueTouchDown({0, 0});
  frames();
  // The node goes while its touch is held. Its listener goes with it, so neither the release nor a
  // fresh press adds to the log.
  scene_->removeAllChildren();
  director.queueTouchUp({0, 0});
  director.queueTouchDown({0, 0});
  frames();
  EXPECT_EQ(log_, std::vector<std::string>{"a began 1024"});
}

}  // namespace
}  // namespace engine::testing
