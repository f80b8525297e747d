#include "engine/platform/mixer_sink.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/log.h"

namespace engine::platform {

namespace {

constexpr int kChannels = 32;

// Runs `body` with the standard error stream sent nowhere.
template <class Body>
bool withoutErrorStream(Body body) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
  const bool result = body();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (nowhere >= 0) close(nowhere);
  return result;
}

int mixerVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0F, 1.0F) * MIX_MAX_VOLUME);
}

}  // namespace

void MixerSink::openDevice() {
  // Without a sound device the sound libraries explain at length on the error
  // stream; the one warning below says what matters.
  const bool opened = withoutErrorStream([] {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  });
  if (!opened) {
    warn(std::string("no sound device (") + SDL_GetError() + "): the game goes on silent");
    return;
  }
  ready_ = true;
  Mix_AllocateChannels(kChannels);
  owner_.assign(kChannels, -1);
}

void MixerSink::close() {
  if (!ready_) return;
  uncacheAll();
  Mix_CloseAudio();
  ready_ = false;
}

int MixerSink::start(const std::string& path, bool loop, float volume) {
  if (!ready_) return -1;
  Mix_Chunk* chunk = load(path);
  if (!chunk) return -1;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return -1;
  Mix_Volume(channel, mixerVolume(volume));
  const int handle = next_++;
  owner_[static_cast<size_t>(channel)] = handle;
  channels_[handle] = channel;
  return handle;
}

void MixerSink::stop(int handle) {
  if (const int channel = channelOf(handle); channel >= 0) Mix_HaltChannel(channel);
  channels_.erase(handle);
}

void MixerSink::pause(int handle) {
  if (const int channel = channelOf(handle); channel >= 0) Mix_Pause(channel);
}

void MixerSink::resume(int handle) {
  if (const int channel = channelOf(handle); channel >= 0) Mix_Resume(channel);
}

void MixerSink::setVolume(int handle, float volume) {
  if (const int channel = channelOf(handle); channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

bool MixerSink::finished(int handle) {
  const int channel = channelOf(handle);
  return channel < 0 || Mix_Playing(channel) == 0;
}

void MixerSink::uncacheAll() {
  if (!ready_) return;
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  channels_.clear();
  owner_.assign(kChannels, -1);
}

Mix_Chunk* MixerSink::load(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    warn("cannot play " + path + ": " + Mix_GetError());
    return nullptr;
  }
  chunks_[path] = chunk;
  return chunk;
}

int MixerSink::channelOf(int handle) const {
  auto it = channels_.find(handle);
  if (it == channels_.end() || owner_[static_cast<size_t>(it->second)] != handle) return -1;
  return it->second;
}

}  // namespace engine::platform
