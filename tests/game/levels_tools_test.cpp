// The level tools on the test level: pick-up, drop, missed drop, rubs and the
// rubbing bar.
#include <string>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "levels/afternoon/arm_treatment.h"
#include "levels/afternoon/leg_treatment.h"
#include "levels/level_scene.h"
#include "levels/level_tools.h"
#include "shell/gen.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

// The rates the tools' figures are given for: the bar +0.8 with overlays by 2,
// the bar +0.51 with the rubbing amount +0.005.
constexpr levels::RubRate kOverlayRub{.bar = 0.8, .overlay = 2};
// After 181 counted moves the amount is 0.905 and the bar's sum 92.31, so here the bar is still
// short of full when the rub completes.
constexpr levels::RubRate kAmountRub{.bar = 0.51, .amount = 0.005F};

// Carries the test level's tool through whole touches, from pick-up over drop to two rubs, and
// checks positions, opacities, bar fill and sounds on the way. The steps build on each other: the
// tap arms the tool, the drop arms the first rub with the tool, and that rub arms the second, done
// on TL_Dirt2.png itself. toStep2 and toStep3 play this path, so they need a freshly opened level
// with its tap node armed, as SetUp leaves it. TL_Tool.png has opacity 254 when armed for the drop
// and 252 when armed for the first rub. Event counts run from the opening unless a test clears the
// trace.
class LevelToolsTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    open("TestLevel");
    wait(0.6);
  }

  static engine::Node* tool() { return nodeWithFile("TL_Tool.png"); }
  // The picture that follows the finger while the tray picture is hidden; at rest it is parked at
  // 100000, 100000.
  static engine::Node* hand() { return nodeWithFile("TL_ToolHand.png"); }
  static engine::Node* dirt1() { return nodeWithFile("TL_Dirt1.png"); }
  static engine::Node* dirt2() { return nodeWithFile("TL_Dirt2.png"); }
  static engine::Node* barBack() { return nodeWithFile("KVT_010622_CMNPBBck.png"); }
  static float barFill() {
    return dynamic_cast<engine::ProgressTimer*>(nodeWithFile("KVT_010622_CMNPBMid.png"))
        ->percentage();
  }
  static size_t rubSoundsStarted() { return audio("play", "TL_Rub.mp3").size(); }

  // Step 1 done: the tool dropped on the target; step 2 armed.
  void toStep2() {
    // The tool is armed 0.5 s after this tap, so the wait of 0.6 s has to come before the touch.
    tapOn("TL_Tap.png");
    wait(0.6);
    down(centreOf(tool()));
    // This point meets the target, so the drop happens on the move and not on the release.
    move({200, 300});
    up();
    wait(1.1);
  }
  // `n` moves inside the rub target, a few points apart so that each moves.
  void rubMoves(Vec2 at, int n) {
    for (int i = 0; i < n; ++i) move({at.x + static_cast<float>(i % 2) * 4, at.y});
  }
  void toStep3() {
    toStep2();
    down(centreOf(tool()));
    // 123 moves at 2 each take the overlay from 255 to 9, the first value at or below the limit of
    // 10.
    rubMoves(dirt1()->position(), 123);
    up();
    wait(1.1);
  }
};

TEST_F(LevelToolsTest, PickUpReleasedWithoutMoveGlidesHomeAndReArms) {
  tapOn("TL_Tap.png");
  wait(0.6);
  const Vec2 home = tool()->position();
  ASSERT_EQ(tool()->opacity(), 254);
  // Off the tool's position on purpose: the hand picture has to appear under the finger and not at
  // the tool's place.
  down(home + Vec2{10, 5});
  EXPECT_FALSE(tool()->isVisible());
  EXPECT_EQ(hand()->position(), home + (Vec2{10, 5}));
  up();
  // 15 frames are 0.25 s, half of the 0.5 s glide, so the hand is still under way and the tray
  // picture hidden.
  session().frames(15);
  EXPECT_NE(hand()->position(), home);
  EXPECT_FALSE(tool()->isVisible());
  session().frames(15);  // 0.5 s: home, the tray picture back
  EXPECT_EQ(hand()->position(), (Vec2{100000, 100000}));
  EXPECT_TRUE(tool()->isVisible());
  // Home but not yet armed: for this one frame the tool refuses a touch, and the hint is missing
  // too.
  EXPECT_EQ(tool()->opacity(), 253);
  EXPECT_FALSE(hasHint(layer()));
  session().frames(1);  // 0.51 s: armed again
  EXPECT_EQ(tool()->opacity(), 254);
  EXPECT_TRUE(hasHint(layer()));
}

TEST_F(LevelToolsTest, DropHappensOnTheFirstMoveThatMeetsTheTarget) {
  tapOn("TL_Tap.png");
  wait(0.6);
  down(centreOf(tool()));
  move({420, 300});  // short of the target box
  EXPECT_EQ(hand()->position(), (Vec2{420, 300}));
  move({200, 300});
  // Back outside the target. A tool still held would follow to this point.
  move({420, 600});  // the drop has happened: the tool no longer follows
  EXPECT_NE(hand()->position(), (Vec2{420, 600}));
  up();
  wait(0.55);
  EXPECT_TRUE(tool()->isVisible());
  // 1.05 s after the drop in all, by which time the next step has been armed.
  wait(0.5);
  EXPECT_EQ(tool()->opacity(), 252);  // step 2 armed, not step 1 again
}

TEST_F(LevelToolsTest, RubCompletesOnTheCountedMoveThatReachesTheThreshold) {
  toStep2();
  down(centreOf(tool()));
  const Vec2 spot = dirt1()->position();
  move({spot.x + 400, spot.y - 300});  // off the target: counts nothing
  EXPECT_EQ(rubSoundsStarted(), 0U);
  // The 61 moves here and the 61 further down make 122: the overlay is at 255 - 244 = 11, one move
  // short of 10, and the bar at 122 x 0.8 = 97.6.
  rubMoves(spot, 61);
  move({spot.x + 400, spot.y - 300});  // off again: the sound keeps playing
  EXPECT_TRUE(audio("stop").empty());
  rubMoves(spot, 61);
  EXPECT_EQ(dirt1()->opacity(), 11);
  EXPECT_NEAR(barFill(), 97.6, 1e-3);
  ASSERT_EQ(rubSoundsStarted(), 1U);
  // A copy of the event, so its id is still at hand after the trace is cleared and can be matched
  // with the stop.
  const auto sound = audio("play", "TL_Rub.mp3")[0];
  EXPECT_TRUE(sound["loop"].get<bool>());
  EXPECT_TRUE(audio("stop").empty());

  clearTrace();
  // The 123rd counted move takes the overlay to 9, past the limit; completion then sets it to 0
  // and the bar from 98.4 to 100.
  rubMoves(spot, 1);
  EXPECT_EQ(dirt1()->opacity(), 0);
  EXPECT_FLOAT_EQ(barFill(), 100);
  ASSERT_EQ(audio("stop").size(), 1U);
  EXPECT_EQ(audio("stop")[0]["id"], sound["id"]);
  const auto particles = events("particle");
  ASSERT_FALSE(particles.empty());
  EXPECT_FLOAT_EQ(particles[0]["x"].get<float>(), spot.x);
  EXPECT_FLOAT_EQ(particles[0]["y"].get<float>(), spot.y);
  // The rub is done: further moves of the same touch change nothing.
  rubMoves(spot, 5);
  EXPECT_EQ(audio("play", "TL_Rub.mp3").size(), 0U);
}

TEST_F(LevelToolsTest, ReleaseMidRubKeepsOverlayFillAndAmount) {
  toStep3();
  const Vec2 spot = dirt2()->position();
  const size_t soundsBefore = rubSoundsStarted();
  down(spot);
  // This rub takes 1 off the overlay per move and adds 0.51 to the bar: 255 - 100 = 155, and 51 in
  // the bar.
  rubMoves(spot, 100);
  up();
  EXPECT_EQ(dirt2()->opacity(), 155);
  EXPECT_NEAR(barFill(), 51, 1e-3);
  EXPECT_EQ(audio("stop").size(), 2U);  // the first rub's and this one's
  wait(0.12);
  EXPECT_TRUE(hasHint(layer()));

  down(spot);
  // The second touch goes on from the kept values: 180 moves in all leave the overlay at 75 and
  // the rub unfinished.
  rubMoves(spot, 80);
  // Each of the two touches starts the loop anew, as each release stops it.
  EXPECT_EQ(rubSoundsStarted(), soundsBefore + 2);
  EXPECT_EQ(dirt2()->opacity(), 75);
  clearTrace();
  rubMoves(spot, 1);  // the 181st counted move of the rub
  EXPECT_EQ(dirt2()->opacity(), 0);
  EXPECT_FLOAT_EQ(barFill(), 100);
  up();
}

TEST_F(LevelToolsTest, TwoRubStepsInARowTakeTheBarUpResetItAndBringItDown) {
  // The bar's resting height, read before a rub is armed; its place in use is 800 below.
  const float parked = barBack()->y();
  toStep2();
  wait(0.6);
  EXPECT_FLOAT_EQ(barBack()->y(), parked - 800);
  // A release and a re-arm leave the bar where it is.
  down(centreOf(tool()));
  rubMoves(dirt1()->position(), 10);
  up();
  wait(1.2);
  EXPECT_FLOAT_EQ(barBack()->y(), parked - 800);
  // Ten moves at 0.8 each; the fill outlives the release and the new arming.
  EXPECT_NEAR(barFill(), 8, 1e-3);

  down(centreOf(tool()));
  // With the ten moves before, these make the 123 that complete the rub.
  rubMoves(dirt1()->position(), 113);
  up();
  // By now the bar is back at its resting height and emptied; 0.75 s later it is down again for
  // the second rub.
  wait(0.7);
  EXPECT_NEAR(barBack()->y(), parked, 1e-3);
  EXPECT_FLOAT_EQ(barFill(), 0);
  wait(0.75);
  EXPECT_FLOAT_EQ(barBack()->y(), parked - 800);
  // The second rub's arming finds the bar down and leaves it there.
  wait(1);
  EXPECT_FLOAT_EQ(barBack()->y(), parked - 800);
}

TEST_F(LevelToolsTest, TouchCancelledByAPopUpIsARelease) {
  tapOn("TL_Tap.png");
  wait(0.6);
  down(centreOf(tool()));
  move({420, 400});
  back();  // the pause pop-up cancels the claimed touch
  engine::Director::instance().popScene();
  // The push has already ended this touch, so the late release must not start a second way home or
  // disturb the arming.
  up();
  wait(0.6);
  EXPECT_TRUE(tool()->isVisible());
  EXPECT_EQ(hand()->position(), (Vec2{100000, 100000}));
  EXPECT_EQ(tool()->opacity(), 254);

  down(centreOf(tool()));
  move({200, 300});
  up();
  wait(1.1);
  down(centreOf(tool()));
  rubMoves(dirt1()->position(), 10);
  back();
  EXPECT_EQ(audio("stop").size(), 1U);
  engine::Director::instance().popScene();
  up();
  wait(0.6);
  // 255 - 10 x 2: the cancelled rub keeps its progress, and the tool is armed again for the same
  // step.
  EXPECT_EQ(dirt1()->opacity(), 235);
  EXPECT_EQ(tool()->opacity(), 252);
}

TEST_F(LevelToolsTest, TouchThatBeganOnACornerButtonOrWhileLeavingDoesNotRub) {
  toStep3();
  const Vec2 spot = dirt2()->position();
  // The button takes this touch, so the moves over the dirt that follow do not belong to the rub,
  // though the rub is armed.
  down(centreOf(nodeWithFile("UI_MoreGames.png")));
  rubMoves(spot, 10);
  up();
  EXPECT_EQ(javaCalls("moreApps"), 1U);
  EXPECT_EQ(dirt2()->opacity(), 255);
  EXPECT_FLOAT_EQ(barFill(), 0);
  // A touch that begins while the level button's push is on its way, moves
  // over the spot and is cancelled by the push.
  tapOn("UI_Level.png");
  down(spot);
  rubMoves(spot, 5);
  // Lets the push happen while the finger is still down, which cancels the touch.
  wait(0.2);
  ASSERT_EQ(sceneOps("push").size(), 1U);
  engine::Director::instance().popScene();
  up();
  EXPECT_EQ(dirt2()->opacity(), 255);
  EXPECT_FLOAT_EQ(barFill(), 0);
  // The rub is still armed for the next touch.
  down(spot);
  rubMoves(spot, 10);
  up();
  EXPECT_EQ(dirt2()->opacity(), 245);
}

TEST_F(LevelToolsTest, RubCountsMovesUpToItsThresholdForEachMeasure) {
  struct Case {
    const char* name;
    levels::RubRate rate;
    int start;  // the overlay's opacity; the amount starts at 0
    float threshold;
    bool rising;
    int moves;   // the counted move that completes
    float last;  // the measure after it
    float bar;   // the fill that move reached before completion set 100
  };
  const Case cases[] = {
      {"overlay falling to 10", kOverlayRub, 255, levels::kOverlayCleared, false, 123, 9, 98.4F},
      {"overlay rising to 250", kOverlayRub, 0, levels::kOverlayFilled, true, 125, 250, 100},
      {"amount rising to 0.9", kAmountRub, 255, levels::kAmountRubbed, true, 181, 0.905F, 92.31F},
      {"cream falling to 120", LegTreatment::kCreamRub, 255, LegTreatment::kCreamRubbed, false, 68,
       119, 54.4F},
      {"blood falling to 100", ArmTreatment::kBloodRub, 255, ArmTreatment::kBloodRubbed, false, 78,
       99, 93.6F},
  };
  // rub() needs the level itself, so the running layer has to be a LevelScene.
  auto& scene = *dynamic_cast<levels::LevelScene*>(layer());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so the amount and the bar start from zero.
    levels::Rubbing rubbing;
    levels::makeRubbingBar(layer(), rubbing);
    auto* overlay = Gen.GetSprite(layer(), 1, "TL_Overlay.png", {100, 100});
    overlay->setOpacity(static_cast<uint8_t>(c.start));
    // Picks the measure held against the threshold: the amount where the rate has one, otherwise
    // the overlay's opacity.
    const bool counted = c.rate.amount != 0;
    // The rate holds the overlay's step without a sign; a falling rub needs it negative. The
    // cream, at 2 a move, goes from 255 to 119 in 68 moves.
    const int change = c.rising ? c.rate.overlay : -c.rate.overlay;
    const levels::RubStep step{.sound = "TL_Rub.mp3",
                               .barStep = c.rate.bar,
                               .overlays = {{overlay, change, std::nullopt}},
                               .amountStep = c.rate.amount,
                               .threshold = c.threshold,
                               .rising = c.rising};
    // rub() clears this flag on the move that completes the rub.
    bool flag = true;
    int moves = 0;
    float barBefore = 0;
    levels::Rubbed result = levels::Rubbed::Counted;
    // The cap ends the loop when a rub never completes, and the check of `result` then fails.
    while (result == levels::Rubbed::Counted && moves < 1000) {
      // Read before each call, because the completing move leaves 100 in the bar and hides the sum
      // it had reached.
      barBefore = rubbing.barFill->percentage();
      result = levels::rub(scene, rubbing, step, flag, overlay, overlay);
      ++moves;
    }
    EXPECT_EQ(result, levels::Rubbed::Done);
    EXPECT_EQ(moves, c.moves);
    EXPECT_FALSE(flag);
    EXPECT_NEAR(counted ? rubbing.amount : static_cast<float>(overlay->opacity()), c.last, 1e-4);
    // The blood's last move takes the bar from 92.4 to 93.6, which is 78 x 1.2.
    EXPECT_NEAR(barBefore + c.rate.bar, c.bar, 0.01);
    EXPECT_FLOAT_EQ(rubbing.barFill->percentage(), 100);
  }
}

TEST_F(LevelToolsTest, MusicOffSilencesTheToolSoundsButRubsStillLoop) {
  // Switched off after the opening but before the first tap, so the whole path to step 3 runs
  // without music.
  MUSIC = 0;
  toStep3();
  EXPECT_TRUE(audio("play", "Tap Button.mp3").empty());
  EXPECT_TRUE(audio("play", "entry_sfx.mp3").empty());
  const auto rubs = audio("play", "TL_Rub.mp3");
  ASSERT_EQ(rubs.size(), 1U);
  // The loop is started at volume 0 rather than left out, so the end of the rub still has a sound
  // to stop.
  EXPECT_FLOAT_EQ(rubs[0]["volume"].get<float>(), 0);
  EXPECT_EQ(audio("stop").size(), 1U);
}

TEST_F(LevelToolsTest, TraySlidesSwapsAndCloseUpsKeepTheirTimesAndSounds) {
  auto* first = tool();
  auto* second = dirt2();
  const float x1 = first->x();
  const float x2 = second->x();
  clearTrace();
  levels::slideIn(first);
  session().frames(1);
  EXPECT_EQ(audio("play", "entry_sfx.mp3").size(), 1U);
  wait(0.5);
  // The default slide goes 500 to the left; the second one names its own distance and comes in
  // from the left, so its x grows.
  EXPECT_FLOAT_EQ(first->x(), x1 - 500);
  levels::slideIn(second, {.distance = 800, .side = levels::Side::Left});
  wait(0.5);
  EXPECT_FLOAT_EQ(second->x(), x2 + 800);

  clearTrace();
  // Hidden first to show that the swap makes the outgoing tool visible at once, before it slides
  // away.
  first->setVisible(false);
  levels::swapTools(first, second);
  EXPECT_TRUE(first->isVisible());
  wait(0.15);
  EXPECT_TRUE(audio("play", "exit_sfx.mp3").empty());
  // Places the exit sound between 0.15 s and 0.25 s after the swap; the entry sound has followed
  // by 0.75 s.
  wait(0.1);
  EXPECT_EQ(audio("play", "exit_sfx.mp3").size(), 1U);
  EXPECT_TRUE(audio("play", "entry_sfx.mp3").empty());
  wait(0.5);
  EXPECT_EQ(audio("play", "entry_sfx.mp3").size(), 1U);
  EXPECT_FLOAT_EQ(first->x(), x1);
  wait(0.5);
  // The second tool was 800 to the right of its start and the swap moves it 500 back, which leaves
  // 300.
  EXPECT_FLOAT_EQ(second->x(), x2 + 300);

  clearTrace();
  const levels::CloseUp closeUp = levels::makeCloseUp(layer(), true);
  EXPECT_EQ(closeUp.backdrop->opacity(), 0);
  EXPECT_FLOAT_EQ(closeUp.layer->scale(), 0);
  levels::openCloseUp(closeUp);
  session().frames(1);
  EXPECT_EQ(audio("play", "ZoomIn2.mp3").size(), 1U);
  wait(0.5);
  EXPECT_FLOAT_EQ(closeUp.layer->scale(), 1);
  EXPECT_EQ(closeUp.backdrop->opacity(), 255);
  bool closed = false;
  // The callback writes to a local variable, so the waits below have to see the close-up shut
  // before the test returns.
  levels::closeCloseUp(closeUp, [&] { closed = true; });
  wait(0.25);
  EXPECT_EQ(audio("play", "ZoomOut1.mp3").size(), 1U);
  // 0.65 s after the start the callback has not run yet; 0.1 s later it has, with the layer shrunk
  // and the backdrop clear.
  wait(0.4);
  EXPECT_FALSE(closed);
  wait(0.1);
  EXPECT_TRUE(closed);
  EXPECT_NEAR(closeUp.layer->scale(), 0, 1e-6);
  EXPECT_EQ(closeUp.backdrop->opacity(), 0);
}

}  // namespace
