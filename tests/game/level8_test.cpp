// Level 8 played as a player plays it: the school door, the gate, the bus
// bringing the child and the walk into the school, to Next.
#include <string>

#include "engine/node.h"
#include "engine/skeleton.h"
#include "shell/globals.h"
#include "tests/game/bus_ride.h"

namespace {

using engine::Vec2;

constexpr Vec2 kSchoolDoor{389, 765};
constexpr Vec2 kGate{383, 502};

// One box serves both steps, moving from the school door to the gate. The child is again two
// skeletons, one in the bus and one seen from behind, shown in turn.
class Level8Test : public BusRideFixture {
 protected:
  static engine::Node* box() { return node("CloseNormal.png"); }
  static engine::SkeletonNode* backViewChild() {
    return dynamic_cast<engine::SkeletonNode*>(node("MOLR080322_b_Char1"));
  }
  // Here the first match is the child in the bus, while level 7 finds it second.
  static engine::Node* inBusChild() { return node("MOLR080322_f_Char1"); }
  static engine::Node* bus() { return node("KVT_010622_V7Bus.png"); }
  static engine::Node* busDoor() { return bus()->children().at(2); }
  static size_t taps() { return audio("play", "Tap Button.mp3").size(); }
  // The time of the last tap sound.
  static double lastTap() { return at(audio("play", "Tap Button.mp3").back()); }
};

TEST_F(Level8Test, PlayedFromCreationToNext) {
  open("View8");
  const double t0 = now();
  EXPECT_TRUE(inBusChild()->isVisible());
  EXPECT_FALSE(backViewChild()->isVisible());
  // The opacity counts down through the level: 254 door armed, 253 door tapped, 252 gate armed,
  // 251 gate tapped.
  expectArmedFrom(t0 + 0.5, box(), 254, "the school door");
  EXPECT_EQ(box()->position(), kSchoolDoor);
  EXPECT_TRUE(hasHint(layer()));

  // The gate cannot be opened before the door.
  tapAt(kGate + Vec2{0, -150});
  EXPECT_EQ(taps(), 0U);
  tapAt(kSchoolDoor);
  // This has to stop the test on failure, since lastTap() needs at least one recorded tap.
  ASSERT_EQ(taps(), 1U);
  const double doorTap = lastTap();
  EXPECT_NE(nodeWithFile("KVT_010622_V8Door2.png"), nullptr);
  EXPECT_EQ(box()->opacity(), 253);
  EXPECT_FALSE(hasHint(layer()));
  EXPECT_FALSE(events("particle").empty());
  // The gate is not armed until 0.5 s after the door, so this tap falls between the steps and must
  // do nothing.
  tapAt(kSchoolDoor);
  EXPECT_EQ(taps(), 1U);

  expectArmedFrom(doorTap + 0.5, box(), 252, "the gate");
  EXPECT_EQ(box()->position(), kGate);
  EXPECT_FLOAT_EQ(box()->scaleX(), 6);
  EXPECT_FLOAT_EQ(box()->scaleY(), 8);
  EXPECT_TRUE(hasHint(layer()));

  clearTrace();
  tapAt(kGate);
  ASSERT_EQ(taps(), 1U);
  // Times now count from the gate tap: bus in 0 to 2, door open 2, child out 2.2, door shut 2.4,
  // walk 2.4 to 8.4, bus away 2.9 to 4.9.
  const double tap = lastTap();
  EXPECT_EQ(box()->opacity(), 251);
  EXPECT_NE(node("KVT_010622_V8Gate2.png"), nullptr);
  EXPECT_FALSE(events("particle").empty());

  expectFrom(
      tap + 2, [] { return busDoor()->fileName() == "KVT_010622_V7BusD2.png"; },
      "the bus door open");
  EXPECT_FLOAT_EQ(bus()->position().x, 419);
  expectFrom(
      tap + 2.2, [] { return backViewChild()->isVisible(); }, "the child out of the bus");
  EXPECT_FALSE(inBusChild()->isVisible());
  EXPECT_EQ(backViewChild()->position(), (Vec2{375, 72}));
  expectFrom(
      tap + 2.4, [] { return busDoor()->fileName() == "KVT_010622_V7BusD1.png"; },
      "the bus door closed");
  EXPECT_EQ(backViewChild()->currentAnimation(1), "Walk");

  waitUntil(tap + 5.4 + kFrame);
  // This is 3 s into the six-second walk from y 72 to 672. An even pace would give 372, but the
  // first half covers 400 and the second 200. The tolerance absorbs the extra frame, about 1 point
  // at 200 in 3 s.
  EXPECT_NEAR(backViewChild()->position().y, 472, 4);
  EXPECT_NEAR(backViewChild()->scale(), 0.25, 0.01);
  expectFrom(
      tap + 8.4, [] { return !backViewChild()->isVisible(); }, "the child in the school");
  EXPECT_EQ(backViewChild()->position(), (Vec2{375, 672}));
  EXPECT_FLOAT_EQ(backViewChild()->scale(), 0.11F);
  EXPECT_EQ(backViewChild()->currentAnimation(1), "Idle");
  EXPECT_NE(node("KVT_010622_V8Door1.png"), nullptr);
  // The bus came 800 from 1219 to 419 and left by another 800, to -381.
  EXPECT_FLOAT_EQ(bus()->position().x, -381);

  expectLoops(kBusSound, tap, {{0, 2}, {2.9, 4.9}});
  // The walk overlaps the bus driving away, so the two sounds run together from 2.9 to 4.9.
  expectLoops(kWalkingSound, tap, {{2.4, 8.4}});
  // As in level 7, the end starts one second after the last movement, here the walk ending at 8.4.
  expectLevelEnd(tap, 9.4, 9.9, 9);
  EXPECT_TRUE(lastFade_.is_null());
  EXPECT_EQ(sceneName(), "LoadingScreen");
}

TEST_F(Level8Test, WithMusicOffOnlyTheSilentLoopsPlay) {
  MUSIC = 0;
  open("View8");
  waitUntil(now() + 0.5 + 2 * kFrame);
  tapAt(kSchoolDoor);
  waitUntil(now() + 0.5 + 2 * kFrame);
  clearTrace();
  tapAt(kGate);
  // With the music off the tap leaves no sound to take a time from, so lastTap() cannot be used
  // here.
  const double tap = now();
  waitUntil(tap + 10);

  EXPECT_EQ(audio("play").size(), 3U);  // the two bus loops and the walk
  for (const auto& loop : audio("play")) EXPECT_FLOAT_EQ(loop["volume"], 0) << loop["file"];
  EXPECT_NE(node("UI_Next.png")->position(), (Vec2{100000, 100000}));
}

}  // namespace
