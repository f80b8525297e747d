// Actions on the virtual clock: when they end, how chains keep time, and what
// each kind does to its node.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "tests/engine/core_fixture.h"

namespace engine::testing {
namespace {

using ActionTest = CoreTest;

// The first frame whose clock is at or past `when`.
int firstFrameAtOrPast(double when) {
  // The slack of 1e-6 s, divided by kFrame to turn it into frames, absorbs rounding: a time meant
  // for frame 6 that comes out as 6.0000001 must not become 7.
  return static_cast<int>(std::ceil(when / kFrame - 1e-6 / kFrame));
}

// An action started between frames starts taking effect with the next one.
int endFrame(int startFrame, double duration) {
  // From frame 3, 0.1 s ends at 0.15 s, which is frame 9. The lower bound serves a duration of 0,
  // where rounding alone would give the start frame itself.
  return std::max(startFrame + 1, firstFrameAtOrPast(startFrame * kFrame + duration));
}

TEST_F(ActionTest, EndsOnTheFirstFrameAtOrPastItsDuration) {
  struct Case {
    double duration;
    int startFrame;
  };
  for (Case c :
       {Case{0, 0}, Case{kFrame, 0}, Case{0.1, 3}, Case{0.5, 7}, Case{1.0 / 7, 2}, Case{1.7, 11}}) {
    SCOPED_TRACE(::testing::Message() << "duration " << c.duration << " from " << c.startFrame);
    // Expected frames are reckoned from frame 0, so each case needs the clock back at its start,
    // and a fresh scene with it.
    Director::instance().reset();
    scene_ = Scene::create("Main");
    Director::instance().runWithScene(scene_);
    Node* node = Node::create();
    scene_->addChild(node);
    frames(c.startFrame);
    int ended = -1;
    node->runAction(act::sequence(act::moveTo(c.duration, {100, 0}),
                                  act::callFunc([&] { ended = frameNumber(); })));
    // The bound ends the loop if the callback never comes; ended is then still -1 and the
    // comparison below fails.
    while (ended < 0 && frameNumber() < 1000) {
      frames();
      if (ended < 0) {
        EXPECT_LT(node->x(), 100);
      }
    }
    EXPECT_EQ(ended, endFrame(c.startFrame, c.duration));
    EXPECT_EQ(node->x(), 100);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
  }
}

// The callback is due at 0.25 s, in frame 15. A chain started inside that frame counts from the
// frame's own clock, so its 0.5 s are over in frame 45; counting from the next step would give 46.
TEST_F(ActionTest, StartedInsideAFrameCountsFromThatFrame) {
  Node* node = Node::create();
  scene_->addChild(node);
  int ended = -1;
  node->scheduleOnce(
      [&](float) {
        node->runAction(
            act::sequence(act::delay(0.5), act::callFunc([&] { ended = frameNumber(); })));
      },
      0.25, "go");
  frames(60);
  EXPECT_EQ(ended, 15 + 30);
}

// The parts of a cycle add up to 0.1 s, or 6 frames, but are not exact in binary. Cycle k must
// fire in frame 6 (k + 1), the last in 60000, so an error that grew with each cycle would shift
// the later entries.
TEST_F(ActionTest, RepeatedSequenceDoesNotDriftOverTenThousandCycles) {
  Node* node = Node::create();
  scene_->addChild(node);
  std::vector<int> fired;
  node->runAction(
      act::repeat(act::sequence(act::moveBy(0.05, {1, 0}), act::delay(1.0 / 30 + 0.05 / 3),
                                act::callFunc([&] { fired.push_back(frameNumber()); })),
                  10000));
  const double cycle = 0.05 + 1.0 / 30 + 0.05 / 3;
  frames(firstFrameAtOrPast(cycle * 10000) + 5);
  // A hard stop, because the loop below indexes up to 9999.
  ASSERT_EQ(fired.size(), 10000U);
  for (size_t k : {size_t{0}, size_t{1}, size_t{999}, size_t{5000}, size_t{9999}}) {
    EXPECT_EQ(fired[k], firstFrameAtOrPast(cycle * static_cast<double>(k + 1))) << "cycle " << k;
  }
  EXPECT_FLOAT_EQ(node->x(), 10000);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, RepeatForeverAndTheLargestCountKeepGoingAndCountAsOne) {
  Node* node = Node::create();
  scene_->addChild(node);
  int forever = 0;
  int largest = 0;
  node->runAction(
      act::repeatForever(act::sequence(act::delay(0.1), act::callFunc([&] { ++forever; }))));
  // The largest 32-bit unsigned count, which the level strip also passes for its tag animation; it
  // must neither wrap nor end early. In the 10 s run below it gets through 40 rounds of 0.25 s.
  node->runAction(
      act::repeat(act::sequence(act::delay(0.25), act::callFunc([&] { ++largest; })), 4294967295U));
  EXPECT_EQ(node->numberOfRunningActions(), 2);
  frames(600);
  EXPECT_EQ(forever, 100);
  EXPECT_EQ(largest, 40);
  EXPECT_EQ(node->numberOfRunningActions(), 2);
  node->stopAllActions();
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, InstantStepsRunInChainOrderInTheFrameTheChainReachesThem) {
  Node* node = Node::create();
  scene_->addChild(node);
  std::vector<std::string> log;
  // Makes a step that logs its letter and the frame it ran in. The text is captured by value,
  // since the step runs after this call has returned.
  auto note = [&](std::string what) {
    return act::callFunc(
        [&log, what] { log.push_back(what + "@" + std::to_string(frameNumber())); });
  };
  node->setVisible(false);
  // The delay of 0 uses up no frame, so c runs with a and b in frame 1. The move ends at 0.1 s, in
  // frame 6, where show, d, e and f follow at once. The spawn lasts as long as its longest part,
  // 0.05 s, so g and the steps behind it wait until frame 9.
  node->runAction(act::sequence(note("a"), note("b"), act::delay(0), note("c"),
                                act::moveBy(0.1, {10, 0}), act::show(), note("d"),
                                act::spawn(note("e"), act::delay(0.05), note("f")), note("g"),
                                act::place({1, 2}), act::hide()));
  frames();
  EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "c@1"}));
  EXPECT_FALSE(node->isVisible());
  frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "c@1", "d@6", "e@6", "f@6"}));
  EXPECT_TRUE(node->isVisible());
  frames(3);
  EXPECT_EQ(log.back(), "g@9");
  EXPECT_EQ(node->position(), Vec2(1, 2));
  EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, InstantActionRunDirectlyTakesEffectInTheNextFrame) {
  Node* node = Node::create();
  scene_->addChild(node);
  // The call only enlists the action; the node stays at (0, 0) until the next frame steps it.
  node->runAction(act::place({5, 6}));
  EXPECT_EQ(node->position(), Vec2(0, 0));
  frames();
  EXPECT_EQ(node->position(), Vec2(5, 6));
}

// Opacity 100 and scale 3 are set after the chain was made and run, yet the fade and the growth
// must start from them, because each reads the node on its own turn. The fade begins after 30
// frames and is at 50 by frame 45; the growth doubles 3 to 6.
TEST_F(ActionTest, CapturesTheNodeWhenItStartsNotWhenItIsMade) {
  Node* node = Node::create();
  scene_->addChild(node);
  FiniteAction* fade = act::fadeTo(0.5, 0);
  FiniteAction* grow = act::scaleBy(0.5, 2);
  node->setPosition(10, 0);
  node->runAction(act::sequence(act::moveTo(0.5, {20, 0}), fade, grow));
  node->setOpacity(100);
  node->setScale(3);
  frames(30);
  EXPECT_EQ(node->x(), 20);
  frames(15);
  EXPECT_EQ(node->opacity(), 50);
  frames(15);
  EXPECT_EQ(node->opacity(), 0);
  frames(30);
  EXPECT_FLOAT_EQ(node->scale(), 6);
}

// Actions that share the position each add their own change instead of writing a place outright.
// At 0.25 s the first move has added 25 across and the shorter one 25 up, while each of the two
// jumps lasts 0.5 s.
TEST_F(ActionTest, RelativeMovesAndJumpsStack) {
  Node* node = Node::create();
  scene_->addChild(node);
  node->runAction(act::moveBy(1, {100, 0}));
  node->runAction(act::moveBy(0.5, {0, 50}));
  node->runAction(act::jumpBy(1, {0, 0}, 20, 2));
  frames(15);
  // A quarter through: half of the first jump, at its top.
  EXPECT_NEAR(node->x(), 25, 1e-3);
  EXPECT_NEAR(node->y(), 25 + 20, 1e-3);
  // A nudge from outside must survive too: the remaining steps add to it, so x ends at 110 instead
  // of 100.
  node->setPosition(node->x() + 10, node->y());
  frames(45);
  EXPECT_NEAR(node->x(), 110, 1e-3);
  EXPECT_NEAR(node->y(), 50, 1e-3);

  // The jump runs from (110, 50) to (0, 0). Halfway it is at x 55 and y 25 plus its height of 30,
  // and the move beside it adds 5; at the end that move's 10 stays on top of the target.
  node->runAction(act::jumpTo(0.5, {0, 0}, 30, 1));
  node->runAction(act::moveBy(0.5, {0, 10}));
  frames(15);
  EXPECT_NEAR(node->x(), 55, 1e-3);
  EXPECT_NEAR(node->y(), 25 + 30 + 5, 1e-3);
  frames(15);
  EXPECT_NEAR(node->x(), 0, 1e-3);
  EXPECT_NEAR(node->y(), 10, 1e-3);
}

TEST_F(ActionTest, MovesAndJumpsToAPointStackWithTheOthers) {
  struct Check {
    int frame;
    Vec2 at;
  };
  struct Case {
    const char* what;
    Vec2 from;
    std::function<void(Node*)> begin;
    // Started right after frame 30, when given.
    std::function<void(Node*)> later;
    std::vector<Check> checks;
  };
  const std::vector<Case> cases = {
      {"to a point beside a jump in place: an arc landing on the point",
       {100, 100},
       [](Node* n) {
         // A jump of height h adds 4 h t (1 - t): a quarter through that is 75 of the 100, halfway
         // all of it, and at the end 0, so the node lands on the point.
         n->runAction(act::spawn(act::moveTo(1, {300, 300}), act::jumpBy(1, {0, 0}, 100, 1)));
       },
       nullptr,
       {{15, {150, 150 + 75}}, {30, {200, 200 + 100}}, {60, {300, 300}}}},
      {"the same, run side by side",
       {100, 100},
       [](Node* n) {
         n->runAction(act::jumpBy(1, {0, 0}, 100, 1));
         n->runAction(act::moveTo(1, {300, 300}));
       },
       nullptr,
       {{30, {200, 200 + 100}}, {60, {300, 300}}}},
      {"to a point beside a move by an offset",
       {0, 0},
       [](Node* n) {
         n->runAction(act::moveTo(1, {100, 0}));
         n->runAction(act::moveBy(1, {0, 50}));
       },
       nullptr,
       {{30, {50, 25}}, {60, {100, 50}}}},
      {"a jump to a point, and one beside a move by",
       {0, 0},
       [](Node* n) {
         n->runAction(act::jumpTo(1, {100, 40}, 30, 1));
         n->runAction(act::moveBy(1, {0, 20}));
       },
       nullptr,
       {{30, {50, 20 + 30 + 10}}, {60, {100, 60}}}},
      {"to a point started after another action moved the node: its offset from then",
       {0, 0},
       [](Node* n) {
         n->runAction(act::moveBy(1, {100, 0}));
       },
       [](Node* n) {
         // The node is at (50, 0) by then, so the target becomes an offset of (0, 100). The older
         // move still adds its last 50 across, and the node ends at (100, 100).
         n->runAction(act::moveTo(0.5, {50, 100}));
       },
       {{30, {50, 0}}, {45, {75, 50}}, {60, {100, 100}}}},
      {"eased and sped up beside a jump",
       {0, 0},
       [](Node* n) {
         // At 0.25 s the ease gives 0.25 squared, or 6.25 of 100; the doubled speed has covered
         // half of 60, and the first of two jumps is at its top. By 0.5 s the doubled move is done
         // and that jump has landed.
         n->runAction(act::easeIn(act::moveTo(1, {100, 0}), 2));
         n->runAction(act::speed(act::moveTo(1, {0, 60}), 2));
         n->runAction(act::jumpBy(1, {0, 0}, 40, 2));
       },
       nullptr,
       {{15, {6.25F, 30 + 40}}, {30, {25, 60}}, {60, {100, 60}}}},
      {"a chain of moves to points, repeated from a placement",
       {0, 0},
       [](Node* n) {
         // One round takes 30 frames. In frame 29 the second move is 14/15 done; in frame 30 it
         // ends and the next round's placement runs at once, so the check sees (10, 0) and not
         // (60, 40).
         n->runAction(act::repeat(act::sequence(act::place({10, 0}), act::moveTo(0.25, {60, 0}),
                                                act::moveTo(0.25, {60, 40})),
                                  2));
       },
       nullptr,
       {{15, {60, 0}}, {29, {60, 40 - 40.0F / 15}}, {30, {10, 0}}, {60, {60, 40}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* node = Node::create();
    scene_->addChild(node);
    node->setPosition(c.from);
    c.begin(node);
    int frame = 0;
    for (const Check& check : c.checks) {
      frames(check.frame - frame);
      frame = check.frame;
      EXPECT_NEAR(node->x(), check.at.x, 1e-3) << "frame " << frame;
      EXPECT_NEAR(node->y(), check.at.y, 1e-3) << "frame " << frame;
      // Started after the check of frame 30, so it cannot disturb that one; a case given nullptr
      // holds an empty function, which tests as false.
      if (frame == 30 && c.later) c.later(node);
    }
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    node->removeFromParent(true);
  }
}

TEST_F(ActionTest, OpacityAndColourTruncateTowardsZero) {
  Node* node = Node::create();
  scene_->addChild(node);
  node->setOpacity(254);
  // The exact value reaches only 254.98 in frame 59. Cutting off the fraction holds 254 until the
  // last frame, where rounding would show 255 from halfway.
  node->runAction(act::fadeTo(1, 255));
  for (int i = 0; i < 59; ++i) {
    frames();
    ASSERT_EQ(node->opacity(), 254) << "frame " << i + 1;
  }
  frames();
  EXPECT_EQ(node->opacity(), 255);

  node->runAction(act::fadeOut(1));
  node->setColor({0, 255, 100});
  node->runAction(act::tintTo(1, {255, 0, 101}));
  frames(30);
  // Halfway, the values running between 0 and 255 stand at 127.5 and are cut to 127; the blue, at
  // 100.5, becomes 100.
  EXPECT_EQ(node->opacity(), 127);
  EXPECT_EQ(node->color(), (Color3{127, 127, 100}));
  frames(30);
  EXPECT_EQ(node->opacity(), 0);
  EXPECT_EQ(node->color(), (Color3{255, 0, 101}));
}

TEST_F(ActionTest, ScaleRotateTurnAndBlink) {
  Node* node = Node::create();
  scene_->addChild(node);
  node->setRotation(350);
  node->runAction(act::rotateTo(1, 10));
  node->runAction(act::scaleTo(1, 2, 0.5F));
  node->runAction(act::turnY(1, 0, 90));
  node->runAction(act::blink(1, 2));
  frames(30);
  // Through 0, not back through 180; 360 and 0 are the same turn.
  EXPECT_NEAR(std::fmod(node->rotation(), 360.0F), 0, 1e-3);
  EXPECT_FLOAT_EQ(node->scaleX(), 1.5F);
  EXPECT_FLOAT_EQ(node->scaleY(), 0.75F);
  // The squeeze is the cosine of the turn: 45 degrees gives about 0.707 here, and 90 degrees gives
  // 0 at the end.
  EXPECT_NEAR(node->turnSqueeze(), std::cos(std::numbers::pi / 4), 1e-6);
  frames(30);
  EXPECT_NEAR(std::fmod(node->rotation(), 360.0F), 10, 1e-3);
  EXPECT_NEAR(node->turnSqueeze(), 0, 1e-6);
  EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, SpeedAndEasingWrapTheirAction) {
  Node* node = Node::create();
  scene_->addChild(node);
  // At double speed this move is complete after 30 frames and drops out, which leaves the eased
  // one as the single running action, at 0.5 squared, a quarter of its 100.
  node->runAction(act::speed(act::moveBy(1, {60, 0}), 2));
  node->runAction(act::easeIn(act::moveBy(1, {0, 100}), 2));
  frames(30);
  EXPECT_NEAR(node->x(), 60, 1e-3);
  EXPECT_NEAR(node->y(), 25, 1e-3);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
}

TEST_F(ActionTest, FrameAnimationStepsPicturesAndKeepsOrRestores) {
  Sprite* kept = Sprite::create("still.png");
  Sprite* restored = Sprite::create("still.png");
  scene_->addChild(kept);
  scene_->addChild(restored);
  // Each picture stays 6 frames. This sprite changes in frames 6 and 12 and keeps its third
  // picture. The other goes through two pictures twice, starts over in frame 12 and in frame 24
  // gets back the picture it had before, as the last argument asks.
  kept->runAction(act::animate("bulb%d.png", 1, 3, 0.1));
  restored->runAction(act::animate(std::vector<std::string>{"a.png", "b.png"}, 0.1, 2, true));
  frames();
  EXPECT_EQ(kept->file(), "bulb1.png");
  EXPECT_EQ(restored->file(), "a.png");
  frames(5);
  EXPECT_EQ(kept->file(), "bulb2.png");
  EXPECT_EQ(restored->file(), "b.png");
  frames(6);
  EXPECT_EQ(kept->file(), "bulb3.png");
  EXPECT_EQ(restored->file(), "a.png");
  frames(12);
  EXPECT_EQ(kept->file(), "bulb3.png");
  EXPECT_EQ(restored->file(), "still.png");
  EXPECT_EQ(restored->numberOfRunningActions(), 0);
}

// Both closures of the first node are due at 0.5 s, but it leaves after frame 10. The second node
// leaves in frame 6 from within its own chain, so the steps behind that one must not run on a node
// that may be gone.
TEST_F(ActionTest, NoClosureOfARemovedNodeEverRuns) {
  Node* removed = Node::create();
  Node* self = Node::create();
  scene_->addChild(removed);
  scene_->addChild(self);
  int ran = 0;
  removed->runAction(act::sequence(act::delay(0.5), act::callFunc([&] { ++ran; })));
  removed->scheduleOnce([&](float) { ++ran; }, 0.5, "late");
  // A chain that frees its own node in its middle stops there.
  self->runAction(act::sequence(act::delay(0.1), act::callFunc([&] { self->removeFromParent(); }),
                                act::callFunc([&] { ++ran; }), act::removeSelf()));
  frames(10);
  removed->removeFromParent();
  frames(60);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(scene_->children().empty());
}

TEST_F(ActionTest, ActionsWaitForTheirNodeToEnterAndStopWhenPaused) {
  // Held by a Ptr, because for the first 10 frames no parent keeps the node alive.
  Ptr<Node> node = Node::create();
  // This is one unit a frame. Frames outside the scene or paused do not count, so 10 frames and
  // then 20 more make up the 30.
  node->runAction(act::moveBy(0.5, {30, 0}));
  frames(10);
  EXPECT_EQ(node->x(), 0);
  scene_->addChild(node.get());
  frames(10);
  EXPECT_NEAR(node->x(), 10, 1e-4);
  node->pause();
  frames(10);
  EXPECT_NEAR(node->x(), 10, 1e-4);
  node->resume();
  frames(20);
  EXPECT_NEAR(node->x(), 30, 1e-4);
}

// Stopping in the middle leaves the node where the move had brought it, at 30 of 60, and the
// untagged move beside it runs on to its end.
TEST_F(ActionTest, StopByTagAndLookUp) {
  Node* node = Node::create();
  scene_->addChild(node);
  Action* move = act::moveBy(1, {60, 0});
  move->setTag(7);
  node->runAction(move);
  node->runAction(act::moveBy(1, {0, 60}));
  EXPECT_EQ(node->getActionByTag(7), move);
  frames(30);
  node->stopActionByTag(7);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  frames(30);
  EXPECT_NEAR(node->x(), 30, 1e-3);
  EXPECT_NEAR(node->y(), 60, 1e-3);
}

// Each curve against its written formula.
TEST(EaseTest, CurvesFollowTheirFormulas) {
  const double pi = std::numbers::pi;
  const double s = 1.70158;
  const double p = 0.3;
  // Four parabolas in a row. 7.5625 is 2.75 squared, so the first reaches 1 at t = 1 / 2.75; each
  // later one is centred on its own section and dips less, to 0.75, 0.9375 and 0.984375.
  auto bounceOut = [](double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
  };
  struct Curve {
    const char* name;
    std::function<double(double)> engine;
    std::function<double(double)> formula;
  };
  const std::vector<Curve> curves = {
      {"in", [](double t) { return ease::in(t, 3); }, [](double t) { return t * t * t; }},
      {"out", [](double t) { return ease::out(t, 2); }, [](double t) { return std::sqrt(t); }},
      {"inOut", [](double t) { return ease::inOut(t, 2); },
       [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
      {"sineIn", ease::sineIn, [&](double t) { return 1 - std::cos(t * pi / 2); }},
      {"sineOut", ease::sineOut, [&](double t) { return std::sin(t * pi / 2); }},
      {"sineInOut", ease::sineInOut, [&](double t) { return (1 - std::cos(pi * t)) / 2; }},
      {"exponentialIn", ease::exponentialIn,
       [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
      {"exponentialOut", ease::exponentialOut,
       [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
      {"exponentialInOut", ease::exponentialInOut,
       [](double t) {
         // The powers alone would miss either end by 2^-10 / 2, so 0 and 1 are returned as they
         // are.
         if (t == 0 || t == 1) return t;
         return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
       }},
      {"backIn", ease::backIn, [&](double t) { return t * t * ((s + 1) * t - s); }},
      {"backOut", ease::backOut,
       [&](double t) {
         double u = t - 1;
         return u * u * ((s + 1) * u + s) + 1;
       }},
      {"backInOut", ease::backInOut,
       [&](double t) {
         double k = s * 1.525;
         if (t < 0.5) return (2 * t) * (2 * t) * ((k + 1) * 2 * t - k) / 2;
         double u = 2 * t - 2;
         return u * u * ((k + 1) * u + k) / 2 + 1;
       }},
      {"elasticOut", [&](double t) { return ease::elasticOut(t, p); },
       [&](double t) {
         if (t == 0 || t == 1) return t;
         return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * pi / p) + 1;
       }},
      {"elasticIn", [&](double t) { return ease::elasticIn(t, p); },
       [&](double t) {
         if (t == 0 || t == 1) return t;
         return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * pi / p);
       }},
      {"elasticInOut", [&](double t) { return ease::elasticInOut(t, p); },
       [&](double t) {
         if (t == 0 || t == 1) return t;
         double u = 2 * t - 1;
         double wave = std::sin((u - p / 4) * 2 * pi / p);
         return u < 0 ? -0.5 * std::pow(2, 10 * u) * wave : 0.5 * std::pow(2, -10 * u) * wave + 1;
       }},
      {"bounceOut", ease::bounceOut, bounceOut},
      {"bounceIn", ease::bounceIn, [&](double t) { return 1 - bounceOut(1 - t); }},
      {"bounceInOut", ease::bounceInOut,
       [&](double t) {
         return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : bounceOut(2 * t - 1) / 2 + 0.5;
       }},
  };
  for (const Curve& curve : curves) {
    SCOPED_TRACE(curve.name);
    for (double t : {0.1, 0.25, 0.5, 0.7, 0.9}) {
      EXPECT_NEAR(curve.engine(t), curve.formula(t), 1e-12) << "t " << t;
    }
    EXPECT_NEAR(curve.engine(0), 0, 1e-12);
    EXPECT_NEAR(curve.engine(1), 1, 1e-12);
  }
  // Points read off the curves' graphs, so a shared mistake would still show.
  EXPECT_NEAR(ease::bounceOut(0.5), 0.765625, 1e-9);
  // This is 0.25 * (2.70158 * 0.5 - 1.70158), negative because the curve first draws back below
  // its start.
  EXPECT_NEAR(ease::backIn(0.5), -0.0876975, 1e-7);
  EXPECT_EQ(ease::exponentialIn(0), 0);
  EXPECT_EQ(ease::exponentialOut(1), 1);
  EXPECT_EQ(ease::elasticOut(1, 0.3), 1);
  EXPECT_EQ(ease::elasticIn(0, 0.3), 0);
}

TEST_F(ActionTest, EveryEasedActionEndsExactlyOnItsTarget) {
  using Wrap = std::function<FiniteAction*(FiniteAction*)>;
  const std::vector<Wrap> wraps = {[](FiniteAction* a) { return act::easeIn(a, 2); },
                                   [](FiniteAction* a) { return act::easeOut(a, 2); },
                                   [](FiniteAction* a) { return act::easeInOut(a, 2); },
                                   act::easeSineIn,
                                   act::easeSineOut,
                                   act::easeSineInOut,
                                   act::easeExponentialIn,
                                   act::easeExponentialOut,
                                   act::easeExponentialInOut,
                                   act::easeBackIn,
                                   act::easeBackOut,
                                   act::easeBackInOut,
                                   [](FiniteAction* a) { return act::easeElasticIn(a); },
                                   [](FiniteAction* a) { return act::easeElasticOut(a); },
                                   [](FiniteAction* a) { return act::easeElasticInOut(a); },
                                   act::easeBounceIn,
                                   act::easeBounceOut,
                                   act::easeBounceInOut};
  std::vector<Node*> nodes;
  for (const Wrap& wrap : wraps) {
    Node* node = Node::create();
    scene_->addChild(node);
    node->runAction(wrap(act::moveTo(0.5, {100, 200})));
    nodes.push_back(node);
  }
  frames(30);
  for (size_t i = 0; i < nodes.size(); ++i) {
    // Exact equality, as a curve that overshoots or ends on a rounded value must still put the
    // node on the very target in frame 30. The nodes are in the order of wraps, so the index tells
    // which easing failed.
    EXPECT_EQ(nodes[i]->position(), Vec2(100, 200)) << "easing " << i;
    EXPECT_EQ(nodes[i]->numberOfRunningActions(), 0);
  }
}

}  // namespace
}  // namespace engine::testing
