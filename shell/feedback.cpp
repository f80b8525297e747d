/*
 * Gates the feedback sounds on MUSIC and builds the button actions for callers to run. The
 * numbered overload settles on one file name and hands it to the plain one, where the sound id is
 * stored.
 */
#include "shell/feedback.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/random.h"
#include "shell/globals.h"

namespace shell {

void playFeedback(const std::string& file) {
  if (MUSIC == 1) MuteSnd2 = engine::Audio::instance().play(file, false, 1);
}

void playFeedback(const std::string& pattern, int first, int last) {
  if (MUSIC != 1) return;
  std::string file = pattern;
  const int number = engine::Random::instance().uniformInt(first, last);
  // A pattern without "%d" is played as it stands.
  if (auto at = file.find("%d"); at != std::string::npos)
    file.replace(at, 2, std::to_string(number));
  playFeedback(file);
}

engine::FiniteAction* pressAnimation() {
  namespace act = engine::act;
  return act::sequence(act::scaleTo(0.2, 0.851F), act::easeElasticOut(act::scaleTo(0.5, 1), 0.3F));
}

engine::Action* bounceForever(bool easedScale) {
  namespace act = engine::act;
  auto step = [easedScale](engine::FiniteAction* scale) {
    return easedScale ? act::easeBackOut(scale) : scale;
  };
  // The scale steps end at 0.9 s, inside the 1 s jump, so a round with its rest lasts 2.5 s.
  return act::repeatForever(act::sequence(
      act::spawn(act::jumpBy(1, {0, 0}, 5, 2),
                 act::sequence(step(act::scaleTo(0.3, 0.9F, 1)), step(act::scaleTo(0.3, 1, 0.9F)),
                               step(act::scaleTo(0.3, 1)))),
      act::delay(1.5)));
}

}  // namespace shell
