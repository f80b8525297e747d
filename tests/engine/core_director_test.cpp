// The scene stack: run, replace, push, pop and fades, with what each does to
// the scenes' actions, timers, listeners and lifetimes.
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/input.h"
#include "engine/node.h"
#include "tests/engine/core_fixture.h"

namespace engine::testing {
namespace {

using DirectorTest = CoreTest;

// "op name" of every scene event and "enter name" of every enter event.
std::vector<std::string> sceneEvents() {
  // Events keep the order in which they were traced and other kinds are skipped, so a test can
  // compare the whole list at once.
  std::vector<std::string> seen;
  for (const auto& event : Trace::instance().events()) {
    if (event["ev"] == "scene") {
      std::string text = event["op"].get<std::string>() + " " + event["name"].get<std::string>();
      // A null fade adds nothing; otherwise std::to_string writes six decimals, so a fade of 0.5
      // ends the text with "0.500000".
      if (!event["fade"].is_null()) text += " " + std::to_string(event["fade"].get<double>());
      seen.push_back(text);
    } else if (event["ev"] == "enter") {
      seen.push_back("enter " + event["name"].get<std::string>());
    }
  }
  return seen;
}

// A node of `scene` with a touch listener that claims every touch.
struct Touchable {
  Node* node;
  int began = 0;
  int cancelled = 0;
  int ended = 0;
};

// The closures hold `t` by reference, so the Touchable must stay at its address for as long as the
// listener can be called.
void listen(Touchable& t) {
  TouchListener* listener = TouchListener::create();
  listener->swallow = true;
  listener->onBegan = [&t](const Touch&) {
    ++t.began;
    return true;
  };
  listener->onEnded = [&t](const Touch&) { ++t.ended; };
  listener->onCancelled = [&t](const Touch&) { ++t.cancelled; };
  Director::instance().events().addTouchListener(listener, t.node);
}

// Adds the node but no listener: the struct is returned by value, and listen() must be given the
// caller's own variable, whose address its closures keep.
Touchable touchable(Scene* scene) {
  Node* node = Node::create();
  scene->addChild(node);
  return Touchable{node};
}

// Both events wait in the director's queue, so a caller has to run a frame afterwards before it
// checks the counters.
void tap() {
  Director::instance().queueTouchDown({10, 10});
  Director::instance().queueTouchUp({10, 10});
}

TEST_F(DirectorTest, FirstSceneRunsAtOnceAndIsTraced) {
  // No frame has run yet: the fixture's runWithScene() alone put the scene in place, which is why
  // the trace time below is 0.
  EXPECT_EQ(Director::instance().runningScene(), scene_);
  EXPECT_EQ(sceneEvents(), (std::vector<std::string>{"run Main", "enter Main"}));
  EXPECT_EQ(Trace::instance().events()[0]["t"], 0.0);
}

// A node that counts its per-frame updates.
class Ticker : public Node {
 public:
  static Ticker* create() {
    // The autorelease leaves the caller no reference to give back; the parent it is added to keeps
    // the ticker alive.
    auto* ticker = new Ticker();
    ticker->autorelease();
    return ticker;
  }
  void update(float /*dt*/) override { ++ticks; }
  int ticks = 0;
};

TEST_F(DirectorTest, PushFreezesTheCoveredSceneAndPopResumesItUnchanged) {
  Director& director = Director::instance();
  Ticker* node = Ticker::create();
  scene_->addChild(node);
  node->scheduleUpdate();
  node->runAction(act::moveBy(1, {60, 0}));
  // Stays -1 until the timer fires, so it tells "not yet" apart from every real frame number.
  int firedAt = -1;
  node->scheduleOnce([&](float) { firedAt = frameNumber(); }, 0.5, "k");
  Touchable below{node};
  listen(below);
  frames(15);
  // The press is queued before the push is asked for, and the old scene still hears it: it begins
  // there and is then cancelled when the popup covers the scene.
  director.queueTouchDown({10, 10});
  director.pushScene(Scene::create("Popup"));
  frames();
  EXPECT_EQ(below.began, 1);
  EXPECT_EQ(below.cancelled, 1);
  EXPECT_EQ(director.runningScene()->className(), "Popup");
  // The release of the cancelled touch must reach nobody below, which the check of `ended` further
  // down confirms.
  director.queueTouchUp({10, 10});
  // The move covers 60 points in 60 frames, one a frame. The frame that serves the push still
  // advances the covered scene, so 15 + 1 gives 16.
  EXPECT_NEAR(node->x(), 16, 1e-3);

  EXPECT_EQ(node->ticks, 16);
  frames(60);
  // The covered node's listener is still registered here, so `began` staying at 1 shows that the
  // scene's place in the stack decides who hears a touch.
  tap();
  frames();
  EXPECT_NEAR(node->x(), 16, 1e-3);
  EXPECT_EQ(node->ticks, 16);
  EXPECT_EQ(firedAt, -1);
  EXPECT_EQ(below.began, 1);
  EXPECT_EQ(below.ended, 0);

  director.popScene();
  frames();  // frame 78: the pop takes effect at its end
  EXPECT_EQ(director.runningScene(), scene_);
  frames();
  // The scene was covered for frames 17 to 78, and none of that time is caught up: one frame after
  // the pop brings one point and one tick.
  EXPECT_NEAR(node->x(), 17, 1e-3);
  EXPECT_EQ(node->ticks, 17);
  frames(20);
  // 14 frames were left on the timer when it froze at frame 16; it thawed at frame 78.
  EXPECT_EQ(firedAt, 92);
  // The listener was not lost while covered: the same one hears this touch without being added
  // again.
  tap();
  frames();
  EXPECT_EQ(below.began, 2);
  EXPECT_EQ(sceneEvents(), (std::vector<std::string>{"run Main", "enter Main", "push Popup",
                                                     "enter Popup", "pop Popup", "enter Main"}));
}

TEST_F(DirectorTest, ReplaceKeepsTheScenesBeneathAndFreesTheOldTop) {
  Director& director = Director::instance();
  bool popupFreed = false;
  // The scene's destructor writes through this pointer, so the flag has to outlive the scene.
  director.pushScene(ProbeScene::create("Popup", &popupFreed));
  frames();
  director.replaceScene(Scene::create("Other"));
  frames();
  EXPECT_TRUE(popupFreed);
  ASSERT_EQ(director.stack().size(), 2U);
  EXPECT_EQ(director.stack()[0], scene_);
  EXPECT_EQ(director.stack()[1]->className(), "Other");
  // Popping the replacement uncovers the first scene, so the replace took the popup's slot and did
  // not empty the stack.
  director.popScene();
  frames();
  EXPECT_EQ(director.runningScene(), scene_);
}

TEST_F(DirectorTest, ALeavingSceneRunsNoClosureAndIsFreed) {
  Director& director = Director::instance();
  bool freed = false;
  ProbeScene* old = ProbeScene::create("Old", &freed);
  // Main leaves the stack here, so the rest of the test works on `old` and must not touch scene_.
  director.replaceScene(old);
  frames();
  int ran = 0;
  Node* node = Node::create();
  old->addChild(node);
  // The closures are due after 12, 12 and 6 frames. The scene leaves in its fourth frame, before
  // the earliest of them.
  node->runAction(act::sequence(act::delay(0.2), act::callFunc([&] { ++ran; })));
  old->scheduleOnce([&](float) { ++ran; }, 0.2, "late");
  node->schedule([&](float) { ++ran; }, 0.1, "tick");
  frames(3);
  director.replaceScene(Scene::create("New"));
  // Long enough for all three to have come due many times over if anything had kept them running.
  frames(60);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(freed);
}

TEST_F(DirectorTest, RequestsFromAnInputEventApplyBeforeTheNextEvent) {
  Director& director = Director::instance();
  Touchable main = touchable(scene_);
  listen(main);
  TouchListener* pusher = TouchListener::create();
  Node* front = Node::create();
  // At z 5 this node is in front of the one in `main`, so the pusher hears the touch first and
  // asks for the push before `main` is reached.
  scene_->addChild(front, 5);
  director.events().addTouchListener(pusher, front);
  Scene* popup = nullptr;
  director.queueTouchDown({10, 10});
  director.queueTouchUp({10, 10});
  // The press, the release and the key are all delivered in one frame, which lets the test see
  // what changes between one event and the next.
  director.queueKey(kKeyBack);
  int key = -1;
  KeyListener* keys = KeyListener::create();
  keys->onReleased = [&](int code) {
    key = code;
    // Records which scene is running at the moment of the key event, not at the end of the frame.
    popup = director.runningScene();
  };
  // The listener's node is in the popup only once the push has happened.
  Scene* next = Scene::create("Next");
  Node* holder = Node::create();
  next->addChild(holder);
  director.events().addKeyListener(keys, holder);
  pusher->onBegan = [&](const Touch&) {
    director.pushScene(next);
    // Not claiming lets the same press go on to `main`, which still hears it because the push
    // waits until this event is finished.
    return false;
  };
  frames();
  EXPECT_EQ(key, kKeyBack);
  EXPECT_EQ(popup, next);
  // The touch went down in the old scene and was cancelled by the push.
  EXPECT_EQ(main.began, 1);
  EXPECT_EQ(main.cancelled, 1);
  EXPECT_EQ(main.ended, 0);
}

TEST_F(DirectorTest, FadeFreezesTheOutgoingSceneAndDeliversNoInput) {
  Director& director = Director::instance();
  Node* outgoing = Node::create();
  scene_->addChild(outgoing);
  outgoing->runAction(act::moveBy(1, {60, 0}));
  Touchable old{outgoing};
  listen(old);
  frames(10);
  director.queueTouchDown({10, 10});
  frames();
  EXPECT_EQ(old.began, 1);

  Scene* next = Scene::create("Next");
  Node* incoming = Node::create();
  next->addChild(incoming);
  // The action is started before its scene runs and makes no progress until then, so its position
  // later counts the frames of the fade.
  incoming->runAction(act::moveBy(1, {60, 0}));
  Touchable fresh{incoming};
  listen(fresh);
  int keys = 0;
  KeyListener* keyListener = KeyListener::create();
  keyListener->onReleased = [&](int) { ++keys; };
  director.events().addKeyListener(keyListener, incoming);

  // Half a second is 30 frames, so a fade that starts at the end of frame 12 is over in frame 42.
  director.replaceScene(next, 0.5);
  frames();  // frame 12: the fade starts at its end
  EXPECT_TRUE(director.isFading());
  EXPECT_EQ(old.cancelled, 1);
  // The incoming scene counts as running from the start of the fade, not from its end.
  EXPECT_EQ(director.runningScene(), next);
  EXPECT_NEAR(outgoing->x(), 12, 1e-3);
  director.queueTouchUp({10, 10});
  // A scene change asked for during a fade is kept until the fade is over; `next` is still the
  // running scene ten frames later.
  director.pushScene(Scene::create("Later"));
  frames(5);
  tap();
  director.queueKey(kKeyBack);
  frames(5);
  // The two scenes differ during the fade: after 10 more frames the outgoing node still stands at
  // 12, while the incoming one has moved 10 points.
  EXPECT_NEAR(outgoing->x(), 12, 1e-3);
  EXPECT_NEAR(incoming->x(), 10, 1e-3);
  EXPECT_EQ(fresh.began, 0);
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(old.ended, 0);
  EXPECT_EQ(director.runningScene(), next);

  frames(19);  // frame 41: still fading, 29 frames in
  EXPECT_TRUE(director.isFading());
  frames();  // frame 42 ends the fade as it begins, then the waiting push applies
  EXPECT_FALSE(director.isFading());
  EXPECT_EQ(director.runningScene()->className(), "Later");
  EXPECT_EQ(sceneEvents(),
            (std::vector<std::string>{"run Main", "enter Main", "replace Next 0.500000",
                                      "enter Next", "push Later", "enter Later"}));
}

TEST_F(DirectorTest, NullSceneLeavesTheRunningSceneAlone) {
  Director& director = Director::instance();
  // A null scene is ignored in all three forms, and the faded one must not start a fade either.
  director.replaceScene(nullptr);
  director.replaceScene(nullptr, 0.5);
  director.pushScene(nullptr);
  frames();
  EXPECT_EQ(director.runningScene(), scene_);
  EXPECT_EQ(director.stack().size(), 1U);
  EXPECT_FALSE(director.isFading());
}

TEST_F(DirectorTest, StoppedFrameLoopStopsTime) {
  Director& director = Director::instance();
  Node* node = Node::create();
  scene_->addChild(node);
  node->runAction(act::moveBy(1, {60, 0}));
  frames(10);
  director.stopAnimation();
  // The calls to frame() go on, but while the loop is stopped they advance neither the clock nor
  // the actions.
  frames(10);
  EXPECT_NEAR(director.time(), 10 * kFrame, 1e-9);
  EXPECT_NEAR(node->x(), 10, 1e-3);
  director.startAnimation();
  frames(10);
  // The ten stopped frames are not made up: 10 moved before and 10 after give 20.
  EXPECT_NEAR(node->x(), 20, 1e-3);
}

TEST_F(DirectorTest, ClockIsTheSumOfItsFramesWithoutDrift) {
  Director& director = Director::instance();
  Node* node = Node::create();
  scene_->addChild(node);
  std::vector<double> stamps;
  // The clock is already advanced when a timer runs, so the first stamp, in frame 450, reads 7.5
  // and not one frame less.
  node->schedule([&](float) { stamps.push_back(director.time()); }, 7.5, "stamp");
  // A plain running sum of 1/60 reads 59.999999999997875 after 60 s and is
  // hundreds of rounding steps off by ten minutes.
  for (int second = 1; second <= 600; ++second) {
    frames(60);
    // An assertion that ends the test, so a drifting clock reports its first bad second and not
    // hundreds of them.
    ASSERT_DOUBLE_EQ(director.time(), second) << "after " << second << " s";
  }
  // 600 s divided by 7.5 s gives 80 calls, the last one in the final frame.
  ASSERT_EQ(stamps.size(), 80U);
  // Compared exactly, without tolerance: a multiple of the interval must come out as that very
  // number.
  EXPECT_EQ(stamps[0], 7.5);
  EXPECT_EQ(stamps[7], 60.0);
}

TEST_F(DirectorTest, ResetFreesEverything) {
  Director& director = Director::instance();
  bool freed = false;
  director.pushScene(ProbeScene::create("Popup", &freed));
  frames();
  Node* node = Node::create();
  director.runningScene()->addChild(node);
  // This action never finishes by itself, so it is still active when the reset comes.
  node->runAction(act::repeatForever(act::rotateBy(1, 90)));
  director.reset();
  // No frame runs in between: reset() frees the scenes before it returns.
  EXPECT_TRUE(freed);
  EXPECT_EQ(director.runningScene(), nullptr);
  EXPECT_EQ(director.time(), 0);
}

}  // namespace
}  // namespace engine::testing
