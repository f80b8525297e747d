// Level 11 played as a player plays it: the wall clock repaired in its
// close-up, the night lamp repaired in its own, the child put to bed and the
// lights put out, with the missed drops and the untimely touches on the way.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

constexpr Vec2 kParked{100000, 100000};
constexpr Vec2 kTrayIn{551, 15};
constexpr Vec2 kScrewSpot{386, 619};
constexpr Vec2 kDialSpot{383, 445};
constexpr const char* kDriverLoop = "KVT_010622_CMNScrewDriverSFX.mp3";

class Level11Test : public LevelFixture {
 protected:
  static engine::Node* clockTool(int k) {
    return node("KVT_010622_V12WLPTool" + std::to_string(k) + ".png");
  }
  static engine::Node* lampTool(int k) {
    return node("KVT_010622_V12WLP2Tool" + std::to_string(k) + ".png");
  }
  static engine::Node* clockScrew(int k) { return node("KVT_010622_V12WLClockScrew.png", k); }
  static engine::Node* lampScrew(int k) { return node("KVT_010622_V12L2LampScrew.png", k); }
  // The hidden boxes in creation order: clock holes 1 to 4 and spots 1 to 4,
  // lamp hole 1, spot 1, hole 2, spot 2, the tool-3 box, probe, target box.
  static engine::Node* box(int k) { return node("CloseNormal.png", k); }
  static engine::Node* clockHole(int k) { return box(k); }
  static engine::Node* clockSpot(int k) { return box(4 + k); }
  static engine::Node* lampHole(int k) { return box(7 + 2 * k); }
  static engine::Node* lampSpot(int k) { return box(8 + 2 * k); }
  static engine::Node* targetBox() { return box(15); }
  // The screwdriver copies change picture as they turn: held from the start.
  engine::Node* clockDriver() const { return clockDriver_; }
  engine::Node* lampDriver() const { return lampDriver_; }

  double openLevel() {
    clearTrace();
    open("View12");
    clockDriver_ = node("KVT_010622_V12UTool1A1.png", 1);
    lampDriver_ = node("KVT_010622_V12UTool1A1.png", 2);
    return now();
  }
  static engine::SkeletonNode* child(size_t k) {
    return dynamic_cast<engine::SkeletonNode*>(node("MOLR080322_f_Char1", k));
  }

  // Runs frames until `holds`, at most `limit` seconds.
  void waitFor(const std::function<bool()>& holds, double limit = 6) {
    const double end = now() + limit;
    while (!holds() && now() < end) session().frames(1);
    EXPECT_TRUE(holds()) << "waited " << limit << " s";
  }
  // Until the node carries `code` and its step's hint shows: a spot of a
  // screw step keeps its code while the last screw is on its way.
  void waitArmed(engine::Node* n, uint8_t code = 254) {
    waitFor([n, code] { return n->opacity() == code && hasHint(layer()); });
  }
  // A tap on the node's centre once it is armed; the tap's time.
  double tapArmed(engine::Node* n, uint8_t code = 254) {
    waitArmed(n, code);
    const Vec2 at = centreOf(n);
    down(at);
    const double t = now();
    up();
    return t;
  }
  // Picks the armed node up and moves the finger to `to`; the finger stays
  // down. The time of the move.
  double dragArmed(engine::Node* n, Vec2 to) {
    waitArmed(n);
    down(centreOf(n));
    move(to);
    return now();
  }
  double dropArmed(engine::Node* n, Vec2 to) {
    const double t = dragArmed(n, to);
    up();
    return t;
  }
  static bool allStopped(const std::string& file) {
    const auto plays = loops(file);
    return std::all_of(plays.begin(), plays.end(), [](const auto& p) { return stopped(p); });
  }
  static float barFill() {
    return dynamic_cast<engine::ProgressTimer*>(node("KVT_010622_CMNPBMid.png"))->percentage();
  }

  // Steps 0 to 10 without looking: the clock opened, repaired and closed.
  void repairClock() {
    tapArmed(node("KVT_010622_V12Clock1.png"));
    dropArmed(clockTool(1), kScrewSpot);
    for (int turn = 0; turn < 4; ++turn) tapArmed(clockDriver());
    tapArmed(node("KVT_010622_V12WLClockGlass1.png"));
    waitArmed(clockTool(2));
    down(centreOf(clockTool(2)));
    for (int i = 0; i < 123; ++i) move(kDialSpot + Vec2{i % 2 == 0 ? 1.0F : -1.0F, 0});
    up();
    waitArmed(clockTool(3));
    down({538, 29});
    move(kDialSpot);
    up();
    dropArmed(clockTool(4), kDialSpot);
    for (int k = 1; k <= 4; ++k) dropArmed(clockSpot(k), clockHole(k)->position());
    dropArmed(clockTool(5), kScrewSpot);
    for (int turn = 0; turn < 4; ++turn) tapArmed(clockDriver(), 252);
    dropArmed(clockTool(6), {584, 737});
  }

 private:
  engine::Node* clockDriver_ = nullptr;
  engine::Node* lampDriver_ = nullptr;
};

TEST_F(Level11Test, RoomBuiltAndClockRepaired) {
  const double t0 = openLevel();
  auto* roomClock = node("KVT_010622_V12Clock1.png");
  auto* closeUp = node("KVT_010622_V12WLBG.png")->parent();
  auto* tray = node("KVT_010622_V12WLTray.png", 1);
  auto* glass = node("KVT_010622_V12WLClockGlass1.png");
  auto* dust = node("KVT_010622_V12WLClockDst.png");
  auto* hand2 = node("KVT_010622_V12WLClockArr2.png");
  auto* roomHand2 = node("KVT_010622_V12ClockArr2.png");

  // The room: the child stands in night wear, the bed is empty, both
  // close-ups are shut and both trays wait off the view.
  EXPECT_TRUE(child(2)->isVisible());
  EXPECT_FALSE(child(1)->isVisible());
  EXPECT_EQ(child(2)->findSlot("D_1_shirt")->color.a, 0);
  EXPECT_EQ(child(1)->findSlot("Elbow_patto")->color.a, 0);
  EXPECT_EQ(closeUp->scale(), 0);
  EXPECT_EQ(node("KVT_010622_V12L2BG.png")->parent()->scale(), 0);
  EXPECT_EQ(tray->position(), (Vec2{1351, 15}));
  EXPECT_EQ(node("KVT_010622_V12WLTray.png", 2)->position(), (Vec2{1351, 15}));
  EXPECT_FALSE(roomHand2->isVisible());
  EXPECT_FALSE(node("KVT_010622_V12LampLight.png")->isVisible());
  expectArmedFrom(t0 + 0.51, roomClock, 254, "room clock");
  EXPECT_TRUE(hasHint(layer()));

  // Step 0: the close-up opens; the tray's tool takes no touch before step 1
  // is armed, 1.1 s after the tap, though the tray is in at 1 s.
  const double opened = tapArmed(roomClock);
  EXPECT_FALSE(hasHint(layer()));
  waitUntil(opened + 1.05);
  EXPECT_NEAR(closeUp->scale(), 1, 1e-6);
  EXPECT_EQ(tray->position(), kTrayIn);
  EXPECT_EQ(audio("play", "ZoomIn2.mp3").size(), 1U);
  EXPECT_EQ(audio("play", "entry_sfx.mp3").size(), 1U);
  tapOn("KVT_010622_V12WLPTool1.png");
  EXPECT_EQ(clockDriver()->position(), kParked);
  expectArmedFrom(opened + 1.1, clockTool(1), 254, "screwdriver");

  // Step 1: the screwdriver onto screw 1, turned by -30 degrees.
  const double fitted = dropArmed(clockTool(1), kScrewSpot);
  expectArmedFrom(fitted + 0.81, clockDriver(), 254, "screwdriver on screw 1");
  EXPECT_EQ(clockDriver()->position(), (Vec2{489, 437}));
  EXPECT_FLOAT_EQ(clockDriver()->rotation(), -30);

  // Step 2: four turns, each 1.6 s with its own loop; a screw comes out with
  // each and the screwdriver moves on to the next.
  const Vec2 next[] = {{659, 267}, {490, 99}, {322, 268}};
  for (int turn = 1; turn <= 3; ++turn) {
    SCOPED_TRACE(turn);
    const double t = tapArmed(clockDriver());
    ASSERT_EQ(loops(kDriverLoop).size(), static_cast<size_t>(turn));
    waitUntil(t + 1.55);
    EXPECT_TRUE(clockScrew(turn)->isVisible());
    EXPECT_FALSE(stopped(loops(kDriverLoop).back()));
    waitUntil(t + 1.65);
    EXPECT_FALSE(clockScrew(turn)->isVisible());
    EXPECT_TRUE(stopped(loops(kDriverLoop).back()));
    expectArmedFrom(t + 2.2, clockDriver(), 254, "next screw");
    EXPECT_EQ(clockDriver()->position(), next[turn - 1]);
  }
  const double lastTurn = tapArmed(clockDriver());
  waitUntil(lastTurn + 2.15);
  EXPECT_EQ(clockDriver()->position(), kParked);
  EXPECT_FALSE(clockScrew(4)->isVisible());
  EXPECT_TRUE(allStopped(kDriverLoop));
  expectArmedFrom(lastTurn + 2.9, glass, 254, "glass");
  EXPECT_EQ(tray->position(), (Vec2{1351, 15}));
  EXPECT_TRUE(clockTool(2)->isVisible());
  EXPECT_FALSE(clockTool(1)->isVisible());

  // Step 3: the glass flies off; the bar comes down and the tray in.
  const double lifted = tapArmed(glass);
  waitUntil(lifted + 1.01);
  EXPECT_FALSE(glass->isVisible());
  EXPECT_EQ(glass->fileName(), "KVT_010622_V12WLClockGlass2.png");
  EXPECT_EQ(tray->position(), kTrayIn);
  EXPECT_EQ(node("KVT_010622_CMNPBBck.png")->position().y, 1750 + ToolPosI5 - 800);

  // Step 4: a rub lifted halfway keeps the dust and the bar; the next rub
  // goes on from there with its sound started again.
  waitArmed(clockTool(2));
  down(centreOf(clockTool(2)));
  for (int i = 0; i < 60; ++i) move(kDialSpot + Vec2{i % 2 == 0 ? 1.0F : -1.0F, 0});
  up();
  EXPECT_EQ(dust->opacity(), 135);
  EXPECT_NEAR(barFill(), 48, 1e-3);
  EXPECT_TRUE(allStopped("KVT_010622_CMNTowelRubSnd.mp3"));
  waitArmed(clockTool(2));
  EXPECT_EQ(dust->opacity(), 135);
  down(centreOf(clockTool(2)));
  for (int i = 0; i < 63; ++i) move(kDialSpot + Vec2{i % 2 == 0 ? 1.0F : -1.0F, 0});
  const double rubbed = now();
  up();
  EXPECT_EQ(dust->opacity(), 9);
  EXPECT_FLOAT_EQ(barFill(), 100);
  EXPECT_EQ(loops("KVT_010622_CMNTowelRubSnd.mp3").size(), 2U);
  EXPECT_TRUE(allStopped("KVT_010622_CMNTowelRubSnd.mp3"));

  // Step 5: the hand is picked only through its box on the tray.
  expectArmedFrom(rubbed + 0.5 + 0.2 + 1.2 + 0.1, clockTool(3), 254, "clock hand");
  EXPECT_EQ(barFill(), 0);
  tapOn("KVT_010622_V12WLPTool3.png");
  EXPECT_EQ(clockTool(3)->opacity(), 254);
  down({538, 29});
  move(kDialSpot);
  const double handed = now();
  up();
  waitUntil(handed + 0.51);
  EXPECT_TRUE(hand2->isVisible());

  // Step 6: the new glass goes on.
  const double glazed = dropArmed(clockTool(4), kDialSpot);
  waitUntil(glazed + 0.51);
  EXPECT_TRUE(glass->isVisible());
  EXPECT_EQ(glass->fileName(), "KVT_010622_V12WLClockGlass2.png");

  // Step 7: a screw released short of a hole goes back to its place.
  auto* trayScrew4 = node("KVT_010622_V12WLPToolScrew.png", 4);
  dragArmed(clockSpot(4), {150, 150});
  up();
  const double missed = now();
  EXPECT_FALSE(trayScrew4->isVisible());
  waitUntil(missed + 0.51);
  EXPECT_TRUE(trayScrew4->isVisible());

  // Screw 3 into hole 1; a screw held over a filled hole does not
  // drop, and goes on to an empty one.
  dropArmed(clockSpot(3), clockHole(1)->position());
  waitUntil(now() + 0.51);
  EXPECT_TRUE(clockScrew(1)->isVisible());
  dragArmed(clockSpot(1), clockHole(1)->position());
  EXPECT_NE(node("KVT_010622_V12WLPToolScrew.png", 5)->position(), kParked);
  move(clockHole(2)->position());
  up();
  waitUntil(now() + 0.51);
  EXPECT_TRUE(clockScrew(2)->isVisible());
  // A used spot still carries its code but takes no touch.
  waitArmed(clockSpot(1));
  EXPECT_EQ(clockSpot(3)->opacity(), 254);
  tapAt(clockSpot(3)->position());
  EXPECT_EQ(clockSpot(3)->opacity(), 254);
  dropArmed(clockSpot(2), clockHole(3)->position());
  const double fourth = dropArmed(clockSpot(4), clockHole(4)->position());
  expectArmedFrom(fourth + 0.5 + 1.2 + 0.1, clockTool(5), 254, "tightener");
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(clockScrew(k)->isVisible()) << k;

  // Steps 8 and 9: tightened, each screw turning twice in place.
  dropArmed(clockTool(5), kScrewSpot);
  double tightened = 0;
  for (int turn = 0; turn < 4; ++turn) tightened = tapArmed(clockDriver(), 252);
  waitUntil(tightened + 1.61);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_TRUE(clockScrew(k)->isVisible()) << k;
    EXPECT_NEAR(clockScrew(k)->rotation(), 720, 1e-3) << k;
  }
  EXPECT_TRUE(allStopped(kDriverLoop));

  // Step 10: the last tool; the close-up shuts on the mended clock.
  expectArmedFrom(tightened + 2.1 + 1.4 + 0.1, clockTool(6), 254, "sixth tool");
  const double closed = dropArmed(clockTool(6), {584, 737});
  waitUntil(closed + 0.51);
  EXPECT_EQ(roomClock->fileName(), "KVT_010622_V12Clock2.png");
  EXPECT_TRUE(roomHand2->isVisible());
  EXPECT_EQ(node("KVT_010622_V12WLClock1.png")->parent(), closeUp);
  EXPECT_EQ(tray->position(), (Vec2{1351, 15}));
  expectArmedFrom(closed + 0.5 + 0.51, node("KVT_010622_V12NightLamp1.png"), 254, "night lamp");
  waitUntil(closed + 1.21);
  EXPECT_NEAR(closeUp->scale(), 0, 1e-6);
  EXPECT_EQ(audio("play", "ZoomOut1.mp3").size(), 1U);
}

TEST_F(Level11Test, LampRepairedChildToBedAndBackToTheLevelList) {
  MUSIC = 0;
  openLevel();
  repairClock();
  auto* lamp = node("KVT_010622_V12NightLamp1.png");
  auto* closeUp = node("KVT_010622_V12L2BG.png")->parent();
  auto* tray = node("KVT_010622_V12WLTray.png", 2);
  auto* socket = node("KVT_010622_V12L2LampBS1.png");
  auto* sleeping = child(1);
  auto* standing = child(2);

  // Step 11: the lamp's close-up opens with its tray.
  const double opened = tapArmed(lamp);
  expectArmedFrom(opened + 1.1, lampTool(1), 254, "lamp screwdriver");
  EXPECT_NEAR(closeUp->scale(), 1, 1e-6);
  EXPECT_EQ(tray->position(), kTrayIn);

  // Steps 12 and 13: two screws out; the loops play silent and stop.
  const double fitted = dropArmed(lampTool(1), {303, 328});
  expectArmedFrom(fitted + 0.81, lampDriver(), 254, "on lamp screw 1");
  EXPECT_EQ(lampDriver()->position(), (Vec2{406, 146}));
  const double first = tapArmed(lampDriver());
  expectArmedFrom(first + 2.2, lampDriver(), 254, "on lamp screw 2");
  EXPECT_EQ(lampDriver()->position(), (Vec2{392, 76}));
  EXPECT_FALSE(lampScrew(1)->isVisible());
  const double second = tapArmed(lampDriver());
  auto* box = targetBox();
  expectArmedFrom(second + 2.9, box, 254, "socket");
  EXPECT_FALSE(lampScrew(2)->isVisible());
  EXPECT_EQ(tray->position(), (Vec2{1351, 15}));
  for (const auto& play : loops(kDriverLoop)) {
    EXPECT_EQ(play["volume"].get<float>(), 0);
    EXPECT_TRUE(stopped(play));
  }
  EXPECT_TRUE(audio("play", "Tap Button.mp3").empty());

  // Step 14: the hidden box at scale 4 takes the tap.
  EXPECT_FLOAT_EQ(box->scale(), 4);
  tapArmed(box);
  EXPECT_EQ(socket->fileName(), "KVT_010622_V12L2LampBS2.png");

  // Step 15: the socket mended; the tray brings the new screws.
  const double mended = dropArmed(lampTool(2), {372, 287});
  waitUntil(mended + 0.51);
  EXPECT_EQ(socket->fileName(), "KVT_010622_V12L2LampBS3.png");
  waitUntil(mended + 0.81);
  EXPECT_EQ(socket->fileName(), "KVT_010622_V12L2LampBS4.png");
  expectArmedFrom(mended + 1.2 + 0.81, lampSpot(1), 254, "lamp screws");
  EXPECT_FALSE(lampTool(2)->isVisible());

  // Step 16: the first screw into hole 2; the second, held over hole 2,
  // waits for hole 1.
  dropArmed(lampSpot(1), {285, 230});
  waitUntil(now() + 0.51);
  EXPECT_TRUE(lampScrew(2)->isVisible());
  EXPECT_FALSE(lampScrew(1)->isVisible());
  dragArmed(lampSpot(2), {285, 230});
  move({303, 360});
  const double screwed = now();
  up();
  waitUntil(screwed + 0.51);
  EXPECT_TRUE(lampScrew(1)->isVisible());

  // Steps 17 and 18: tightened in place.
  expectArmedFrom(screwed + 0.5 + 1.2 + 0.1, lampTool(3), 254, "lamp tightener");
  dropArmed(lampTool(3), {303, 328});
  tapArmed(lampDriver(), 252);
  const double tight = tapArmed(lampDriver(), 252);
  auto* part = node("KVT_010622_V12L2LampU1.png");
  expectArmedFrom(tight + 2.9, part, 254, "lamp part");
  EXPECT_TRUE(lampScrew(1)->isVisible());
  EXPECT_TRUE(lampScrew(2)->isVisible());
  EXPECT_FALSE(lampTool(3)->isVisible());

  // Step 19: the lamp closes mended; a tap on it does nothing until step 22.
  const double shut = tapArmed(part);
  EXPECT_EQ(lamp->fileName(), "KVT_010622_V12NightLamp2.png");
  expectArmedFrom(shut + 0.71, standing, 254, "child");
  EXPECT_NEAR(closeUp->scale(), 0, 1e-6);
  tapAt(lamp->position());
  EXPECT_EQ(lamp->opacity(), 253);

  // Steps 20 to 22: to bed, curtains shut, the light on and the room dark.
  tapArmed(standing);
  EXPECT_FALSE(standing->isVisible());
  EXPECT_TRUE(sleeping->isVisible());
  tapArmed(box, 252);
  EXPECT_NE(nodeWithFile("KVT_010622_V12C11.png"), nullptr);
  EXPECT_NE(nodeWithFile("KVT_010622_V12C12.png"), nullptr);
  const double dark = tapArmed(lamp, 252);
  EXPECT_TRUE(node("KVT_010622_V12LampLight.png")->isVisible());
  EXPECT_EQ(sleeping->currentAnimation(1), "Eye_close");
  auto* black = node("BlackBg.png");
  waitUntil(dark + 0.25);
  EXPECT_NEAR(black->opacity(), 128, 10);

  // The cheer 1.5 s and Next 2 s after the tap; nothing else answers.
  waitUntil(dark + 1.45);
  EXPECT_TRUE(events("particle").empty() ||
              events("particle").back()["file"] != "PC_Particle3.plist");
  waitUntil(dark + 1.55);
  EXPECT_EQ(black->opacity(), 255);
  EXPECT_EQ(events("particle").back()["file"], "PC_Particle3.plist");
  auto* next = node("UI_Next.png");
  expectFrom(
      dark + 2, [next] { return next->position() != kParked; }, "Next");
  tapAt(lamp->position());
  EXPECT_EQ(lamp->opacity(), 251);
  clearTrace();
  tapOn("UI_Next.png");
  EXPECT_EQ(LEVEL_NO, 1);
  const auto replaces = sceneOps("replace");
  ASSERT_EQ(replaces.size(), 1U);
  EXPECT_EQ(replaces[0]["name"], "LevelScreen");
  EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 0);
}

TEST_F(Level11Test, MissedDropsGlideHomeAndReArm) {
  openLevel();
  tapArmed(node("KVT_010622_V12Clock1.png"));
  auto* tool = clockTool(1);
  waitArmed(tool);
  const Vec2 home = centreOf(tool);
  down(home);
  move({300, 300});
  up();
  const double released = now();
  EXPECT_FALSE(tool->isVisible());
  EXPECT_FALSE(hasHint(layer()));
  expectFrom(
      released + 0.5, [tool] { return tool->isVisible(); }, "screwdriver back");
  EXPECT_EQ(clockDriver()->position(), kParked);
  expectArmedFrom(released + 0.51, tool, 254, "screwdriver again");
  EXPECT_TRUE(hasHint(layer()));
}

}  // namespace
