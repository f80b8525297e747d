// Level 9's first game: six words, each with a letter missing; equal letters fit
// either of their gaps.
#pragma once

#include "levels/school/gap_game.h"

class LetterGame : public GapGame {
 private:
  friend class levels::LevelScene;
  LetterGame();
};
