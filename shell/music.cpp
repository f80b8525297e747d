/*
 * Plays the background music and keeps its handle in soundID, which the restart check uses to ask
 * whether it still loops.
 */
#include "shell/music.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "shell/globals.h"

namespace shell {

void startMusic() {
  soundID = engine::Audio::instance().play(kBackgroundMusic, true, static_cast<float>(MUSIC));
}

void startMusicUnlessLooping() {
  if (engine::Audio::instance().isLoop(soundID)) return;
  engine::log("ENTER_Volume");
  startMusic();
}

}  // namespace shell
