// Keeps the window's frames one frame interval apart on the real clock. Each
// frame is due one interval after the one before it was due, not after it
// ended, so late wake-ups do not add up to a lost frame now and then; after a
// stall the count starts afresh rather than rushing to catch up.
//
// Where presenting waits for the display's vsync, the display paces instead;
// its first frames are watched, and when presenting turns out not to wait
// (a driver that ignores vsync) the clock takes over for good. A frame that
// presenting did not hold (a hidden window) is held on the clock.
#pragma once

namespace engine::platform {

class FramePacer {
 public:
  // Frames the display's vsync is watched for before it is trusted.
  static constexpr int kTrialFrames = 60;

  // Counts frames from `now`; `vsync` when presenting waits for the display.
  void start(double now, bool vsync);
  // A frame has been shown at `now`: the moment to sleep until before the
  // next one starts (`now` or earlier: no sleep).
  double next(double now, double interval);
  // Whether the display still paces (false once its trial showed it does not).
  [[nodiscard]] bool vsync() const { return vsync_; }

 private:
  bool vsync_ = false;
  int trial_ = 0;
  double trialSeconds_ = 0;
  // When the last frame started, and when the frame under way is due to end.
  double started_ = 0;
  double due_ = 0;
};

}  // namespace engine::platform
