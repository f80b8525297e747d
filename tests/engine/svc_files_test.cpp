/*
 * Checks that readRegularFile returns the contents of a regular file within a byte bound, and
 * otherwise returns nothing and puts the reason in `problem`. The files, links, folder and FIFO it
 * is tried on are made in a folder that is fresh for each test and removed afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/files.h"
#include "tests/test_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilesTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = tests::freshTestFolder("svc_files_"); }
  // Links are removed as links, so what they point to, such as /dev/zero, is left alone.
  void TearDown() override { fs::remove_all(folder_); }
  [[nodiscard]] std::string at(const char* name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

TEST_F(FilesTest, ReadsARegularFileUpToItsBound) {
  std::ofstream(at("ten")) << "0123456789";
  std::string problem;
  EXPECT_EQ(readRegularFile(at("ten"), 10, problem), "0123456789");
  // The bound is inclusive: ten bytes pass at 10 and are refused at 9.
  EXPECT_EQ(readRegularFile(at("ten"), 9, problem), std::nullopt);
  EXPECT_EQ(problem, "holds 10 bytes, more than 9");
  std::ofstream(at("empty")).close();
  // An empty file gives an empty string, which differs from the nullopt of a refusal.
  EXPECT_EQ(readRegularFile(at("empty"), 0, problem), "");
  // A link to a regular file is read as the file.
  fs::create_symlink(at("ten"), at("link"));
  EXPECT_EQ(readRegularFile(at("link"), 10, problem), "0123456789");
}

// Every one of these is refused at once: none blocks and none is read.
TEST_F(FilesTest, RefusesWhatIsNotARegularFileWithoutWaiting) {
  ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", at("zero"));
  fs::create_directory(at("folder"));
  fs::create_symlink(at("nowhere"), at("dangling"));
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {at("fifo"), "is a FIFO, not a regular file"},
      {at("zero"), "is a character device, not a regular file"},
      {"/dev/urandom", "is a character device, not a regular file"},
      {at("folder"), "is a folder, not a regular file"},
      {at("missing"), "does not exist"},
      {at("dangling"), "does not exist"},
      {"", "is an empty name"},
  };
  const auto start = std::chrono::steady_clock::now();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string problem;
    EXPECT_EQ(readRegularFile(c.path, 1 << 20, problem), std::nullopt);
    EXPECT_EQ(problem, c.problem);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // A dangling link cannot be read, yet the name is taken, so `nothingAt` must answer false.
  EXPECT_FALSE(nothingAt(at("dangling")));
  EXPECT_TRUE(nothingAt(at("missing")));
}

}  // namespace
}  // namespace engine
