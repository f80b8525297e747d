// A font file that cannot be read is said once, as a picture is, and its text
// is drawn in the fallback font. When not even the fallback opens, one warning
// says that text cannot be drawn and which package brings the fallback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/label.h"
#include "tests/engine/media_fixture.h"
#include "tests/test_folder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Builds a fresh folder of fonts for each test from the fallback font's own bytes: one whole, one
// cut to 1000 bytes and one empty. The folder is the asset root, so labels name a font by its bare
// file name, while calls straight to the backend's media take the full path from at(). The tests
// capture stderr to count warnings, then compare text sizes and recorded batches to tell which
// font, if any, did the drawing.
class UnreadableFontTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    folder_ = tests::freshTestFolder("unreadable_font_");
    std::ifstream in(platform::kFallbackFont, std::ios::binary);
    std::stringstream font;
    font << in.rdbuf();
    // A fallback font that is not installed reads as an empty string. Stopping here keeps
    // whole.ttf from being one more unreadable font, and makes sure the 1000 bytes of cut.ttf are
    // a real truncation.
    ASSERT_GT(font.str().size(), 100000U);
    std::ofstream(folder_ / "whole.ttf", std::ios::binary) << font.str();
    std::ofstream(folder_ / "cut.ttf", std::ios::binary) << font.str().substr(0, 1000);
    std::ofstream(folder_ / "empty.ttf").close();
    Assets::instance().setRoot(folder_.string());
  }
  void TearDown() override {
    MediaTest::TearDown();
    fs::remove_all(folder_);
  }
  [[nodiscard]] std::string at(const char* name) const { return (folder_ / name).string(); }
  // Lines of `said` holding `text`.
  static int count(const std::string& said, const std::string& text) {
    int found = 0;
    for (size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) {
      ++found;
    }
    return found;
  }

  fs::path folder_;
};

TEST_F(UnreadableFontTest, AnUnreadableFontIsSaidOnceAndItsTextDrawnInTheFallback) {
  // The yardstick: a label whose own font is unreadable must measure exactly as the fallback does
  // at the same 20 points.
  const std::optional<Size> fallback =
      backend_->media().textSize(platform::kFallbackFont, 20, "Next");
  ASSERT_TRUE(fallback);
  for (const char* name : {"empty.ttf", "cut.ttf"}) {
    SCOPED_TRACE(name);
    RecordingRenderer recorder;
    Label* label = nullptr;
    ::testing::internal::CaptureStderr();
    label = Label::createWithTTF("Next", name, 20);
    // Another size opens the file again.
    Label::createWithTTF("Next", name, 30);
    label->draw(recorder, Transform::identity());
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Two sizes and a draw give three chances to complain, yet one line is expected. It names the
    // full path, though the label was given the bare name.
    EXPECT_EQ(count(said, "warning: font \"" + at(name) + "\" cannot be read: using a stand-in"), 1)
        << said;
    // Counts warnings of every wording, so a second one phrased differently fails too.
    EXPECT_EQ(count(said, "warning:"), 1) << said;
    EXPECT_EQ(label->contentSize(), *fallback);
    EXPECT_EQ(recorder.batches.size(), 1U);
  }
  // A whole font says nothing.
  EXPECT_EQ(warningsWith("warning:", [] { Label::createWithTTF("Next", "whole.ttf", 20); }), 0);
}

TEST_F(UnreadableFontTest, AFontThatIsNoFileIsSaidWithoutWaiting) {
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here.
  ASSERT_EQ(mkfifo(at("fifo.ttf").c_str(), 0600), 0);
  std::optional<Size> size;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(warningsWith("font \"" + at("fifo.ttf") + "\" cannot be read",
                         [&] { size = backend_->media().textSize(at("fifo.ttf"), 20, "Next"); }),
            1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(size, backend_->media().textSize(platform::kFallbackFont, 20, "Next"));
}

TEST_F(UnreadableFontTest, WithoutTheFallbackFontOneWarningSaysTextCannotBeDrawn) {
  // Cleared first because the assignment below destroys the old backend, which must not still be
  // the current one then.
  platform::setCurrent(nullptr);
  // SetUp writes no gone.ttf, so the fallback itself fails to open.
  backend_ = platform::makeHeadless(at("gone.ttf"));
  backend_->open("media", {768, 1024});
  platform::setCurrent(backend_.get());
  RecordingRenderer recorder;
  ::testing::internal::CaptureStderr();
  Label* unreadable = Label::createWithTTF("Next", "empty.ttf", 20);
  Label* cut = Label::createWithTTF("Next", "cut.ttf", 40);
  Label::createWithTTF("Next", "empty.ttf", 30);
  unreadable->draw(recorder, Transform::identity());
  cut->draw(recorder, Transform::identity());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(said, "warning: text cannot be drawn: the fallback font \"" + at("gone.ttf") +
                            "\" cannot be read (does not exist); Debian's package "
                            "fonts-dejavu-core provides it"),
            1)
      << said;
  EXPECT_EQ(count(said, "text cannot be drawn"), 1) << said;
  EXPECT_TRUE(recorder.batches.empty());
  // A font that opens draws without the fallback.
  Label* whole = Label::createWithTTF("Next", "whole.ttf", 20);
  // With the fallback gone, a width above 0 can only come from whole.ttf itself.
  EXPECT_GT(whole->contentSize().width, 0);
  whole->draw(recorder, Transform::identity());
  EXPECT_EQ(recorder.batches.size(), 1U);
}

}  // namespace
}  // namespace engine::testing
