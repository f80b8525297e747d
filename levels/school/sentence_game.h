// Level 9's second game: four sentences, each with a word missing.
#pragma once

#include "levels/school/gap_game.h"

class SentenceGame : public GapGame {
 private:
  friend class levels::LevelScene;
  SentenceGame();
};
