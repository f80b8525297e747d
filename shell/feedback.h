// How the game answers the player's press: the feedback sound of an accepted
// press or a finished step, the press of a button drawn as a sprite, and the
// idle bounce that invites one.
#pragma once

#include <string>

namespace engine {
class Action;
class FiniteAction;
}  // namespace engine

namespace shell {

// Plays `file` once at volume 1 only while the sound is on (`MUSIC` 1) and
// keeps its id in `MuteSnd2`.
void playFeedback(const std::string& file);
// The same for one of the numbered files `pattern`, its "%d" drawn from `first`
// to `last`; the number is drawn only when the sound plays.
void playFeedback(const std::string& pattern, int first, int last);

// To 0.851 in 0.2 s, then back to 1 in 0.5 s with an elastic spring of period 0.3.
engine::FiniteAction* pressAnimation();
// The idle bounce of the corner and sponsor buttons: a jump of height 5 done
// twice in 1 s with scale steps of 0.3 s to (0.9, 1), (1, 0.9) and 1, then a
// rest of 1.5 s; for ever. `easedScale` eases the scale steps back-out.
engine::Action* bounceForever(bool easedScale = false);

}  // namespace shell
