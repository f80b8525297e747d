// A sound's header is read before the mixer sees the file: a rate of 8000 to
// 192000 Hz, 1 to 8 channels and samples of a known kind, in one of the formats
// that are checked, or the sound is not played.
#include "engine/sound_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "tests/engine/sound_files.h"

namespace engine::testing {
namespace {

// Lets readSoundHeader read from memory as it would from a file: the callback copies what lies at
// `offset` and returns how much that was, which is less than asked near the end and 0 past it.
// `read`, when given, adds up the bytes handed out, counting a byte again if it is fetched twice.
SoundHeader check(const Bytes& bytes, size_t* read = nullptr) {
  return readSoundHeader(bytes.size(), [&](uint64_t offset, unsigned char* out, size_t count) {
    const size_t got = offset < bytes.size() ? std::min(count, bytes.size() - offset) : 0;
    std::memcpy(out, bytes.data() + offset, got);
    if (read) *read += got;
    return got;
  });
}

// The leading 1 is the format tag for PCM; other tags are spelled out in the cases.
WaveFormat pcm(uint32_t channels, uint32_t rate, uint32_t bits = 16) {
  return {1, channels, rate, bits};
}

// The 14 bytes that follow the two-byte code in a known sub-format. The length has to be given,
// because the text starts with a zero byte and would otherwise end there.
const Bytes kSubformatTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);

Bytes extensible(uint32_t subformat, uint32_t channels, uint32_t bits,
                 const Bytes& tail = kSubformatTail) {
  // Tag 0xFFFE says that the real format stands in an extension of the fmt chunk. The 22 bytes
  // announced next are 2 for the valid bits, 4 for the speaker positions, 2 for the sub-format
  // code and 14 for its tail, so a tail of another length would no longer match the count.
  Bytes fmt = waveFormat({0xFFFE, channels, 48000, bits});
  putLittle(fmt, 22, 2);    // bytes that follow
  putLittle(fmt, bits, 2);  // valid bits
  putLittle(fmt, 0, 4);     // speaker positions
  putLittle(fmt, subformat, 2);
  return riffWave(riffChunk("fmt ", fmt + tail) + riffChunk("data", Bytes(64, '\0')));
}

// A page of a stream, holding one packet, at `position` (the sample frames
// decoded by its end).
Bytes oggPage(const Bytes& packet, char version = 0, uint64_t position = 0) {
  Bytes out = "OggS";
  out += {version, '\x02'};
  putLittle(out, static_cast<uint32_t>(position), 4);
  putLittle(out, static_cast<uint32_t>(position >> 32), 4);
  out += Bytes(12, '\0');  // stream, page number, checksum
  // A packet's length is written as a run of 255s and one smaller value that ends it: 60000 bytes
  // are 235 times 255 and then 75. The last value is needed even when it is 0, or the packet would
  // seem to go on. The number of values must fit one byte, so a packet here may be at most 65024
  // bytes long.
  Bytes lacing(packet.size() / 255, '\xFF');
  lacing.push_back(static_cast<char>(packet.size() % 255));
  out.push_back(static_cast<char>(lacing.size()));
  return out + lacing + packet;
}

// Builds the 30-byte identification header: 7 bytes of type and name, then version, channel count,
// rate, three bit rates of which the middle one is set, and the two closing bytes. The case with a
// short header cuts this to 20 bytes.
Bytes vorbis(uint32_t channels, uint32_t rate, uint32_t version = 0) {
  Bytes out = "\x01vorbis";
  putLittle(out, version, 4);
  out.push_back(static_cast<char>(channels));
  putLittle(out, rate, 4);
  putLittle(out, 0, 4);
  putLittle(out, 128000, 4);
  putLittle(out, 0, 4);
  return out + "\xB8\x01";  // block sizes 256 and 2048, framing bit
}

// "fLaC" and a first metadata block of `type`, STREAMINFO unless said, which
// counts `total` sample frames (0: not known).
Bytes flac(uint32_t rate, uint32_t channels, uint32_t bits, char type = 0, char length = 34,
           uint64_t total = 0) {
  Bytes out = "fLaC";
  // The high bit marks the block as the last one. `length` changes what the block claims and not
  // what follows, which stays at 34 bytes.
  out += {static_cast<char>(type | '\x80'), '\0', '\0', length};
  Bytes info(34, '\0');
  // The fields are packed without regard to byte borders: 20 bits of rate, 3 of channels less one,
  // 5 of sample bits less one and 36 of total frames. For 44100 Hz (0xAC44), 2 channels and 16
  // bits, bytes 10 to 13 are 0A C4 42 F0. The top 4 bits of the total share byte 13, so a total of
  // 2^35 puts an 8 in its low half.
  info[10] = static_cast<char>(rate >> 12);
  info[11] = static_cast<char>(rate >> 4);
  info[12] = static_cast<char>((rate & 0xF) << 4 | (channels - 1) << 1 | (bits - 1) >> 4);
  info[13] = static_cast<char>(((bits - 1) & 0xF) << 4 | (total >> 32 & 0xF));
  for (int i = 0; i < 4; ++i) info[14 + i] = static_cast<char>(total >> (24 - 8 * i));
  return out + info;
}

TEST(SoundHeaderTest, PlaysOnlyWhatItsHeaderKeepsWithinBounds) {
  struct Case {
    const char* label;
    Bytes bytes;
    const char* format;
    const char* problem;  // a part of it; empty where the sound plays
    uint32_t rate = 0;    // what a sound that plays claims
    uint32_t channels = 0;
    std::optional<uint64_t> frames = std::nullopt;
  };
  // Complete and well formed; the cases that cut a file short take their pieces from it.
  const Bytes mono = wave(pcm(1, 44100), 64);
  const Bytes fmt = riffChunk("fmt ", waveFormat(pcm(1, 44100)));
  const Bytes mp3 = mpegFrame(0xFB, 0x90, 0x44);  // MPEG 1 layer III, 44100 Hz, joint stereo
  Bytes junk;
  // An empty chunk is still a chunk, so these 300 go past the limit of 256 while adding just 8
  // bytes each.
  for (int i = 0; i < 300; ++i) junk += riffChunk("junk", "");
  // MPEG 1 layer III in joint stereo: a VBR header lies past 32 bytes of side
  // information, counting 100 frames of 1152 samples.
  Bytes xing = mp3;
  // Offset 36 is the 4-byte frame header and the 32 bytes of side information. The flag 1 says
  // that a frame count follows, here 0x64 = 100, which makes 100 * 1152 = 115200 sample frames.
  xing.replace(36, 12, Bytes("Xing\0\0\0\x01\0\0\0\x64", 12));
  Bytes vbri = mp3;
  // This kind of header has no flags; its frame count is the last 4 of the 18 bytes, again 100.
  vbri.replace(36, 18, Bytes("VBRI\0\x01\0\0\0\0\0\0\0\0\0\0\0\x64", 18));
  // MPEG 2 layer III in mono, 64 kbit/s at 24000 Hz: past 9 bytes, 10 frames of 576.
  Bytes info = mpegFrame(0xF3, 0x84, 0xC0);
  // Mono MPEG 2 has less side information, so the header starts at 4 + 9 = 13, and 10 * 576 gives
  // 5760 sample frames.
  info.replace(13, 12, Bytes("Info\0\0\0\x01\0\0\0\x0a", 12));
  // An Ogg stream's length comes from the position on its last usable page: 441000 / 44100 Hz = 10
  // s.
  const Bytes tenSeconds = oggPage(Bytes(10, 'x'), 0, 441000);
  Bytes misframed = waveFormat(pcm(2, 44100));
  // Overwrites the low byte of the frame size, which should be 2 channels * 2 bytes = 4.
  misframed[12] = 2;  // a stereo 16-bit frame is 4 bytes
  // A WAV's frames are its data bytes divided by the bytes in a frame, rounded down: 64 bytes of
  // 24-bit stereo give 64 / 6 = 10. An MP3 without a count is measured by its length and bit rate,
  // leaving out the tags before it: 417 bytes at 64 kbit/s last 52.125 ms, or 1251 frames at 24000
  // Hz. At a free bit rate no length can be worked out, so none is expected. Rates and channel
  // counts are tried on both sides of their limits.
  const Case cases[] = {
      {"rate 1", wave(pcm(1, 1, 8), 3000), "WAV", "a rate of 1 Hz"},
      {"rate 7999", wave(pcm(1, 7999), 64), "WAV", "a rate of 7999 Hz"},
      {"rate 8000", wave(pcm(1, 8000), 64), "WAV", "", 8000, 1, 32},
      {"rate 192000", wave(pcm(2, 192000, 24), 64), "WAV", "", 192000, 2, 10},
      {"rate 192001", wave(pcm(2, 192001), 64), "WAV", "a rate of 192001 Hz"},
      {"0 channels", wave(pcm(0, 44100), 64), "WAV", "0 channels"},
      {"8 channels", wave(pcm(8, 44100, 32), 64), "WAV", "", 44100, 8, 2},
      {"9 channels", wave(pcm(9, 44100), 64), "WAV", "9 channels"},
      {"float", wave({3, 2, 48000, 32}, 64), "WAV", "", 48000, 2, 8},
      {"12-bit PCM", wave(pcm(1, 44100, 12), 64), "WAV", "12-bit PCM"},
      {"64-bit float", wave({3, 1, 44100, 64}, 64), "WAV", "64-bit float"},
      {"ADPCM", wave({2, 1, 44100, 4}, 64), "WAV", "format tag 2,"},
      {"extensible PCM", extensible(1, 6, 24), "WAV", "", 48000, 6, 3},
      {"extensible ADPCM", extensible(2, 1, 16), "WAV", "format tag 2,"},
      {"extensible, unknown", extensible(1, 2, 16, Bytes(14, 'x')), "WAV", "sub-format"},
      {"extensible, short", riffWave(riffChunk("fmt ", waveFormat({0xFFFE, 1, 44100, 16}))), "WAV",
       "extensible fmt chunk of 16 bytes"},
      {"frame size", riffWave(riffChunk("fmt ", misframed) + riffChunk("data", "")), "WAV",
       "2 bytes a sample frame, not the 4"},
      {"cut in RIFF", mono.substr(0, 10), "WAV", "ends inside its RIFF header"},
      {"cut in fmt", mono.substr(0, 30), "WAV", "runs past the end"},
      {"cut before data", riffWave(fmt), "WAV", "ends before its data chunk"},
      {"data past the end", mono.substr(0, mono.size() - 1), "WAV", "runs past the end"},
      {"data first", riffWave(riffChunk("data", "ab") + fmt), "WAV", "data before its fmt"},
      {"no fmt", riffWave(riffChunk("LIST", "abc")), "WAV", "ends before its fmt chunk"},
      {"odd chunk first", riffWave(riffChunk("LIST", "abc") + fmt + riffChunk("data", "")), "WAV",
       "", 44100, 1, 0},
      {"300 chunks", riffWave(junk + fmt + riffChunk("data", "")), "WAV", "more than 256 chunks"},
      {"RIFF, not WAVE", Bytes("RIFF\x04\0\0\0AVI ", 12), "RIFF", "not WAVE"},
      // 417 bytes at 128 kbit/s last 26.06 ms: 1149 frames at 44100 Hz.
      {"MP3", mp3, "MP3", "", 44100, 2, 1149},
      {"MP3 after ID3", id3(300) + mp3, "MP3", "", 44100, 2, 1149},
      {"MP3 after two tags", id3(10) + id3(20) + mp3, "MP3", "", 44100, 2, 1149},
      {"MP3 after zeros", id3(10) + Bytes(100, '\0') + mp3, "MP3", "", 44100, 2, 1149},
      {"MPEG 2.5", mpegFrame(0xE3, 0x88, 0xC0), "MP3", "", 8000, 1, 417},           // 64 kbit/s
      {"MPEG 2 layer II", mpegFrame(0xF5, 0x84, 0x00), "MP3", "", 24000, 2, 1251},  // 64 kbit/s
      {"MPEG 1 48000 mono", mpegFrame(0xFB, 0x94, 0xC4), "MP3", "", 48000, 1, 1251},
      {"MP3 with a Xing count", xing, "MP3", "", 44100, 2, 115200},
      {"MP3 with a VBRI count", vbri, "MP3", "", 44100, 2, 115200},
      {"MPEG 2 mono with an Info count", info, "MP3", "", 24000, 1, 5760},
      {"MP3 at a free bit rate", mpegFrame(0xFB, 0x00, 0x44), "MP3", "", 44100, 2},
      {"reserved version", mpegFrame(0xEB, 0x90, 0x44), "MP3", "reserved MPEG version"},
      {"reserved layer", mpegFrame(0xF9, 0x90, 0x44), "MP3", "reserved layer"},
      {"bit rate 15", mpegFrame(0xFB, 0xF0, 0x44), "MP3", "no valid bit rate"},
      {"rate index 3", mpegFrame(0xFB, 0x9C, 0x44), "MP3", "reserved sample rate"},
      {"ID3 past the end", id3(300).substr(0, 200), "MP3", "runs past the end"},
      {"ID3 cut in its header", "ID3\x04", "MP3", "ends inside its ID3 tag's header"},
      {"ID3 size not syncsafe", Bytes("ID3\x04\0\0\0\0\x80\0", 10) + mp3, "MP3", "no valid size"},
      {"ID3, then no frame", id3(10) + flac(44100, 2, 16), "MP3", "no frame header at byte 20"},
      {"ID3, nothing after", id3(10), "MP3", "ends before its first frame"},
      {"Vorbis", oggPage(vorbis(2, 44100)), "Ogg Vorbis", "", 44100, 2, 0},
      {"Vorbis 8 channels", oggPage(vorbis(8, 96000)), "Ogg Vorbis", "", 96000, 8, 0},
      {"Vorbis of 10 s", oggPage(vorbis(2, 44100)) + tenSeconds, "Ogg Vorbis", "", 44100, 2,
       441000},
      // A last page on which no packet ends has no position of its own.
      {"Vorbis ending unpositioned",
       oggPage(vorbis(2, 44100)) + tenSeconds + oggPage(Bytes(10, 'y'), 0, ~uint64_t{0}),
       "Ogg Vorbis", "", 44100, 2, 441000},
      {"Vorbis with a long last page",
       oggPage(vorbis(2, 44100)) + tenSeconds + oggPage(Bytes(60000, 'z'), 0, 882000), "Ogg Vorbis",
       "", 44100, 2, 882000},
      {"Vorbis 0 channels", oggPage(vorbis(0, 44100)), "Ogg Vorbis", "0 channels"},
      {"Vorbis 9 channels", oggPage(vorbis(9, 44100)), "Ogg Vorbis", "9 channels"},
      {"Vorbis 7999 Hz", oggPage(vorbis(1, 7999)), "Ogg Vorbis", "7999 Hz"},
      {"Vorbis 192001 Hz", oggPage(vorbis(1, 192001)), "Ogg Vorbis", "192001 Hz"},
      {"Vorbis version 1", oggPage(vorbis(2, 44100, 1)), "Ogg Vorbis", "Vorbis version 1"},
      {"Vorbis cut", oggPage(vorbis(2, 44100)).substr(0, 40), "Ogg",
       "ends inside its first packet"},
      {"Vorbis header short", oggPage(vorbis(2, 44100).substr(0, 20)), "Ogg Vorbis", "20 bytes"},
      {"Ogg version 1", oggPage(vorbis(2, 44100), 1), "Ogg", "Ogg version 1"},
      {"Opus", oggPage("OpusHead" + Bytes(11, '\x01')), "Ogg Opus", "not among the formats"},
      {"Ogg, other stream", oggPage(Bytes(40, 'x')), "Ogg", "not Vorbis"},
      {"FLAC", flac(44100, 2, 16), "FLAC", "", 44100, 2},
      {"FLAC 192000 Hz 8 channels", flac(192000, 8, 24), "FLAC", "", 192000, 8},
      {"FLAC of 10 s", flac(44100, 2, 16, 0, 34, 441000), "FLAC", "", 44100, 2, 441000},
      {"FLAC of 2^35 frames", flac(44100, 2, 16, 0, 34, uint64_t{1} << 35), "FLAC", "", 44100, 2,
       uint64_t{1} << 35},
      {"FLAC 7999 Hz", flac(7999, 2, 16), "FLAC", "7999 Hz"},
      {"FLAC 192001 Hz", flac(192001, 2, 16), "FLAC", "192001 Hz"},
      {"FLAC 3 bits", flac(44100, 2, 3), "FLAC", "3 bits"},
      {"FLAC, comment first", flac(44100, 2, 16, 4), "FLAC", "does not begin with a STREAMINFO"},
      {"FLAC, short STREAMINFO", flac(44100, 2, 16, 0, 33), "FLAC", "33 bytes, not 34"},
      {"FLAC cut", flac(44100, 2, 16).substr(0, 30), "FLAC", "ends inside its STREAMINFO"},
      {"AIFF",
       Bytes("FORM\0\0\0\x04"
             "AIFF",
             12),
       "AIFF", "not among the formats"},
      {"MIDI", Bytes("MThd\0\0\0\x06", 8), "MIDI", "not among the formats"},
      {"text", "hello", "an unknown format", "not among the formats"},
      {"empty", "", "nothing", "is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const SoundHeader header = check(c.bytes);
    // The format is compared for refused sounds too, since it has to be named even when the sound
    // does not play.
    EXPECT_EQ(header.format, c.format);
    if (*c.problem == '\0') {
      EXPECT_EQ(header.problem, "");
      EXPECT_EQ(header.rate, c.rate);
      EXPECT_EQ(header.channels, c.channels);
      // An unset count equals only another unset one, so a length that is not known is told apart
      // from a length of 0.
      EXPECT_EQ(header.frames, c.frames);
    } else {
      EXPECT_NE(header.problem.find(c.problem), std::string::npos) << header.problem;
    }
  }
}

// A large file costs no more to check than a small one.
TEST(SoundHeaderTest, ReadsOnlyTheHeader) {
  // Lies ahead of the fmt chunk, so the reader has to step over it by its stated length to get
  // there.
  const Bytes list = riffChunk("LIST", Bytes(300, 'i'));
  const Bytes fmt = riffChunk("fmt ", waveFormat(pcm(2, 44100)));
  const Bytes mp3 = mpegFrame(0xFB, 0x90, 0x44);
  for (const Bytes& bytes :
       {riffWave(list + fmt + riffChunk("data", Bytes(1 << 20, '\0'))), id3(1 << 20) + mp3 + mp3}) {
    size_t read = 0;
    EXPECT_EQ(check(bytes, &read).problem, "");
    // Both files hold more than 1 MiB, the one in its data chunk and the other in its tag, so
    // reading through either would go far past this bound.
    EXPECT_LT(read, 8192U);
  }
}

}  // namespace
}  // namespace engine::testing
