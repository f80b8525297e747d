// A picture file says its own size, and decoding allocates all of it: one
// whose header claims more than 8192 pixels a side is refused before it is
// decoded and stands in, so a file of a few bytes cannot take gigabytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/texture_cache.h"
#include "tests/engine/media_fixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

void putBig(Bytes& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
void putLittle(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Just the start of each format, as far as its size; the rest never gets read.
Bytes png(uint32_t w, uint32_t h) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  putBig(out, w, 4);
  putBig(out, h, 4);
  out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return out;
}
Bytes gif(uint32_t w, uint32_t h) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  putLittle(out, w, 2);
  putLittle(out, h, 2);
  out.insert(out.end(), {0, 0, 0, ';'});
  return out;
}
Bytes bmp(uint32_t w, int32_t h) {
  Bytes out = {'B', 'M'};
  out.resize(18, 0);
  putLittle(out, w, 4);
  putLittle(out, static_cast<uint32_t>(h), 4);
  out.resize(54, 0);
  return out;
}
// A comment segment before the frame header, as editors write them.
Bytes jpeg(uint32_t w, uint32_t h) {
  Bytes out = {0xFF, 0xD8, 0xFF, 0xFE, 0, 6, 'n', 'o', 't', 'e'};
  out.insert(out.end(), {0xFF, 0xC0, 0, 17, 8});
  putBig(out, h, 2);
  putBig(out, w, 2);
  out.insert(out.end(), {3, 0, 0});
  return out;
}

class PictureBoundsTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    folder_ = fs::path(::testing::TempDir()) /
              ("picture_bounds_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
    fs::copy_file(fs::path(BRINLOFT_TEST_DATA) / "media" / "figure.png", folder_ / "figure.png",
                  fs::copy_options::overwrite_existing);
    Assets::instance().reset();
    Assets::instance().setRoot(folder_.string());
    TextureCache::instance().removeAll();
  }
  void TearDown() override {
    MediaTest::TearDown();
    fs::remove_all(folder_);
  }
  void write(const std::string& name, const Bytes& bytes) {
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  fs::path folder_;
};

TEST_F(PictureBoundsTest, APictureClaimingMoreThanItsBoundStandsInUnread) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"wide.png", png(50000, 10)},     {"tall.png", png(10, 8193)},
      {"huge.gif", gif(65535, 65535)},  {"huge.bmp", bmp(40000, 40000)},
      {"flipped.bmp", bmp(10, -40000)}, {"huge.jpg", jpeg(65000, 65000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.name, c.bytes);
    ::testing::internal::CaptureStderr();
    Texture* texture = TextureCache::instance().get(c.name);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(texture->isPlaceholder());
    EXPECT_EQ(texture->size(), Size(64, 64));
    EXPECT_NE(errors.find("more than 8192 a side"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cannot be read: using a stand-in"), std::string::npos) << errors;
  }
  // A picture within its bound is read as before.
  Texture* figure = TextureCache::instance().get("figure.png");
  EXPECT_FALSE(figure->isPlaceholder());
}

}  // namespace
}  // namespace engine::testing
