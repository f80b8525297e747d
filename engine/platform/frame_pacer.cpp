/*
 * Tells the loop after each shown frame when the next may start; start() has to run first, since
 * next() measures from the moment stored there.
 */
#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace engine::platform {

void FramePacer::start(double now, bool vsync) {
  vsync_ = vsync;
  trial_ = kTrialFrames;
  trialSeconds_ = 0;
  started_ = due_ = now;
}

double FramePacer::next(double now, double interval) {
  const double took = now - started_;
  if (vsync_ && trial_ > 0) {
    trialSeconds_ += took;
    // With an interval of 1/60 s the 60 trial frames should take about 1 s; a total under 0.9 s
    // shows that presenting does not wait.
    if (--trial_ == 0 && trialSeconds_ < 0.9 * kTrialFrames * interval) {
      vsync_ = false;
      due_ = now;
    }
  }
  double until = now;
  if (vsync_) {
    if (took < interval / 2) until = started_ + interval;
  } else {
    due_ += interval;
    if (due_ < now - interval) due_ = now;
    until = due_;
  }
  started_ = std::max(now, until);
  return until;
}

}  // namespace engine::platform
