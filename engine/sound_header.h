// What a sound file claims of itself at its start: its format, sample rate and
// channels. The sound library sizes its buffers and its conversion by these
// claims before it has decoded a sample, so a file of a few kilobytes that
// claims 1 sample a second becomes a gigabyte; a file is checked against them
// first, and one that fails is not handed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

inline constexpr uint32_t kLowestSoundRate = 8000;
inline constexpr uint32_t kHighestSoundRate = 192000;
inline constexpr uint32_t kMostSoundChannels = 8;

// Reads up to `count` bytes at `offset` of the file into `out`; answers how
// many it read, fewer only at the file's end or on a failed read.
using ReadSoundBytes = std::function<size_t(uint64_t offset, unsigned char* out, size_t count)>;

struct SoundHeader {
  // "WAV", "MP3", "Ogg Vorbis" or "FLAC", the formats that are checked; else
  // the name of what the bytes look like ("AIFF", "Ogg Opus", "an unknown
  // format"), which is never played.
  std::string format;
  uint32_t rate = 0;  // samples a second
  uint32_t channels = 0;
  // How many sample frames the sound holds: what its header counts (a WAV's
  // data, a VBR MP3's frame count, the last Ogg page's position, FLAC's total),
  // else what a constant bit rate makes of its size; none when it does not say.
  std::optional<uint64_t> frames;
  // Why the file may not be played, to follow its name in a warning ("claims 9
  // channels, outside 1 to 8"); empty when it may.
  std::string problem;
};

// How long a sound plays, in seconds, when its header says.
[[nodiscard]] std::optional<double> playingSeconds(const SoundHeader& header);

// The header of a file of `size` bytes, read through `read`. Only the few
// bytes the header takes are read, wherever they lie in the file, and for an
// Ogg stream its last 64 KiB, where its last page lies.
[[nodiscard]] SoundHeader readSoundHeader(uint64_t size, const ReadSoundBytes& read);

}  // namespace engine
