/*
 * Plays sounds under handles that count up and are not given out twice by one sink. A loop goes to
 * the music stream when that is free, and other sounds go through load, which keeps decoded chunks
 * by path; both open their file through openSound. Calls on a handle try the music first and then
 * the channel the handle still owns. Nothing starts until openDevice has succeeded, and uncacheAll
 * stops every sound before it frees what they play from.
 */
#include "engine/platform/mixer_sink.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform/sdl_media.h"
#include "engine/sound_header.h"

namespace engine::platform {

namespace {

constexpr int kChannels = 32;

// Runs `body` with the standard error stream sent nowhere.
template <class Body>
bool withoutErrorStream(Body body) {
  // Flushed before the switch so that text already buffered still reaches the real stream, and
  // again after `body` so that its own text does not. If a descriptor cannot be had, `body` runs
  // with the stream as it was.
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
  // Volumes outside 0 to 1 are clamped first; 0.5 becomes 64 of the mixer's 128.
  return static_cast<int>(std::clamp(volume, 0.0F, 1.0F) * MIX_MAX_VOLUME);
}

void warnSilent(const std::string& path, const std::string& why) {
  warn("sound \"" + path + "\" " + why + ": it plays silent");
}

void warnUnread(const std::string& path, const char* error) {
  warnSilent(path, std::string("cannot be read (") + error + ")");
}

// Reads on after short or interrupted reads, so fewer than `count` bytes means the file ended or a
// read failed. pread leaves the descriptor's own position where it was.
size_t readAt(int fd, uint64_t offset, unsigned char* out, size_t count) {
  size_t got = 0;
  while (got < count) {
    const ssize_t read = pread(fd, out + got, count - got, static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    got += static_cast<size_t>(read);
  }
  return got;
}

// The sound file at `path` for the mixer to read, once its header passes; the
// header is read from the opened file, so the mixer reads what was checked.
// One to be decoded `whole` must say how long it plays, and play at most
// kLongestWholeSound. Null, after a warning, when it may not be played.
SDL_RWops* openSound(const std::string& path, bool whole) {
  std::string problem;
  std::optional<OpenFile> file = openRegularFile(path, kLargestSoundFile, problem);
  if (!file) {
    warnSilent(path, problem);
    return nullptr;
  }
  const int fd = file->fd();
  const SoundHeader header =
      readSoundHeader(file->size(), [fd](uint64_t offset, unsigned char* out, size_t count) {
        return readAt(fd, offset, out, count);
      });
  if (!header.problem.empty()) {
    warnSilent(path, "(" + header.format + ") " + header.problem);
    return nullptr;
  }
  // Both length checks are for whole decoding only; a streamed file may be of any or unknown
  // length.
  const std::optional<double> seconds = playingSeconds(header);
  if (whole && !seconds) {
    warnSilent(path, "(" + header.format + ") does not say how long it plays");
    return nullptr;
  }
  if (whole && *seconds > kLongestWholeSound) {
    // Rounded up, so that 300.2 s is reported as 301 and not as the limit itself.
    warnSilent(path, "(" + header.format + ") plays " + std::to_string(static_cast<long>(std::ceil(*seconds))) +
                         " s, longer than the " + std::to_string(std::lround(kLongestWholeSound)) +
                         " s a sound decoded whole may");
    return nullptr;
  }
  // The open file is handed over here, so `fd` must not be used past this line.
  SDL_RWops* source = streamOf(std::move(*file), problem);
  if (!source) warnUnread(path, problem.c_str());
  return source;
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
  // One entry for each mixer channel, -1 while no handle has it; start and channelOf index it by
  // channel number.
  owner_.assign(kChannels, -1);
}

// Chunks and music are freed while the mixer is still open. ready_ is cleared last because
// uncacheAll does nothing without it, and a second close, such as the destructor's, then returns
// at once.
void MixerSink::close() {
  if (!ready_) return;
  uncacheAll();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ready_ = false;
}

int MixerSink::start(const std::string& path, bool loop, float volume) {
  if (!ready_) return -1;
  // A refused path skips the stream and falls to load, which answers null for it without opening
  // the file or warning again.
  if (loop && !music_ && !refused_.contains(path)) return startMusic(path, volume);
  Mix_Chunk* chunk = load(path);
  if (!chunk) return -1;
  // The first -1 asks for any free channel, and the call fails when all are busy. The loop count
  // is -1 for endless and 0 for playing once.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return -1;
  Mix_Volume(channel, mixerVolume(volume));
  const int handle = next_++;
  // Taking over the channel is what retires its earlier handle. If handle 3 ended on channel 0 and
  // handle 9 starts there, channels_ still maps 3 to 0, but owner_[0] is 9, so channelOf(3)
  // answers -1 and a late stop(3) cannot halt the new sound.
  owner_[static_cast<size_t>(channel)] = handle;
  channels_[handle] = channel;
  return handle;
}

void MixerSink::stop(int handle) {
  if (isMusic(handle)) {
    stopMusic();
    return;
  }
  if (const int channel = channelOf(handle); channel >= 0) Mix_HaltChannel(channel);
  channels_.erase(handle);
}

void MixerSink::pause(int handle) {
  if (isMusic(handle)) {
    Mix_PauseMusic();
  } else if (const int channel = channelOf(handle); channel >= 0) {
    Mix_Pause(channel);
  }
}

void MixerSink::resume(int handle) {
  if (isMusic(handle)) {
    Mix_ResumeMusic();
  } else if (const int channel = channelOf(handle); channel >= 0) {
    Mix_Resume(channel);
  }
}

void MixerSink::setVolume(int handle, float volume) {
  if (isMusic(handle)) {
    Mix_VolumeMusic(mixerVolume(volume));
  } else if (const int channel = channelOf(handle); channel >= 0) {
    Mix_Volume(channel, mixerVolume(volume));
  }
}

bool MixerSink::finished(int handle) {
  if (isMusic(handle)) return Mix_PlayingMusic() == 0;
  const int channel = channelOf(handle);
  // A handle that was stopped, never given out or has lost its channel counts as finished. A
  // paused sound does not, as the mixer still reports it as playing.
  return channel < 0 || Mix_Playing(channel) == 0;
}

void MixerSink::uncacheAll() {
  if (!ready_) return;
  stopMusic();
  // Channels are halted before their chunks are freed. Clearing refused_ gives failed files
  // another try, and next_ is not reset, so old handles cannot match new sounds.
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  refused_.clear();
  channels_.clear();
  owner_.assign(kChannels, -1);
}

// The music stream reads its file as it plays, a little ahead of the device.
int MixerSink::startMusic(const std::string& path, float volume) {
  SDL_RWops* source = openSound(path, false);
  // The 1 makes the mixer close the source, even when loading fails, so it is not closed here.
  Mix_Music* music = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
  if (source && !music) warnUnread(path, Mix_GetError());
  if (music) {
    Mix_VolumeMusic(mixerVolume(volume));
    if (Mix_PlayMusic(music, -1) == 0) {
      music_ = music;
      musicHandle_ = next_++;
      return musicHandle_;
    }
    warnSilent(path, std::string("cannot be started (") + Mix_GetError() + ")");
    Mix_FreeMusic(music);
  }
  // Reached by every failure above, whether opening, loading or starting.
  refused_.insert(path);
  return -1;
}

void MixerSink::stopMusic() {
  if (!music_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music_);
  music_ = nullptr;
  musicHandle_ = -1;
}

Mix_Chunk* MixerSink::load(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  if (refused_.contains(path)) return nullptr;
  SDL_RWops* source = openSound(path, true);
  Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
  if (source && !chunk) warnUnread(path, Mix_GetError());
  if (!chunk) {
    refused_.insert(path);
    return nullptr;
  }
  // The chunk stays until uncacheAll, since several channels may be playing it at once.
  chunks_[path] = chunk;
  return chunk;
}

// The music_ test matters: musicHandle_ is -1 while idle, the same value a failed start returns.
bool MixerSink::isMusic(int handle) const { return music_ && handle == musicHandle_; }

int MixerSink::channelOf(int handle) const {
  auto it = channels_.find(handle);
  if (it == channels_.end() || owner_[static_cast<size_t>(it->second)] != handle) return -1;
  return it->second;
}

}  // namespace engine::platform
