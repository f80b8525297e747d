/*
 * Builds a scene with a sprite, a missing picture, text, a progress bar, particles, a skeleton and
 * a clipped shape, draws it through the headless backend's renderer and saves a screenshot. The
 * file is then decoded by a small PNG reader that needs zlib alone, so the check does not lean on
 * the engine's own image loading. The decoded pixels are judged by size, by the number of distinct
 * colours and by a few sampled points around the clip.
 */
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "media_fixture.h"

namespace engine::testing {
namespace {

// Each byte that is shifted is widened to unsigned first; a plain int would have its sign bit
// reached by a top byte of 128 or more.
uint32_t bigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Just enough PNG reading to see the pixels of an 8-bit RGB or RGBA file.
struct Png {
  uint32_t width = 0, height = 0;
  int channels = 0;
  std::vector<unsigned char> pixels;

  explicit Png(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
    std::vector<unsigned char> packed;
    // Starts past the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, the data and
    // a 4-byte checksum, hence the step of 12 + length; the checksum is not verified.
    for (size_t at = 8; at + 8 <= file.size();) {
      const uint32_t length = bigEndian(&file[at]);
      const std::string type(file.begin() + static_cast<long>(at) + 4,
                             file.begin() + static_cast<long>(at) + 8);
      const unsigned char* data = &file[at + 8];
      if (type == "IHDR") {
        width = bigEndian(data);
        height = bigEndian(data + 4);
        // Colour type 6 is RGBA; everything else is taken as RGB, which holds for the two kinds
        // this reader accepts.
        channels = data[9] == 6 ? 4 : 3;
      }
      // The compressed stream may be split over several IDAT chunks, so they are joined before
      // being inflated once.
      if (type == "IDAT") packed.insert(packed.end(), data, data + length);
      at += 12 + length;
    }
    const size_t stride = width * static_cast<size_t>(channels);
    // Every row is preceded by one filter byte, so a row takes stride + 1 bytes here but stride
    // bytes in pixels.
    std::vector<unsigned char> raw((stride + 1) * height);
    uLongf rawSize = raw.size();
    // On failure pixels stays empty, which is what the test checks before it samples anything.
    if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK) return;
    pixels.assign(stride * height, 0);
    const auto bpp = static_cast<size_t>(channels);
    for (size_t y = 0; y < height; ++y) {
      const unsigned char filter = raw[y * (stride + 1)];
      const unsigned char* row = &raw[y * (stride + 1) + 1];
      unsigned char* out = &pixels[y * stride];
      const unsigned char* up = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
      for (size_t x = 0; x < stride; ++x) {
        // The neighbours come from rows already decoded: a is the same channel one pixel left, b
        // the one above, c the one above left. Those outside the picture count as 0.
        const int a = x >= bpp ? out[x - bpp] : 0;
        const int b = up ? up[x] : 0;
        const int c = up && x >= bpp ? up[x - bpp] : 0;
        int predicted = 0;
        if (filter == 1) predicted = a;
        if (filter == 2) predicted = b;
        if (filter == 3) predicted = (a + b) / 2;
        // The Paeth filter picks the neighbour nearest to a + b - c, ties going to a, then b. With
        // a 10, b 20 and c 12, p is 18 and the distances are 8, 2 and 6, so b is used.
        if (filter == 4) {
          const int p = a + b - c;
          const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        // The cast wraps the sum modulo 256, as PNG filtering requires: 250 + 10 gives 4.
        out[x] = static_cast<unsigned char>(row[x] + predicted);
      }
    }
  }
};

class ScreenshotTest : public MediaTest {};

TEST_F(ScreenshotTest, HeadlessFrameIsWrittenWithoutADisplay) {
  ASSERT_TRUE(backend_->headless());
  auto* real = Sprite::create("box.png");
  real->setPosition(100, 900);
  real->setScale(4);
  scene_->addChild(real);
  auto* missing = Sprite::create("not_there.png");
  missing->setPosition(300, 900);
  scene_->addChild(missing);
  auto* label =
      Label::createWithTTF("Screenshot", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40);
  label->setPosition(384, 700);
  scene_->addChild(label);
  auto* bar = ProgressTimer::create(Sprite::create("box.png"));
  bar->setType(ProgressTimer::Type::Bar);
  bar->setMidpoint({0, 0.5F});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(150);
  bar->setScale(5);
  bar->setPosition(600, 700);
  scene_->addChild(bar);
  auto* sparks = ParticleSystem::create("sparks.plist");
  sparks->setPosition(384, 400);
  scene_->addChild(sparks);
  auto* figure = SkeletonNode::create("nobody.json", "nobody.atlas");
  figure->setPosition(150, 100);
  scene_->addChild(figure);
  auto* stencil = DrawNode::create();
  stencil->drawSolidRect({0, 0}, {100, 100}, {1, 1, 1, 1});
  auto* clip = ClippingNode::create(stencil);
  clip->setPosition(500, 100);
  auto* dot = DrawNode::create();
  dot->drawDot({50, 50}, 200, {0, 0, 1, 1});
  clip->addChild(dot);
  scene_->addChild(clip);
  advance(0.2F);

  Renderer* renderer = backend_->renderer();
  ASSERT_NE(renderer, nullptr);
  Director::instance().draw(*renderer);
  const auto path = std::filesystem::temp_directory_path() / "media_screenshot_test.png";
  // A file left by an earlier run must not pass for this run's screenshot.
  std::filesystem::remove(path);
  ASSERT_TRUE(backend_->screenshot(path.string()));

  Png png(path.string());
  EXPECT_EQ(png.width, 768U);
  EXPECT_EQ(png.height, 1024U);
  ASSERT_FALSE(png.pixels.empty());
  std::set<uint32_t> colours;
  const auto channels = static_cast<size_t>(png.channels);
  for (size_t i = 0; i + channels <= png.pixels.size(); i += channels) {
    colours.insert((uint32_t{png.pixels[i]} << 16) | (uint32_t{png.pixels[i + 1]} << 8) |
                   png.pixels[i + 2]);
  }
  EXPECT_GT(colours.size(), 10U);
  // The clipped dot stays inside the stencil's 100 x 100 box (frame y runs down).
  auto blueAt = [&](size_t x, size_t yUp) {
    // Turns a y counted upwards into a row counted downwards: (550, 150) lies in row 873, at pixel
    // 873 * 768 + 550.
    const size_t at = ((1024 - 1 - yUp) * 768 + x) * channels;
    return png.pixels[at + 2] > 200 && png.pixels[at] < 50;
  };
  // The clip sits at (500, 100), so its box spans x 500 to 600 and y 100 to 200. The dot is
  // centred on (550, 150) with radius 200 and would cover the two outside points, each 100 away,
  // if it were not clipped.
  EXPECT_TRUE(blueAt(550, 150));
  EXPECT_FALSE(blueAt(650, 150));
  EXPECT_FALSE(blueAt(550, 250));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine::testing
