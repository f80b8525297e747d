// A picture is told by its own bytes, whatever its name, and decoding
// allocates all of it at once from the size its header claims: a picture of
// another format, or one claiming more than 8192 pixels a side in any of its
// frames, is never decoded and stands in, so a file of a few bytes cannot take
// gigabytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/texture_cache.h"
#include "tests/engine/media_fixture.h"
#include "tests/test_folder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

void putBig(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
}
void putLittle(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

std::string fixture(const std::string& name) {
  std::ifstream in(fs::path(BRINLOFT_TEST_DATA) / "media" / name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string pngChunk(const char* type, const std::string& data) {
  std::string chunk;
  putBig(chunk, static_cast<uint32_t>(data.size()), 4);
  chunk += std::string(type) + data;
  const auto* typed = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  putBig(chunk, static_cast<uint32_t>(crc32(0, typed, static_cast<uInt>(data.size() + 4))), 4);
  return chunk;
}

// A PNG of `w` x `h` clear pixels, or with `pixels` false only its header.
std::string png(uint32_t w, uint32_t h, bool pixels = false) {
  std::string header;
  putBig(header, w, 4);
  putBig(header, h, 4);
  header += std::string("\x08\x06\0\0\0", 5);
  std::string out = "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header);
  if (pixels) {
    const std::string rows(static_cast<size_t>(h) * (1 + 4 * w), '\0');
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    EXPECT_EQ(
        compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                 reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size())),
        Z_OK);
    packed.resize(size);
    out += pngChunk("IDAT", packed);
  }
  return out + pngChunk("IEND", "");
}

// A GIF whose screen holds one image of `w` x `h` of which `coded` pixels are
// coded (then an image of `second` pixels a side, when not 0). Each pixel is
// coded alone after a clear code, so every code stays 3 bits wide.
std::string gif(uint16_t screenW, uint16_t screenH, uint16_t w, uint16_t h, size_t coded,
                uint16_t second = 0) {
  std::string out = "GIF89a";
  putLittle(out, screenW, 2);
  putLittle(out, screenH, 2);
  out += std::string("\x81\0\0", 3);  // a global table of 4 colours
  out += std::string("\0\0\0\xff\xff\xff\xc0\x30\x30\x30\x30\xc0", 12);
  out += std::string("!\xf9\x04\0\0\0\0\0", 8);  // an extension, as editors write
  const auto image = [&](uint16_t imageW, uint16_t imageH, size_t pixels) {
    out += ',';
    putLittle(out, 0, 4);
    putLittle(out, imageW, 2);
    putLittle(out, imageH, 2);
    out += std::string("\0\x02", 2);
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    const auto code = [&](uint32_t value) {
      bits |= value << count;
      count += 3;
      for (; count >= 8; count -= 8, bits >>= 8) data += static_cast<char>(bits);
    };
    for (size_t i = 0; i < pixels; ++i) {
      code(4);
      code(i % 4);
    }
    code(5);
    if (count > 0) data += static_cast<char>(bits);
    for (size_t at = 0; at < data.size(); at += 255) {
      const std::string block = data.substr(at, 255);
      out += static_cast<char>(block.size()) + block;
    }
    out += '\0';
  };
  image(w, h, coded);
  if (second != 0) image(second, second, 1);
  return out + ';';
}

// A GIF of a 1 x 1 screen whose image, of `w` x `h` with codes `codeBits`
// wide, holds another image of 24000 x 24000 among its coded bytes. A decoder
// that cannot start the first image looks for the next one there.
std::string gifHidingAnImage(uint16_t w, uint16_t h, char codeBits) {
  std::string out("GIF89a\x01\0\x01\0\0\0\0,\0\0\0\0", 18);
  putLittle(out, w, 2);
  putLittle(out, h, 2);
  out += std::string("\0", 1) + codeBits;
  const std::string inside(",\0\0\0\0\xc0\x5d\xc0\x5d\0\x02\x02\x4c\x01\0", 15);
  return out + static_cast<char>(inside.size()) + inside + std::string("\0;", 2);
}

// A BMP of 24-bit pixels, all of them when `pixels`: in the 40-byte header, or
// in the oldest one, of 12 bytes, with 16-bit sizes.
std::string bmp(uint32_t w, int32_t h, bool pixels = false, bool oldest = false) {
  const uint32_t row = (3 * w + 3) / 4 * 4;
  const uint32_t header = oldest ? 12 : 40;
  const uint32_t data = pixels ? row * static_cast<uint32_t>(h < 0 ? -h : h) : 0;
  std::string out = "BM";
  putLittle(out, 14 + header + data, 4);
  putLittle(out, 0, 4);
  putLittle(out, 14 + header, 4);
  putLittle(out, header, 4);
  putLittle(out, w, oldest ? 2 : 4);
  putLittle(out, static_cast<uint32_t>(h), oldest ? 2 : 4);
  putLittle(out, 1, 2);
  putLittle(out, 24, 2);
  if (!oldest) out += std::string(24, '\0');
  return out + std::string(data, '\x40');
}

// The fixture JPEG, its frame header claiming `w` x `h` after `fill` fill
// bytes, as a decoder allows before any marker.
std::string jpeg(uint16_t w, uint16_t h, int fill = 0) {
  std::string out = fixture("small.jpg");
  const size_t frame = out.find("\xff\xc0");
  EXPECT_NE(frame, std::string::npos);
  std::string size;
  putBig(size, h, 2);
  putBig(size, w, 2);
  out.replace(frame + 5, 4, size);
  return out.insert(frame, static_cast<size_t>(fill), '\xff');
}

// The fixture JPEG with a second frame header after its coded data.
std::string jpegWithSecondFrame(uint16_t w, uint16_t h) {
  std::string frame("\xff\xc0\0\x11\x08", 5);
  putBig(frame, h, 2);
  putBig(frame, w, 2);
  frame += std::string("\x03\x01\x11\0\x02\x11\x01\x03\x11\x01", 10);
  std::string out = fixture("small.jpg");
  return out.insert(out.size() - 2, frame);
}

struct Refused {
  const char* name;
  std::string bytes;
  const char* says;
};

class PictureBoundsTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    folder_ = tests::freshTestFolder("picture_bounds_");
    for (const char* name : {"figure.png", "small.jpg", "small_progressive.jpg"}) {
      fs::copy_file(fs::path(BRINLOFT_TEST_DATA) / "media" / name, folder_ / name,
                    fs::copy_options::overwrite_existing);
    }
    Assets::instance().reset();
    Assets::instance().setRoot(folder_.string());
    TextureCache::instance().removeAll();
  }
  void TearDown() override {
    MediaTest::TearDown();
    fs::remove_all(folder_);
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // The texture of `name`, with what was said on the way.
  static Texture* load(const std::string& name, std::string& said) {
    ::testing::internal::CaptureStderr();
    Texture* texture = TextureCache::instance().get(name);
    said = ::testing::internal::GetCapturedStderr();
    return texture;
  }
  // Each stands in, saying why; none reaches a decoder.
  void expectEachStandsIn(const std::vector<Refused>& cases) {
    for (const Refused& c : cases) {
      SCOPED_TRACE(c.name);
      write(c.name, c.bytes);
      std::string said;
      const Texture* texture = load(c.name, said);
      EXPECT_TRUE(texture->isPlaceholder());
      EXPECT_EQ(texture->size(), Size(64, 64));
      EXPECT_NE(said.find(c.says), std::string::npos) << said;
      EXPECT_NE(said.find(": not read"), std::string::npos) << said;
      EXPECT_NE(said.find(std::string("\"") + c.name + "\" cannot be read: using a stand-in"),
                std::string::npos)
          << said;
    }
  }
  fs::path folder_;
};

TEST_F(PictureBoundsTest, APictureClaimingMoreThanItsBoundInAnyFrameStandsInUnread) {
  const std::vector<Refused> cases = {
      {"wide.png", png(50000, 10), "claims 50000 x 10 pixels, more than 8192 a side"},
      {"tall.png", png(10, 8193), "claims 10 x 8193 pixels"},
      {"huge.gif", gif(65535, 65535, 1, 1, 1), "claims 65535 x 65535 pixels"},
      {"inner.gif", gif(1, 1, 24000, 24000, 1), "claims 24000 x 24000 pixels"},
      {"later.gif", gif(2, 2, 2, 2, 4, 9000), "claims 9000 x 9000 pixels"},
      {"huge.bmp", bmp(40000, 40000), "claims 40000 x 40000 pixels"},
      {"flipped.bmp", bmp(10, -40000), "claims 10 x 40000 pixels"},
      {"oldest.bmp", bmp(9000, 2, false, true), "claims 9000 x 2 pixels"},
      {"huge.jpg", jpeg(65000, 65000), "claims 65000 x 65000 pixels"},
      {"padded.jpg", jpeg(20000, 20000, 1), "claims 20000 x 20000 pixels"},
      {"much_padded.jpg", jpeg(20000, 30, 5), "claims 20000 x 30 pixels"},
      {"second_frame.jpg", jpegWithSecondFrame(30000, 20), "claims 30000 x 20 pixels"},
  };
  expectEachStandsIn(cases);
}

// Only PNG, JPEG, GIF and BMP are decoded: another format, or one of these whose
// blocks cannot be followed, stands in under the name of what it is.
TEST_F(PictureBoundsTest, APictureThatIsNoneOfTheDecodedFormatsStandsInNamingWhatItIs) {
  std::string stray = gif(2, 2, 2, 2, 4);
  stray.insert(33, "x");
  const std::vector<Refused> cases = {
      {"drawing.png",
       "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16000\" "
       "height=\"16000\"><rect width=\"100%\" height=\"100%\" fill=\"#c33\"/></svg>\n",
       "is SVG, not PNG, JPEG, GIF or BMP"},
      {"pixmap.png", "P6\n20000 20000\n255\n" + std::string(64, '\x7f'), "is PNM, not PNG"},
      {"photo.png", std::string("RIFF\x24\0\0\0WEBPVP8L", 16) + std::string(32, '\0'),
       "is WebP, not PNG"},
      {"scan.png", std::string(44, '\0') + std::string("TRUEVISION-XFILE.\0", 18),
       "is TGA, not PNG"},
      {"notes.png", "a page of notes\n", "is in no format known here, not PNG, JPEG, GIF or BMP"},
      {"empty.png", "", "is empty"},
      {"cut.png", png(10, 10).substr(0, 20), "is a PNG that gives no size"},
      {"stray.gif", stray, "is a GIF with a block of no known kind at byte 33"},
      {"no_pixels.gif", gifHidingAnImage(0, 0, 2), "is a GIF whose image at byte 13 has no pixels"},
      {"wide_codes.gif", gifHidingAnImage(2, 2, 13),
       "is a GIF whose image at byte 13 has codes wider than 12 bits"},
      {"tables_only.jpg", std::string("\xff\xd8\xff\xfe\0\x04hi\xff\xd9", 10),
       "is a JPEG that gives no size"},
  };
  expectEachStandsIn(cases);
}

TEST_F(PictureBoundsTest, AGoodPictureOfEachDecodedFormatLoadsWithItsSize) {
  const struct {
    const char* name;
    std::string bytes;  // empty for a fixture of that name
    Size size;
  } cases[] = {
      {"figure.png", "", Size(32, 32)},
      {"clear.png", png(7, 5, true), Size(7, 5)},
      {"small.jpg", "", Size(20, 12)},
      {"small_progressive.jpg", "", Size(20, 12)},
      {"padded.jpg", jpeg(20, 12, 3), Size(20, 12)},
      {"small.gif", gif(3, 2, 3, 2, 6), Size(3, 2)},
      {"small.bmp", bmp(5, 3, true), Size(5, 3)},
      {"flipped.bmp", bmp(5, -3, true), Size(5, 3)},
      {"oldest.bmp", bmp(6, 2, true, true), Size(6, 2)},
      // A name says nothing of what a file is.
      {"really_a_gif.png", gif(4, 4, 4, 4, 16), Size(4, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) write(c.name, c.bytes);
    std::string said;
    Texture* texture = load(c.name, said);
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->size(), c.size);
    EXPECT_EQ(said, "");
  }
}

// Coded data that is wrong, behind a header that is right, is met by the
// decoder alone: it must decode or stand in, never crash. The first is a GIF
// of 2 x 16 that once brought down the image library's own GIF decoder.
TEST_F(PictureBoundsTest, AGifWithWrongCodedDataDecodesOrStandsIn) {
  std::vector<std::string> files = {
      std::string("GIF89a\x02\x00\x10\x00\x80\x00\x00\x00\x00\x00\x00\x00\x00"
                  ",\x00\x00\x00\x00\x02\x00\x10\x00\x00\x02\x08\x0d\xc5Y\xc1~\xb0\x82"
                  "\xcb\x00;",
                  41)};
  std::mt19937 random(5);
  for (int i = 0; i < 300; ++i) {
    std::string coded(1 + random() % 40, '\0');
    for (char& byte : coded) byte = static_cast<char>(random());
    files.push_back(std::string("GIF89a\x02\x00\x10\x00\x80\x00\x00\x00\x00\x00\x00\x00\x00"
                                ",\x00\x00\x00\x00\x02\x00\x10\x00\x00\x02",
                                30) +
                    static_cast<char>(coded.size()) + coded + std::string("\x00;", 2));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string name = "coded" + std::to_string(i) + ".gif";
    write(name, files[i]);
    std::string said;
    const Texture* texture = load(name, said);
    EXPECT_EQ(texture->size(), texture->isPlaceholder() ? Size(64, 64) : Size(2, 16)) << name;
  }
}

// A picture packed into a particle file is judged as a file is.
TEST_F(PictureBoundsTest, AnEmbeddedPictureIsJudgedAsAFileIs) {
  const auto embed = [&](const std::string& bytes) {
    return backend_->media().addImage("sparks.plist#embedded",
                                      std::vector<unsigned char>(bytes.begin(), bytes.end()));
  };
  EXPECT_EQ(embed(gif(3, 2, 3, 2, 6)), Size(3, 2));
  std::optional<Size> size;
  EXPECT_EQ(warningsWith("\"sparks.plist#embedded\" claims 24000 x 24000 pixels",
                         [&] { size = embed(gif(1, 1, 24000, 24000, 1)); }),
            1);
  EXPECT_EQ(size, std::nullopt);
  EXPECT_EQ(warningsWith("\"sparks.plist#embedded\" is PNM",
                         [&] { size = embed("P6\n20000 20000\n255\n"); }),
            1);
  EXPECT_EQ(size, std::nullopt);
}

// Nothing under a picture's path makes the game wait, and a file is read only
// up to its bound.
TEST_F(PictureBoundsTest, APictureFileIsReadWithoutWaitingAndWithinItsBound) {
  const std::string fifo = (folder_ / "fifo.png").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = (folder_ / "large.png").string();
  write("large.png", png(10, 10, true));
  fs::resize_file(large, (size_t{64} << 20) + 1);
  platform::Media& media = backend_->media();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(warningsWith("is a FIFO, not a regular file",
                         [&] { EXPECT_EQ(media.imageSize(fifo), std::nullopt); }),
            1);
  EXPECT_EQ(warningsWith("holds 67108865 bytes, more than 67108864",
                         [&] { EXPECT_EQ(media.imageSize(large), std::nullopt); }),
            1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// How far the peak memory rises, in KiB, while `body` runs in a child process:
// a child's peak starts afresh, whatever this process took before.
template <class Body>
long peakRiseInChild(Body body) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    const long before = peakKiB();
    body();
    const long rise = peakKiB() - before;
    _exit(write(channel[1], &rise, sizeof rise) == sizeof rise ? 0 : 1);
  }
  close(channel[1]);
  long rise = -1;
  if (read(channel[0], &rise, sizeof rise) != sizeof rise) rise = -1;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return rise;
}

// Each of these, under 2 KB, would decode to 576 MB or more.
TEST_F(PictureBoundsTest, ARefusedPictureTakesFarLessMemoryThanItWouldDecodeTo) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"padded.jpg", jpeg(20000, 20000, 1)},
      {"inner.gif", gif(1, 1, 24000, 24000, 1)},
      {"drawing.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16000\" height=\"16000\"><rect "
       "width=\"100%\" height=\"100%\" fill=\"#c33\"/></svg>"},
      {"pixmap.png", "P6\n20000 20000\n255\n" + std::string(64, '\x7f')},
  };
  // The measure itself: a good picture of 16 MiB decoded does show.
  write("large.png", png(2048, 2048, true));
  EXPECT_GE(peakRiseInChild([] { TextureCache::instance().get("large.png"); }), 16 * 1024);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(c.bytes.size(), 2048U);
    write(c.name, c.bytes);
    const long rise = peakRiseInChild([&] { TextureCache::instance().get(c.name); });
    EXPECT_GE(rise, 0);
    EXPECT_LT(rise, 64 * 1024);
  }
}

}  // namespace
}  // namespace engine::testing
