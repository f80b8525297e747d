#include "engine/sound_header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/byte_order.h"

namespace engine {

namespace {

// Chunks are walked one read each: past this many before its samples, a file
// is no sound but a way to keep the game busy.
constexpr int kMostWaveChunks = 256;
// Zero bytes some taggers leave between the tag and the first frame.
constexpr uint64_t kMostMpegPadding = 65536;

constexpr const char* kNotPlayed =
    "is not among the formats the game plays (WAV, MP3, Ogg Vorbis, FLAC)";

constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kWaveFloat = 3;
constexpr uint16_t kWaveExtensible = 0xFFFE;
// Every sub-format of an extensible WAV shares these last 14 bytes of its
// identifier; the first two are the format tag.
constexpr std::array<unsigned char, 14> kWaveSubformatTail = {
    0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The file as the checks read it: a read is whole or it fails, so a file cut
// short reads as one.
class File {
 public:
  File(uint64_t size, const ReadSoundBytes& read) : size_(size), read_(read) {}
  [[nodiscard]] uint64_t size() const { return size_; }
  bool read(uint64_t offset, unsigned char* out, size_t count) const {
    if (offset > size_ || count > size_ - offset) return false;
    return read_(offset, out, count) == count;
  }

 private:
  uint64_t size_;
  const ReadSoundBytes& read_;
};

std::string outOfRange(const SoundHeader& header) {
  if (header.rate < kLowestSoundRate || header.rate > kHighestSoundRate) {
    return "claims a rate of " + std::to_string(header.rate) + " Hz, outside " +
           std::to_string(kLowestSoundRate) + " to " + std::to_string(kHighestSoundRate) + " Hz";
  }
  if (header.channels < 1 || header.channels > kMostSoundChannels) {
    return "claims " + std::to_string(header.channels) + " channels, outside 1 to " +
           std::to_string(kMostSoundChannels);
  }
  return {};
}

std::string pastTheEnd(const char* what, uint64_t length, const File& file) {
  return std::string("has ") + what + " of " + std::to_string(length) +
         " bytes that runs past the end of the file (" + std::to_string(file.size()) + " bytes)";
}

// The fmt chunk of `length` bytes at `at`: samples of a kind the sound
// library converts, in channels and at a rate within bounds.
std::string checkWaveFormat(const File& file, uint64_t at, uint32_t length, SoundHeader& header,
                            uint32_t& frameBytes) {
  if (length < 16) return "has a fmt chunk of " + std::to_string(length) + " bytes, short of 16";
  unsigned char fmt[40] = {};
  if (!file.read(at, fmt, std::min<size_t>(length, sizeof fmt))) return "ends inside its fmt chunk";
  uint32_t tag = littleEndian(fmt, 2);
  header.channels = littleEndian(fmt + 2, 2);
  header.rate = littleEndian(fmt + 4, 4);
  frameBytes = littleEndian(fmt + 12, 2);
  const uint32_t bits = littleEndian(fmt + 14, 2);
  if (tag == kWaveExtensible) {
    if (length < 40) return "has an extensible fmt chunk of " + std::to_string(length) + " bytes";
    if (std::memcmp(fmt + 26, kWaveSubformatTail.data(), kWaveSubformatTail.size()) != 0) {
      return "holds samples of a sub-format that is not a known one";
    }
    tag = littleEndian(fmt + 24, 2);
  }
  if (tag == kWavePcm) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
      return "holds " + std::to_string(bits) + "-bit PCM samples, not 8, 16, 24 or 32 bits";
    }
  } else if (tag == kWaveFloat) {
    if (bits != 32) return "holds " + std::to_string(bits) + "-bit float samples, not 32 bits";
  } else {
    return "holds samples of format tag " + std::to_string(tag) +
           ", neither PCM (1) nor IEEE float (3)";
  }
  if (std::string problem = outOfRange(header); !problem.empty()) return problem;
  if (frameBytes != header.channels * bits / 8) {
    return "claims " + std::to_string(frameBytes) + " bytes a sample frame, not the " +
           std::to_string(header.channels * bits / 8) + " its channels and bits make";
  }
  return {};
}

// RIFF, WAVE, then chunks: a fmt chunk before the data chunk, each within
// the file.
std::string checkWave(const File& file, SoundHeader& header) {
  header.format = "WAV";
  unsigned char riff[12];
  if (!file.read(0, riff, sizeof riff)) return "ends inside its RIFF header";
  if (std::memcmp(riff + 8, "WAVE", 4) != 0) {
    header.format = "RIFF";
    return "is a RIFF file that is not WAVE";
  }
  bool format = false;
  uint32_t frameBytes = 0;
  uint64_t at = sizeof riff;
  for (int chunks = 0; chunks < kMostWaveChunks; ++chunks) {
    unsigned char chunk[8];
    if (!file.read(at, chunk, sizeof chunk)) {
      return format ? "ends before its data chunk" : "ends before its fmt chunk";
    }
    const uint32_t length = littleEndian(chunk + 4, 4);
    const uint64_t body = at + sizeof chunk;
    if (length > file.size() - body) return pastTheEnd("a chunk", length, file);
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (!format) return "has its data before its fmt chunk";
      header.frames = length / frameBytes;
      return "";
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (std::string problem = checkWaveFormat(file, body, length, header, frameBytes);
          !problem.empty()) {
        return problem;
      }
      format = true;
    }
    // A chunk of an odd length is followed by a byte of padding.
    at = body + length + (length & 1);
  }
  return "has more than " + std::to_string(kMostWaveChunks) + " chunks before its data";
}

// The sample frames of an MPEG audio stream whose first frame header, `frame`,
// lies at `at`: the count a VBR header in that frame gives (Xing, Info or
// VBRI), else what its bit rate makes of the bytes from there to the end.
std::optional<uint64_t> mpegFrames(const File& file, uint64_t at, const unsigned char* frame,
                                   const SoundHeader& header) {
  const int version = (frame[1] >> 3) & 3;
  const int layer = 4 - ((frame[1] >> 1) & 3);  // 1, 2 or 3
  const bool mpeg1 = version == 3;
  const uint32_t samplesAFrame = layer == 1 ? 384 : (layer == 3 && !mpeg1) ? 576 : 1152;
  // kbit/s by the header's index: MPEG 1 layers I, II, III; MPEG 2 and 2.5
  // layer I, then layers II and III.
  constexpr uint16_t kBitRates[5][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
  const uint32_t kbits =
      kBitRates[mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4)][static_cast<size_t>(frame[2] >> 4)];

  if (layer == 3) {
    // Past the side information, whose size the version and the channels set.
    const uint64_t side =
        mpeg1 ? (header.channels == 1 ? 17 : 32) : (header.channels == 1 ? 9 : 17);
    unsigned char tag[12];
    if (file.read(at + 4 + side, tag, sizeof tag) &&
        (std::memcmp(tag, "Xing", 4) == 0 || std::memcmp(tag, "Info", 4) == 0) &&
        (tag[7] & 1) != 0) {
      return uint64_t{bigEndian(tag + 8, 4)} * samplesAFrame;
    }
    unsigned char vbri[18];
    if (file.read(at + 4 + 32, vbri, sizeof vbri) && std::memcmp(vbri, "VBRI", 4) == 0) {
      return uint64_t{bigEndian(vbri + 14, 4)} * samplesAFrame;
    }
  }
  // A free bit rate says nothing of the length.
  if (kbits == 0) return std::nullopt;
  const auto seconds = static_cast<double>(file.size() - at) * 8 / (kbits * 1000.0);
  return static_cast<uint64_t>(seconds * header.rate);
}

// Any ID3v2 tags, skipped by their syncsafe sizes, then the first frame's header.
std::string checkMpeg(const File& file, SoundHeader& header) {
  header.format = "MP3";
  uint64_t at = 0;
  unsigned char tag[10];
  while (file.read(at, tag, 3) && std::memcmp(tag, "ID3", 3) == 0) {
    if (!file.read(at, tag, sizeof tag)) return "ends inside its ID3 tag's header";
    if (((tag[6] | tag[7] | tag[8] | tag[9]) & 0x80) != 0) return "has an ID3 tag of no valid size";
    const uint64_t footer = (tag[5] & 0x10) != 0 ? 10 : 0;
    const uint64_t length =
        sizeof tag + footer +
        (uint64_t{tag[6]} << 21 | uint64_t{tag[7]} << 14 | uint64_t{tag[8]} << 7 | tag[9]);
    if (length > file.size() - at) return pastTheEnd("an ID3 tag", length, file);
    at += length;
  }
  unsigned char zeros[4096];
  for (uint64_t skipped = 0; skipped < kMostMpegPadding;) {
    const auto want = static_cast<size_t>(std::min<uint64_t>(sizeof zeros, file.size() - at));
    if (want == 0 || !file.read(at, zeros, want)) break;
    const auto zero = static_cast<size_t>(
        std::find_if(zeros, zeros + want, [](unsigned char byte) { return byte != 0; }) - zeros);
    at += zero;
    skipped += zero;
    if (zero < want) break;
  }
  unsigned char frame[4];
  if (!file.read(at, frame, sizeof frame)) return "ends before its first frame";
  if (frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0) {
    return "has no frame header at byte " + std::to_string(at);
  }
  const int version = (frame[1] >> 3) & 3;  // 0: MPEG 2.5, 2: MPEG 2, 3: MPEG 1
  const int layer = (frame[1] >> 1) & 3;
  const int bitRate = frame[2] >> 4;
  const int rate = (frame[2] >> 2) & 3;
  if (version == 1) return "has a first frame of a reserved MPEG version";
  if (layer == 0) return "has a first frame of a reserved layer";
  if (bitRate == 15) return "has a first frame of no valid bit rate";
  if (rate == 3) return "has a first frame of a reserved sample rate";
  constexpr uint32_t kRates[4][3] = {
      {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  header.rate = kRates[version][rate];
  header.channels = (frame[3] >> 6) == 3 ? 1 : 2;
  if (std::string problem = outOfRange(header); !problem.empty()) return problem;
  header.frames = mpegFrames(file, at, frame, header);
  return {};
}

// A Vorbis stream's length is the position its last page ends at: the last
// page of the stream that `first` begins, which lies in the file's last 64 KiB
// (a page holds at most 65307 bytes). None when no such page is found there.
std::optional<uint64_t> oggFrames(const File& file, const unsigned char* first) {
  constexpr uint64_t kPageReach = 65536;
  const uint64_t from = file.size() > kPageReach ? file.size() - kPageReach : 0;
  std::vector<unsigned char> tail(static_cast<size_t>(file.size() - from));
  if (!file.read(from, tail.data(), tail.size())) return std::nullopt;
  for (size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
    const unsigned char* page = tail.data() + at;
    if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0 ||
        std::memcmp(page + 14, first + 14, 4) != 0) {
      continue;
    }
    const uint64_t position =
        uint64_t{littleEndian(page + 10, 4)} << 32 | littleEndian(page + 6, 4);
    // A page on which no packet ends has no position: look further back.
    if (position != ~uint64_t{0}) return position;
  }
  return std::nullopt;
}

// The first page, and on it the first packet: a Vorbis identification header.
std::string checkOgg(const File& file, SoundHeader& header) {
  header.format = "Ogg";
  unsigned char page[27];
  if (!file.read(0, page, sizeof page)) return "ends inside its first page's header";
  if (page[4] != 0) return "claims Ogg version " + std::to_string(page[4]);
  if ((page[5] & 0x02) == 0) return "has a first page that does not begin a stream";
  unsigned char lacing[255];
  const size_t segments = page[26];
  if (!file.read(sizeof page, lacing, segments)) return "ends inside its first page's header";
  size_t packet = 0;
  size_t segment = 0;
  for (; segment < segments; ++segment) {
    packet += lacing[segment];
    if (lacing[segment] < 255) break;
  }
  if (segment == segments) return "has no whole packet on its first page";
  unsigned char id[30] = {};
  const uint64_t body = sizeof page + segments;
  if (!file.read(body, id, std::min(packet, sizeof id))) return "ends inside its first packet";
  if (packet >= 8 && std::memcmp(id, "OpusHead", 8) == 0) {
    header.format = "Ogg Opus";
    return kNotPlayed;
  }
  if (packet < 7 || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
    return "holds a stream that is not Vorbis";
  }
  header.format = "Ogg Vorbis";
  if (packet < sizeof id)
    return "has an identification header of " + std::to_string(packet) + " bytes";
  if (const uint32_t version = littleEndian(id + 7, 4); version != 0) {
    return "claims Vorbis version " + std::to_string(version);
  }
  header.channels = id[11];
  header.rate = littleEndian(id + 12, 4);
  if (std::string problem = outOfRange(header); !problem.empty()) return problem;
  header.frames = oggFrames(file, page);
  return {};
}

// "fLaC", then the STREAMINFO block, which must come first.
std::string checkFlac(const File& file, SoundHeader& header) {
  header.format = "FLAC";
  unsigned char block[4 + 34];
  if (!file.read(4, block, sizeof block)) return "ends inside its STREAMINFO block";
  if ((block[0] & 0x7F) != 0) return "does not begin with a STREAMINFO block";
  if (const uint32_t length = bigEndian(block + 1, 3); length != 34) {
    return "has a STREAMINFO block of " + std::to_string(length) + " bytes, not 34";
  }
  const unsigned char* info = block + 4;
  header.rate = uint32_t{info[10]} << 12 | uint32_t{info[11]} << 4 | info[12] >> 4;
  header.channels = ((info[12] >> 1) & 7) + 1;
  const uint32_t bits = ((info[12] & 1) << 4 | info[13] >> 4) + 1;
  if (std::string problem = outOfRange(header); !problem.empty()) return problem;
  if (bits < 4) return "claims " + std::to_string(bits) + " bits a sample, fewer than 4";
  // 36 bits of total samples; 0 where the encoder did not know them.
  const uint64_t total = uint64_t{info[13] & 0x0FU} << 32 | bigEndian(info + 14, 4);
  if (total != 0) header.frames = total;
  return {};
}

// What a format the sound library might read, but that is not checked, is called.
std::string formatName(const unsigned char* magic, size_t got) {
  const auto starts = [&](const char* text) {
    const size_t length = std::strlen(text);
    return got >= length && std::memcmp(magic, text, length) == 0;
  };
  if (starts("FORM")) return "AIFF";
  if (starts("Creative Voice")) return "VOC";
  if (starts("MThd")) return "MIDI";
  return "an unknown format";
}

}  // namespace

std::optional<double> playingSeconds(const SoundHeader& header) {
  if (!header.frames || header.rate == 0) return std::nullopt;
  return static_cast<double>(*header.frames) / header.rate;
}

SoundHeader readSoundHeader(uint64_t size, const ReadSoundBytes& read) {
  const File file(size, read);
  SoundHeader header;
  unsigned char magic[16] = {};
  const size_t got = read(0, magic, static_cast<size_t>(std::min<uint64_t>(size, sizeof magic)));
  if (got >= 4 && std::memcmp(magic, "RIFF", 4) == 0) {
    header.problem = checkWave(file, header);
  } else if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0) {
    header.problem = checkOgg(file, header);
  } else if (got >= 4 && std::memcmp(magic, "fLaC", 4) == 0) {
    header.problem = checkFlac(file, header);
  } else if ((got >= 3 && std::memcmp(magic, "ID3", 3) == 0) ||
             (got >= 2 && magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0)) {
    header.problem = checkMpeg(file, header);
  } else if (got == 0) {
    header.format = "nothing";
    header.problem = "is empty";
  } else {
    header.format = formatName(magic, got);
    header.problem = kNotPlayed;
  }
  return header;
}

}  // namespace engine
