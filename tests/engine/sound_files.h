// Sound files made byte by byte: a format's header and zero bytes for samples,
// as much as a test needs of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::testing {

using Bytes = std::string;

inline void putLittle(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A RIFF chunk; one of an odd length is followed by a byte of padding.
inline Bytes riffChunk(const char* id, const Bytes& body) {
  Bytes out(id, 4);
  putLittle(out, static_cast<uint32_t>(body.size()), 4);
  out += body;
  if (body.size() % 2 == 1) out.push_back('\0');
  return out;
}

struct WaveFormat {
  uint32_t tag = 1;  // PCM
  uint32_t channels = 1;
  uint32_t rate = 44100;
  uint32_t bits = 16;
};

// The 16 bytes of a fmt chunk, sample frames as large as the channels and bits make.
inline Bytes waveFormat(const WaveFormat& format) {
  const uint32_t frame = format.channels * format.bits / 8;
  Bytes out;
  putLittle(out, format.tag, 2);
  putLittle(out, format.channels, 2);
  putLittle(out, format.rate, 4);
  putLittle(out, format.rate * frame, 4);
  putLittle(out, frame, 2);
  putLittle(out, format.bits, 2);
  return out;
}

inline Bytes riffWave(const Bytes& chunks) {
  Bytes out = "RIFF";
  putLittle(out, static_cast<uint32_t>(4 + chunks.size()), 4);
  return out + "WAVE" + chunks;
}

// A WAV of `dataBytes` bytes of samples.
inline Bytes wave(const WaveFormat& format, size_t dataBytes) {
  return riffWave(riffChunk("fmt ", waveFormat(format)) +
                  riffChunk("data", Bytes(dataBytes, '\0')));
}

// An ID3v2 tag with `body` bytes after its header, its size written seven bits a byte.
inline Bytes id3(uint32_t body) {
  Bytes out("ID3\x04\x00\x00", 6);
  for (int shift = 21; shift >= 0; shift -= 7)
    out.push_back(static_cast<char>(body >> shift & 0x7F));
  return out + Bytes(body, 'T');
}

// An MPEG audio frame header after its first byte (0xFF), and 413 zero bytes:
// after 0xFB 0x90 0x44 (MPEG 1 layer III, 128 kbit/s, 44100 Hz) a whole frame
// of silence.
inline Bytes mpegFrame(unsigned char second, unsigned char third, unsigned char fourth) {
  return Bytes{'\xFF', static_cast<char>(second), static_cast<char>(third),
               static_cast<char>(fourth)} +
         Bytes(413, '\0');
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace engine::testing
