// The background music: started at launch, and again by the pop-ups when they
// move on to another scene.
#pragma once

namespace shell {

inline constexpr const char* kBackgroundMusic = "KVT_010622_BackgroundMusic.mp3";

// The background music again from its start, looping at volume MUSIC.
void startMusic();
// The same, with the log line, only when the music no longer loops.
void startMusicUnlessLooping();

}  // namespace shell
