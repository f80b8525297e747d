/*
 * Checks how labels measure, align and describe their text, using the headless platform and scene
 * that MediaTest sets up. Sizes are read from contentSize() straight after creation or a change of
 * text, with no frame run in between. Where the text sits inside a fixed box shows in what is
 * drawn, so that test draws into a RecordingRenderer and reads back the two corners it keeps of
 * the quad.
 */
#include <nlohmann/json.hpp>

#include "engine/label.h"
#include "media_fixture.h"

namespace engine::testing {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public MediaTest {};

TEST_F(LabelTest, TrueTypeSizeComesFromTheFontsMetrics) {
  auto* label = Label::createWithTTF("Hello", kDejaVu, 20);
  const Size size = label->contentSize();
  // DejaVu Sans at 20 px: a line is 24 px high and "Hello" about 50 px wide.
  EXPECT_NEAR(size.height, 24, 2);
  EXPECT_NEAR(size.width, 50, 6);

  auto* big = Label::createWithTTF("Hello", kDejaVu, 40);
  EXPECT_NEAR(big->contentSize().width, 2 * size.width, 3);
  EXPECT_NEAR(big->contentSize().height, 2 * size.height, 3);

  label->setString("Hello, world");
  EXPECT_GT(label->contentSize().width, size.width);
  label->setString("Hello\nworld");
  EXPECT_GT(label->contentSize().height, 1.8F * size.height) << "two lines";
}

TEST_F(LabelTest, MissingFontFallsBackToDejaVu) {
  auto* fallback = Label::createWithSystemFont("Hello", "NoSuchFont", 20);
  auto* dejaVu = Label::createWithTTF("Hello", kDejaVu, 20);
  // Exact equality, since the same font at the same size has to measure the same.
  EXPECT_EQ(fallback->contentSize(), dejaVu->contentSize());
}

TEST_F(LabelTest, DimensionsAreTheContentSizeAndTheTextIsAlignedInThem) {
  struct Case {
    HAlign h;
    VAlign v;
    bool right;
    bool top;
  };
  for (Case c : {Case{HAlign::Left, VAlign::Top, false, true},
                 Case{HAlign::Right, VAlign::Bottom, true, false}}) {
    auto* label = Label::createWithTTF("Hi", kDejaVu, 20, {300, 100}, c.h, c.v);
    EXPECT_EQ(label->contentSize(), Size(300, 100));
    RecordingRenderer recorder;
    label->draw(recorder, Transform::identity());
    ASSERT_EQ(recorder.batches.size(), 1U);
    const Vec2 lowerLeft = recorder.batches[0].vertices[0].position;
    const Vec2 upperRight = recorder.batches[0].vertices[1].position;
    // Just the edge the text is aligned to has a known place: x 300 for right and 0 for left, y
    // 100 for top and 0 for bottom, as y grows upwards. The opposite edge depends on the glyphs.
    EXPECT_EQ(c.right ? upperRight.x : lowerLeft.x, c.right ? 300 : 0);
    EXPECT_EQ(c.top ? upperRight.y : lowerLeft.y, c.top ? 100 : 0);
  }
}

TEST_F(LabelTest, DescribeGivesTheText) {
  auto* label = Label::createWithSystemFont("Score 3", "Arial", 24);
  label->enableBold();
  label->enableOutline({0, 0, 0, 255}, 2);
  nlohmann::json out;
  label->describe(out);
  EXPECT_EQ(out["text"], "Score 3");
  EXPECT_TRUE(label->isBold());
  EXPECT_EQ(label->outlineWidth(), 2);
}

}  // namespace
}  // namespace engine::testing
