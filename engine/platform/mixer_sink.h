// Sound through SDL2_mixer, for the window backend.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

// The mixer's own type, named so that this header needs no SDL.
struct Mix_Chunk;

namespace engine::platform {

// Sounds are played as chunks on mixer channels. A handle keeps its channel
// only while the channel still plays it: channels are reused once free.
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
  Mix_Chunk* load(const std::string& path);
  [[nodiscard]] int channelOf(int handle) const;

  bool ready_ = false;
  int next_ = 0;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<int, int> channels_;  // handle -> channel
  std::vector<int> owner_;       // channel -> handle
};

}  // namespace engine::platform
