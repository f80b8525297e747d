// Level 7 played as a player plays it, from the house door to Next, and the
// school bus as levels 7, 8 and 10's ride home build it.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/gen.h"
#include "shell/globals.h"
#include "tests/game/bus_ride.h"

namespace {

using engine::Vec2;

constexpr Vec2 kHouseDoor{382, 579};

// The house door and the bus door are reached through their parent and a child index, because
// their own picture file changes when they open and close and a search by file name would lose
// them. The two skeletons share one file, so creation order tells them apart: the first walks
// outside, the second sits in the bus.
class Level7Test : public BusRideFixture {
 protected:
  static engine::SkeletonNode* child(size_t k) {
    return dynamic_cast<engine::SkeletonNode*>(node("MOLR080322_f_Char1", k));
  }
  static engine::Node* walkingChild() { return child(1); }
  static engine::Node* inBusChild() { return child(2); }
  static engine::Node* bus() { return node("KVT_010622_V7Bus.png"); }
  static engine::Node* houseDoor() { return node("KVT_010622_V7Home.png")->children().at(1); }
  static engine::Node* busDoor() { return bus()->children().at(2); }

  // Taps the door once it is armed; the time the tap was taken.
  double tapTheDoor() {
    waitUntil(0.5 + 2 * kFrame);
    // Clearing first makes taps[0] this tap, and makes every later count or loop check in the
    // tests start from it.
    clearTrace();
    tapAt(kHouseDoor);
    const auto taps = audio("play", "Tap Button.mp3");
    // With MUSIC at 0 no tap sound is recorded, so the current time stands in for it.
    return taps.empty() ? now() : at(taps[0]);
  }
};

TEST_F(Level7Test, PlayedFromCreationToNext) {
  open("View7");
  const double t0 = now();
  tapAt(kHouseDoor);  // nothing is armed before 0.5 s
  // The box is the touch target. It stays parked at {100000, 100000} until the step is armed, then
  // moves onto the door, and its opacity tells the step: 254 waits for the tap, 253 means the tap
  // was taken.
  auto* box = node("CloseNormal.png");
  EXPECT_EQ(box->position(), (Vec2{100000, 100000}));
  EXPECT_FALSE(walkingChild()->isVisible());
  EXPECT_FALSE(inBusChild()->isVisible());
  expectArmedFrom(t0 + 0.5, box, 254, "the house door");
  EXPECT_EQ(box->position(), kHouseDoor);
  EXPECT_FLOAT_EQ(box->scaleX(), 3);
  EXPECT_FLOAT_EQ(box->scaleY(), 6);
  EXPECT_TRUE(hasHint(layer()));
  ASSERT_FALSE(audio("resumeAll").empty());
  EXPECT_NEAR(at(audio("resumeAll").back()) - t0, 0.5, 1.5 * kFrame);

  // All later times count from this tap: walk out 0 to 2, bus in 2.2 to 4.2, walk to the bus 4.2
  // to 6.2, door open 6.2, child swapped 6.4, door shut 6.6, bus away 6.7 to 8.7. Shifting one
  // step shifts those after it and the loop times below.
  const double tap = tapTheDoor();
  EXPECT_EQ(audio("play", "Tap Button.mp3").size(), 1U);
  EXPECT_EQ(box->opacity(), 253);
  EXPECT_FALSE(hasHint(layer()));
  EXPECT_EQ(houseDoor()->fileName(), "KVT_010622_V7HomeDOpen.png");
  EXPECT_TRUE(walkingChild()->isVisible());
  EXPECT_EQ(child(1)->currentAnimation(1), "Walk_bag");
  tapAt(kHouseDoor);  // the only step is taken
  EXPECT_EQ(audio("play", "Tap Button.mp3").size(), 1U);

  waitUntil(tap + 2 + kFrame);
  EXPECT_EQ(walkingChild()->position(), (Vec2{388, 346}));
  EXPECT_FLOAT_EQ(walkingChild()->scale(), 0.2F);
  EXPECT_EQ(child(1)->currentAnimation(1), "Idle_eb_bag");
  EXPECT_EQ(houseDoor()->fileName(), "KVT_010622_V7HomeDClose.png");

  // The tyres are the last nodes added to the bus, so back() is the tyre at {520, 91}. Adding a
  // node after them would break this lookup.
  auto* tyre = bus()->children().back();
  waitUntil(tap + 3);
  EXPECT_LT(tyre->rotation(), 0);  // turning as the bus drives in
  waitUntil(tap + 4.2 + kFrame);
  // The bus starts at x 1233 and drives 800 to the left, which leaves it at 433.
  EXPECT_FLOAT_EQ(bus()->position().x, 433);
  EXPECT_EQ(tyre->numberOfRunningActions(), 0);
  EXPECT_EQ(child(1)->currentAnimation(1), "Walk_bag");
  expectFrom(
      tap + 6.2, [] { return busDoor()->fileName() == "KVT_010622_V7BusD2.png"; },
      "the bus door open");
  EXPECT_EQ(walkingChild()->position(), (Vec2{384, 136}));
  // Boarding is a swap of two skeletons: the one inside is shown as the one outside is hidden, so
  // both checks belong to the same moment.
  expectFrom(
      tap + 6.4, [] { return inBusChild()->isVisible(); }, "the child in the bus");
  EXPECT_FALSE(walkingChild()->isVisible());
  expectFrom(
      tap + 6.6, [] { return busDoor()->fileName() == "KVT_010622_V7BusD1.png"; },
      "the bus door closed");

  waitUntil(tap + 8.7 + kFrame);
  // The second drive covers 1000: 433 - 1000 = -567.
  EXPECT_FLOAT_EQ(bus()->position().x, -567);
  // Off the screen the tyres go on turning; only the sound stops.
  EXPECT_GT(tyre->numberOfRunningActions(), 0);
  // Each pair is the start and stop of one loop in seconds after the tap, so the trace must not be
  // cleared between the tap and this check.
  expectLoops(kWalkingSound, tap, {{0, 2}, {4.2, 6.2}});
  expectLoops(kBusSound, tap, {{2.2, 4.2}, {6.7, 8.7}});
  for (const auto& loop : audio("play", kBusSound)) EXPECT_FLOAT_EQ(loop["volume"], 1);

  // The end begins one second after the bus stops at 8.7, hence 9.7, and 10.2 is half a second
  // later.
  expectLevelEnd(tap, 9.7, 10.2, 8);
  EXPECT_TRUE(lastFade_.is_null());
  EXPECT_EQ(sceneName(), "LoadingScreen");
}

TEST_F(Level7Test, WithMusicOffTheLoopsRunSilentAndNoFeedbackPlays) {
  MUSIC = 0;
  open("View7");
  const double tap = tapTheDoor();
  // 10.5 lies past the last step at 10.2, so anything the level would play has been played by
  // then.
  waitUntil(tap + 10.5);

  expectLoops(kWalkingSound, tap, {{0, 2}, {4.2, 6.2}});
  expectLoops(kBusSound, tap, {{2.2, 4.2}, {6.7, 8.7}});
  for (const auto& loop : audio("play")) {
    EXPECT_FLOAT_EQ(loop["volume"], 0) << loop["file"];
  }
  EXPECT_EQ(audio("play").size(), 4U);  // the four loops, nothing else
  // Next having left its parking place shows that the level still finishes without sound.
  EXPECT_NE(node("UI_Next.png")->position(), (Vec2{100000, 100000}));
}

TEST_F(Level7Test, ThePausePopUpFreezesTheRideWhereItStood) {
  open("View7");
  const double tap = tapTheDoor();
  // At 3 s the bus is 0.8 s into its two-second drive, so it is caught moving with 1.2 s left.
  waitUntil(tap + 3);
  // The level's nodes stay where they are while the pop-up covers them.
  engine::Node* theBus = bus();
  tapOn("UI_Level.png");
  wait(0.3);
  EXPECT_EQ(sceneName(), "Ad_Popup");
  const float busX = theBus->position().x;
  // Five seconds is far more than the 1.2 s left, so a ride that kept running would have reached
  // its stop and changed x.
  wait(5);
  EXPECT_FLOAT_EQ(theBus->position().x, busX);
  EXPECT_EQ(audio("stop").size(), 1U);  // only the first walk's loop

  engine::Director::instance().popScene();
  waitUntil(now() + 1);
  // One second after the return the level stands at about 4.0 s, so the bus has moved on but not
  // yet arrived.
  EXPECT_LT(bus()->position().x, busX);
  // The bus stands 1.2 s of level time after it was frozen, short of 4.2 s.
  waitUntil(now() + 0.4);
  EXPECT_FLOAT_EQ(bus()->position().x, 433);
  // The second stop is the bus loop ending at 4.2 s. The next walk has begun by then but runs
  // until 6.2 s, so it adds none.
  EXPECT_EQ(audio("stop").size(), 2U);
}

// The bus as each scene builds it: the same nodes in the same order, only
// its place and the child inside differing.
struct BusCase {
  const char* scene;
  Vec2 busAt;
  // False where the child boards during the level: the skeleton is already seated, but hidden.
  bool childInside;
};

class BusSetTest : public BusRideFixture, public ::testing::WithParamInterface<BusCase> {};

TEST_P(BusSetTest, SeatsTheDriverAndChildrenInsideTheBus) {
  const BusCase& c = GetParam();
  open(c.scene);
  auto* bus = node("KVT_010622_V7Bus.png");
  EXPECT_EQ(bus->position(), c.busAt);

  struct Seat {
    const char* file;
    Vec2 at;
    float scaleX, scaleY;
    int z;
  };
  // Listed in creation order, which the level tests rely on: index 2 is the bus door and the last
  // entry is a tyre. The negative scaleX mirrors that child.
  const Seat seats[] = {
      {"KVT_010622_V7BusShd.png", Gen.GetCenter(bus), 1, 1, -1},
      {"KVT_010622_V7BusBck.png", Gen.GetCenter(bus), 1, 1, -1},
      {"KVT_010622_V7BusD1.png", Gen.GetCenter(bus), 1, 1, -1},
      {"MOLR080322_driver", {162, 225}, 1, 1, -1},
      {"MOLR080322_f_Char1", {465, 131}, 0.2F, 0.2F, -1},
      {"MOLR080322_b_girl_b", {603, 204}, 0.25F, 0.25F, -1},
      {"MOLR080322_b_girl_2_b", {409, 210}, -0.5F, 0.5F, -1},
      {"MOLR080322_b_boy_2", {550, 220}, 0.25F, 0.25F, -1},
      {"KVT_010622_V7Tyre.png", {138, 91}, 1, 1, 0},
      {"KVT_010622_V7Tyre.png", {520, 91}, 1, 1, 0},
  };
  const auto& inside = bus->children();
  // A wrong count must end the test here, or the loop could read past the end of seats.
  ASSERT_EQ(inside.size(), std::size(seats));
  for (size_t i = 0; i < inside.size(); ++i) {
    SCOPED_TRACE(seats[i].file);
    const engine::Node* n = inside[i];
    EXPECT_EQ(n->fileName(), seats[i].file);
    EXPECT_EQ(n->position(), seats[i].at);
    EXPECT_FLOAT_EQ(n->scaleX(), seats[i].scaleX);
    EXPECT_FLOAT_EQ(n->scaleY(), seats[i].scaleY);
    EXPECT_EQ(n->localZOrder(), seats[i].z);
  }
  EXPECT_EQ(inside[4]->isVisible(), c.childInside);
  // Inside the bus the children sit behind its picture, the tyres over it.
  std::vector<std::string> drawn;
  for (const engine::Node* n : bus->sortedChildren()) drawn.push_back(n->fileName());
  // Eight nodes share z -1, yet the child created fifth is drawn last among them, in front of the
  // other children. Creation order alone therefore does not give the drawing order.
  EXPECT_EQ(drawn, (std::vector<std::string>{"KVT_010622_V7BusShd.png", "KVT_010622_V7BusBck.png",
                                             "KVT_010622_V7BusD1.png", "MOLR080322_driver",
                                             "MOLR080322_b_girl_b", "MOLR080322_b_girl_2_b",
                                             "MOLR080322_b_boy_2", "MOLR080322_f_Char1",
                                             "KVT_010622_V7Tyre.png", "KVT_010622_V7Tyre.png"}));
  EXPECT_EQ(dynamic_cast<engine::SkeletonNode*>(inside[4])->currentAnimation(1), "Idle_eb_bag");
}

// The scene name becomes the suffix of the test name, so it must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, BusSetTest,
                         ::testing::Values(BusCase{"View7", {1233, 220}, false},
                                           BusCase{"View8", {1219, 153}, true},
                                           BusCase{"View13", {1233, 220}, true}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
