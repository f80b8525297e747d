// Timers and per-frame updates on the virtual clock.
#include <string>
#include <vector>

#include "engine/node.h"
#include "tests/engine/core_fixture.h"

namespace engine::testing {
namespace {

using SchedulerTest = CoreTest;

// Frames here last 1/60 s, so a 0.5 s delay comes due on frame 30. The remaining 30 frames show
// that it does not fire twice, and its key is free again once it has fired.
TEST_F(SchedulerTest, OneShotFiresOnTheFirstFrameAtOrPastItsDelay) {
  Node* node = Node::create();
  scene_->addChild(node);
  std::vector<int> fired;
  node->scheduleOnce([&](float) { fired.push_back(frameNumber()); }, 0.5, "once");
  EXPECT_TRUE(node->isScheduled("once"));
  frames(60);
  EXPECT_EQ(fired, std::vector<int>{30});
  EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, SchedulingAPendingOneShotAgainReTimesIt) {
  Node* node = Node::create();
  scene_->addChild(node);
  std::vector<std::string> fired;
  node->scheduleOnce([&](float) { fired.push_back("first"); }, 1.0, "k");
  frames(30);
  // Reusing a pending key replaces both the callback and the time left. The first timer had 30
  // frames to go and would have fired on frame 60; the new one counts its full second from frame
  // 30 and fires on frame 90.
  node->scheduleOnce([&](float) { fired.push_back("second@" + std::to_string(frameNumber())); },
                     1.0, "k");
  frames(120);
  EXPECT_EQ(fired, std::vector<std::string>{"second@90"});
}

TEST_F(SchedulerTest, RepeatingFiresOncePerIntervalAndCatchesUpInALongFrame) {
  Node* node = Node::create();
  scene_->addChild(node);
  std::vector<int> fired;
  node->schedule([&](float) { fired.push_back(frameNumber()); }, 0.25, "tick");
  frames(31);
  EXPECT_EQ(fired, (std::vector<int>{15, 30}));
  fired.clear();
  // The timer stands at 31/60 s here with its next firing due at 45/60. One frame of a second
  // carries it to 91/60, past the due times 45, 60, 75 and 90, hence four calls in a single frame.
  Director::instance().frame(1.0);
  EXPECT_EQ(fired.size(), 4U);
  node->unschedule("tick");
  frames(60);
  EXPECT_EQ(fired.size(), 4U);
}

TEST_F(SchedulerTest, DueTimersFireByDueTimeThenBySchedulingOrder) {
  Node* a = Node::create();
  Node* b = Node::create();
  scene_->addChild(a);
  scene_->addChild(b);
  std::vector<std::string> order;
  // `what` is copied into the returned lambda because the parameter is gone by the time the timer
  // fires.
  auto note = [&](std::string what) { return [&order, what](float) { order.push_back(what); }; };
  a->scheduleOnce(note("a0.5"), 0.5, "x");
  b->scheduleOnce(note("b0.3"), 0.3, "x");
  b->scheduleOnce(note("b0.5"), 0.5, "y");
  a->schedule(note("tick"), 0.3, "tick");
  // Everything falls due inside this one frame. At 0.3 s `b0.3` goes before `tick` because it was
  // scheduled first, at 0.5 s `a0.5` goes before `b0.5`, and the repeats follow at 0.6 and 0.9.
  // Key "x" is pending on both nodes at once, so keys are per node.
  Director::instance().frame(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"b0.3", "tick", "a0.5", "b0.5", "tick", "tick"}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleOrRescheduleThemselves) {
  Node* node = Node::create();
  scene_->addChild(node);
  int repeats = 0;
  int chain = 0;
  node->schedule(
      [&](float) {
        if (++repeats == 2) node->unschedule("rep");
      },
      0.1, "rep");
  // The lambda refers to `again` by reference to schedule itself, so the variable has to outlive
  // the last pending call.
  std::function<void(float)> again = [&](float) {
    if (++chain < 3) node->scheduleOnce(again, 0, "chain");
  };
  node->scheduleOnce(again, 0, "chain");
  frames(60);
  EXPECT_EQ(repeats, 2);
  // A zero delay from inside a timer waits for the next frame instead of spinning.
  EXPECT_EQ(chain, 3);
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameWhileTheNodeRuns) {
  class Counter : public Node {
   public:
    static Counter* create() {
      auto* counter = new Counter();
      counter->autorelease();
      return counter;
    }
    void update(float dt) override {
      ++calls;
      last = dt;
    }
    int calls = 0;
    float last = 0;
  };
  Counter* counter = Counter::create();
  scene_->addChild(counter);
  counter->scheduleUpdate();
  frames(3);
  EXPECT_EQ(counter->calls, 3);
  EXPECT_FLOAT_EQ(counter->last, static_cast<float>(kFrame));
  counter->pause();
  frames(3);
  EXPECT_EQ(counter->calls, 3);
  // Resuming before unscheduling matters: a node still paused would hold the count at 3 whether or
  // not unscheduleUpdate() worked.
  counter->resume();
  counter->unscheduleUpdate();
  frames(3);
  EXPECT_EQ(counter->calls, 3);
}

TEST_F(SchedulerTest, PausedTimerKeepsWhatWasLeft) {
  Node* node = Node::create();
  scene_->addChild(node);
  int firedAt = -1;
  node->scheduleOnce([&](float) { firedAt = frameNumber(); }, 0.5, "k");
  frames(20);
  node->pause();
  frames(100);
  node->resume();
  frames(20);
  // 20 of the 30 frames pass before the pause, the 100 paused frames do not count, and the last 10
  // follow: 20 + 100 + 10 = 130.
  EXPECT_EQ(firedAt, 130);
}

}  // namespace
}  // namespace engine::testing
