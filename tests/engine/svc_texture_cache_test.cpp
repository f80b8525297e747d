// Pictures by name: one texture a name, placeholders for missing files, and
// nodes that keep what they hold when the cache lets go.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "tests/test_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class TextureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = tests::freshTestFolder("svc_texture_cache_");
    // A line is a name, a width and a height, and the name may hold spaces. The bad line stands in
    // the middle to show that the entries after it still count.
    std::ofstream(folder_ / "placeholders.txt") << "KVT Wide Board.png 300 120\n"
                                                   "broken line\n"
                                                   "tall.png 40 500\n";
    Assets::instance().reset();
    Assets::instance().setRoot(folder_.string());
    // The cache is shared by the process, so a texture from an earlier test would otherwise be
    // reused and its warning would be missing.
    TextureCache::instance().removeAll();
  }
  void TearDown() override {
    Director::instance().reset();
    Assets::instance().reset();
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(TextureCacheTest, MissingPicturesTakeTheirTableSizeAndWarnOncePerName) {
  testing::internal::CaptureStderr();
  Ptr<Sprite> wide = Sprite::create("KVT Wide Board.png");
  Ptr<Sprite> tall = Sprite::create("tall.png");
  Ptr<Sprite> plain = Sprite::create("plain.png");
  Ptr<Sprite> again = Sprite::create("plain.png");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(wide->contentSize(), Size(300, 120));
  EXPECT_EQ(tall->contentSize(), Size(40, 500));
  // Not in the table, so it gets the default size.
  EXPECT_EQ(plain->contentSize(), Size(64, 64));
  EXPECT_TRUE(plain->texture()->isPlaceholder());
  EXPECT_EQ(wide->texture()->caption(), "KVT Wide Board") << "a stand-in shows its name";
  // Four sprites but three names: the second plain.png comes from the cache without a warning.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 3) << errors;

  plain->setTexture("KVT Wide Board.png");
  EXPECT_EQ(plain->contentSize(), Size(300, 120)) << "the content size follows the picture";
}

TEST_F(TextureCacheTest, OneTextureANameAndNodesKeepTheirsAfterRemoveAll) {
  TextureCache& cache = TextureCache::instance();
  Ptr<Sprite> sprite = Sprite::create("ball.png");
  // A bare pointer that owns nothing; it stays valid after removeAll because the sprite still
  // holds its reference.
  Texture* held = sprite->texture();
  EXPECT_EQ(cache.get("ball.png"), held);
  EXPECT_EQ(held->referenceCount(), 2) << "the cache and the sprite";

  cache.removeAll();
  EXPECT_EQ(held->referenceCount(), 1);
  EXPECT_EQ(sprite->texture()->name(), "ball.png");
  // The old texture is still alive, so a new one cannot have been given its address, and different
  // pointers do prove a fresh load.
  EXPECT_NE(cache.get("ball.png"), held) << "the next lookup loads afresh";
}

}  // namespace
}  // namespace engine
