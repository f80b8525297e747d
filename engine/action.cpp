/*
 * Keeps the clock of timed actions: start resets it, step turns elapsed time into a fraction for
 * update, isDone reads it.
 */
#include "engine/action.h"

namespace engine {

void FiniteAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  firstStep_ = true;
}

void FiniteAction::step(double dt) {
  firstStep_ = false;
  elapsed_ += dt;
  update(elapsed_ >= duration_ - kTimeTolerance ? 1.0 : elapsed_ / duration_);
}

// An instant action is not done until it has been stepped once, so its effect is applied.
bool FiniteAction::isDone() const { return !firstStep_ && elapsed_ >= duration_ - kTimeTolerance; }

}  // namespace engine
