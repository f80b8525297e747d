// Sound through SDL2_mixer, for the window backend. A sound file's header is
// checked before the mixer sees the file (engine/sound_header.h): a file that
// fails, or that the mixer cannot read, cannot play, and the engine stands in
// for it as for a missing one.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

// The mixer's own types, named so that this header needs no SDL.
struct Mix_Chunk;
struct _Mix_Music;

namespace engine::platform {

// A sound file larger than this is not read.
inline constexpr size_t kLargestSoundFile = size_t{64} << 20;
// A sound decoded whole plays at most this long: at the device's 44100 Hz in
// stereo, 53 MB. A few kilobytes of compressed sound can claim hours, which
// decoded whole would be gigabytes; the streamed music is not held to it.
inline constexpr double kLongestWholeSound = 300;

// Sounds are played as chunks on mixer channels, each decoded whole when it
// first starts. A loop started while the mixer's one music stream is free is
// streamed there instead, so a long background track costs little memory.
// A handle keeps its channel only while the channel still plays it: channels
// are reused once free.
class MixerSink final : public AudioSink {
 public:
  MixerSink() = default;
  ~MixerSink() override { close(); }
  MixerSink(const MixerSink&) = delete;
  MixerSink& operator=(const MixerSink&) = delete;

  // Without a sound device the game goes on silent, after a warning.
  void openDevice();
  void close();

  int start(const std::string& path, bool loop, float volume) override;
  void stop(int handle) override;
  void pause(int handle) override;
  void resume(int handle) override;
  void setVolume(int handle, float volume) override;
  bool finished(int handle) override;
  void uncacheAll() override;

 private:
  int startMusic(const std::string& path, float volume);
  void stopMusic();
  Mix_Chunk* load(const std::string& path);
  [[nodiscard]] bool isMusic(int handle) const;
  [[nodiscard]] int channelOf(int handle) const;

  bool ready_ = false;
  int next_ = 0;
  std::map<std::string, Mix_Chunk*> chunks_;
  // Files that cannot play, warned of once each.
  std::set<std::string> refused_;
  std::map<int, int> channels_;  // handle -> channel
  std::vector<int> owner_;       // channel -> handle
  _Mix_Music* music_ = nullptr;
  int musicHandle_ = -1;
};

}  // namespace engine::platform
