// Sound headers: whatever the bytes, the check never reads outside the file nor
// walks it without end, and a sound it lets through is of a checked format
// within the bounds the mixer is kept to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "engine/sound_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int reads = 0;
  const engine::SoundHeader header =
      engine::readSoundHeader(size, [&](uint64_t offset, unsigned char* out, size_t count) {
        if (++reads > 1000 || offset > size || count > size - offset) std::abort();
        if (count > 0) std::memcpy(out, data + offset, count);
        return count;
      });
  if (header.format.empty()) std::abort();
  if (!header.problem.empty()) return 0;
  static const std::set<std::string> checked = {"WAV", "MP3", "Ogg Vorbis", "FLAC"};
  if (!checked.contains(header.format)) std::abort();
  if (header.rate < engine::kLowestSoundRate || header.rate > engine::kHighestSoundRate) {
    std::abort();
  }
  if (header.channels < 1 || header.channels > engine::kMostSoundChannels) std::abort();
  return 0;
}
