// Level 10's ride home, which the player only watches: the bus brings the
// child back, the child walks into the house, and Next leads to level 11.
#include <string>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/skeleton.h"
#include "shell/globals.h"
#include "tests/game/bus_ride.h"

namespace {

using engine::Vec2;

class Level10RideHomeTest : public BusRideFixture {
 protected:
  // Opens the ride; the time its first frame ran.
  double openRide() {
    clearTrace();
    open("View13");
    return now();
  }
  static engine::SkeletonNode* backViewChild() {
    return dynamic_cast<engine::SkeletonNode*>(node("MOLR080322_b_Char1"));
  }
  static engine::Node* houseDoor() { return node("KVT_010622_V7Home.png")->children().at(1); }
  static engine::Node* bus() { return node("KVT_010622_V7Bus.png"); }
};

TEST_F(Level10RideHomeTest, PlayedFromCreationToNext) {
  const double t0 = openRide();
  EXPECT_FALSE(backViewChild()->isVisible());
  expectFrom(
      t0 + 2.2, [] { return backViewChild()->isVisible(); }, "the child out of the bus");
  EXPECT_FLOAT_EQ(bus()->position().x, 433);
  EXPECT_EQ(backViewChild()->position(), (Vec2{384, 136}));
  expectFrom(
      t0 + 5.4, [] { return houseDoor()->fileName() == "KVT_010622_V7HomeDOpen.png"; },
      "the house door open");
  EXPECT_EQ(backViewChild()->position(), (Vec2{384, 520}));
  EXPECT_FLOAT_EQ(backViewChild()->scale(), 0.11F);
  EXPECT_EQ(backViewChild()->currentAnimation(1), "Idle");
  expectFrom(
      t0 + 5.6, [] { return !backViewChild()->isVisible(); }, "the child in the house");
  EXPECT_EQ(houseDoor()->fileName(), "KVT_010622_V7HomeDClose.png");
  EXPECT_FLOAT_EQ(bus()->position().x, -367);

  expectLoops(kBusSound, t0, {{0, 2}, {2.9, 4.9}});
  expectLoops(kWalkingSound, t0, {{2.4, 5.6}});
  // The loading screen's pause is lifted by the scenes before this one.
  EXPECT_TRUE(audio("resumeAll").empty());
  expectLevelEnd(t0, 6.6, 7.1, 11);
  EXPECT_EQ(lastFade_, 0.0);
  waitUntil(now() + kFrame);
  EXPECT_EQ(sceneName(), "LoadingScreen");
}

TEST_F(Level10RideHomeTest, OnlyTheCornerButtonsAnswerAtAnyTime) {
  const double t0 = openRide();
  const Vec2 spots[] = {{384, 711}, {433, 220}, {384, 136}, {384, 520}};
  for (double t : {0.1, 1.0, 2.3, 5.45, 7.5}) {
    waitUntil(t0 + t);
    for (const Vec2& p : spots) tapAt(p);
  }
  EXPECT_TRUE(audio("play", "Tap Button.mp3").empty());
  EXPECT_FALSE(hasHint(layer()));
  EXPECT_EQ(audio("play").size(), 5U);  // three loops and the cheer's two sounds
  tapOn("UI_MoreGames.png");
  EXPECT_EQ(javaCalls("moreApps"), 1U);
}

TEST_F(Level10RideHomeTest, WithMusicOffTheLoopsAreSilentAndTheEndStillComes) {
  MUSIC = 0;
  const double t0 = openRide();
  waitUntil(t0 + 7.5);
  EXPECT_EQ(audio("play").size(), 3U);
  for (const auto& loop : audio("play")) EXPECT_FLOAT_EQ(loop["volume"], 0) << loop["file"];
  EXPECT_EQ(events("particle").size(), 3U);
  EXPECT_NEAR(at(events("particle")[0]) - t0, 6.6, 1.5 * kFrame);
  EXPECT_EQ(node("UI_Next.png")->opacity(), 255);
  EXPECT_NE(node("UI_Next.png")->position(), (Vec2{100000, 100000}));
}

}  // namespace
