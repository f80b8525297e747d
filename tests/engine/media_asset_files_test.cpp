// Asset files read whole are read only when they are regular files within
// their bound: a huge file or a FIFO under an asset's name stands in at once,
// with a warning, and nothing waits on it.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/particle_system.h"
#include "engine/skeleton.h"
#include "media_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AssetFilesTest : public testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    folder_ = fs::path(::testing::TempDir()) / "media_asset_files";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    MediaTest::TearDown();
    fs::remove_all(folder_);
  }
  // A file of `bytes` that takes no room on the disk.
  void sparse(const char* name, size_t bytes) const {
    std::ofstream(folder_ / name).close();
    fs::resize_file(folder_ / name, bytes);
  }

  fs::path folder_;
};

TEST_F(AssetFilesTest, AFilePastItsBoundOrAFifoStandsInWithAWarning) {
  sparse("huge.plist", kLargestAssetText + 1);
  sparse("huge.json", kLargestAssetText + 1);
  std::ofstream(folder_ / "huge.atlas") << "";
  ASSERT_EQ(mkfifo((folder_ / "placeholders.txt").c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(warningsWith("placeholders.txt is a FIFO, not a regular file: not read",
                         [&] { Assets::instance().setRoot(folder_.string()); }),
            1);
  EXPECT_EQ(Assets::instance().placeholderSize("any.png"), Size(64, 64));
  const std::string tooLarge = "more than " + std::to_string(kLargestAssetText);
  EXPECT_EQ(warningsWith(tooLarge,
                         [&] {
                           ParticleSystem* system = ParticleSystem::create("huge.plist");
                           ASSERT_NE(system, nullptr);
                           scene_->addChild(system);
                         }),
            1);
  EXPECT_EQ(warningsWith(tooLarge,
                         [&] {
                           SkeletonNode* figure = SkeletonNode::create("huge.json", "huge.atlas");
                           ASSERT_NE(figure, nullptr);
                           scene_->addChild(figure);
                         }),
            1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace engine
