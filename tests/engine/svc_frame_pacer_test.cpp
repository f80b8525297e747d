// The window's frame pacing on a clock the test moves by hand.
#include <gtest/gtest.h>

#include "engine/platform/frame_pacer.h"

namespace engine::platform {
namespace {

constexpr double kFrame = 1.0 / 60;

TEST(FramePacerTest, EachFrameIsDueAnIntervalAfterTheLastWasDueSoLateWakeUpsDoNotAddUp) {
  FramePacer pacer;
  pacer.start(10, false);
  // Every frame's work takes 5 ms and every sleep wakes 0.3 ms late: 120 frames still take 2 s.
  double now = 10;
  for (int frame = 1; frame <= 120; ++frame) {
    const double until = pacer.next(now + 0.005, kFrame);
    ASSERT_NEAR(until, 10 + frame * kFrame, 1e-9) << frame;
    now = until + 0.0003;
  }
}

TEST(FramePacerTest, ALateFrameIsCaughtUpButAStallStartsTheCountAfresh) {
  FramePacer pacer;
  pacer.start(0, false);
  // 3 ms late: no sleep, and the next frame is due on the old count.
  EXPECT_LE(pacer.next(kFrame + 0.003, kFrame), kFrame + 0.003);
  EXPECT_NEAR(pacer.next(kFrame + 0.008, kFrame), 2 * kFrame, 1e-12);
  // Half a second lost: no burst of frames to catch up, one interval from now.
  EXPECT_DOUBLE_EQ(pacer.next(0.6, kFrame), 0.6);
  EXPECT_NEAR(pacer.next(0.605, kFrame), 0.6 + kFrame, 1e-12);
}

TEST(FramePacerTest, AVsyncThatHoldsPacesAloneOneThatDoesNotGivesWayToTheClock) {
  FramePacer holding;
  holding.start(0, true);
  for (int frame = 1; frame <= 2 * FramePacer::kTrialFrames; ++frame) {
    const double now = frame * kFrame;
    ASSERT_LE(holding.next(now, kFrame), now) << "presenting waited: no sleep on top";
  }
  EXPECT_TRUE(holding.vsync());
  // A hidden window's present returns at once: that frame is held on the clock.
  const double shown = 2 * FramePacer::kTrialFrames * kFrame;
  EXPECT_NEAR(holding.next(shown + 0.001, kFrame), shown + kFrame, 1e-9);

  FramePacer ignored;
  ignored.start(0, true);
  double now = 0;
  for (int frame = 1; frame < FramePacer::kTrialFrames; ++frame) {
    now = ignored.next(now + 0.002, kFrame);
    ASSERT_NEAR(now, frame * kFrame, 1e-9) << "held on the clock during the trial";
  }
  const double last = ignored.next(now + 0.002, kFrame);
  EXPECT_FALSE(ignored.vsync());
  EXPECT_NEAR(ignored.next(last + 0.002, kFrame), last + kFrame, 1e-12);
}

}  // namespace
}  // namespace engine::platform
