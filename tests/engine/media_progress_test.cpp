/*
 * Draws a bar-type progress timer over box.png into a recording renderer and reads the result back
 * from the recorded vertices. One test compares the extremes of those vertices and their u with
 * hand-worked spans, so the order in which vertices are emitted does not matter. The other covers
 * the empty end of the range, where no batch may be produced although the percentage is still
 * stored.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "media_fixture.h"

namespace engine::testing {
namespace {

class ProgressTest : public MediaTest {};

TEST_F(ProgressTest, BarShowsItsShareFromTheMidpointAlongTheChangingAxis) {
  // box.png is 16 x 32; the expected spans are in its points.
  struct Case {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    float x0, x1, y0, y1;
  };
  // A quarter of the 16 points across is 4, placed by the midpoint: at 0 it covers 0 to 4, at 1 it
  // covers 12 to 16, and at 0.5 it is split about x 8 into 6 to 10. Along y a quarter of 32 is 8.
  const std::vector<Case> cases{
      {"from the left", {0, 0.5F}, {1, 0}, 25, 0, 4, 0, 32},
      {"from the right", {1, 0.5F}, {1, 0}, 25, 12, 16, 0, 32},
      {"from the middle", {0.5F, 0.5F}, {1, 0}, 25, 6, 10, 0, 32},
      {"from the bottom", {0.5F, 0}, {0, 1}, 25, 0, 16, 0, 8},
      {"over 100 is drawn full", {0, 0.5F}, {1, 0}, 150, 0, 16, 0, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* bar = ProgressTimer::create(Sprite::create("box.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percentage);
    EXPECT_EQ(bar->contentSize(), Size(16, 32));
    EXPECT_FLOAT_EQ(bar->percentage(), c.percentage) << "stored as set";
    RecordingRenderer recorder;
    bar->draw(recorder, Transform::identity());
    // Fatal, because the lines below index the first batch.
    ASSERT_EQ(recorder.batches.size(), 1U);
    const auto& vertices = recorder.batches[0].vertices;
    auto [left, right] =
        std::minmax_element(vertices.begin(), vertices.end(),
                            [](auto& a, auto& b) { return a.position.x < b.position.x; });
    auto [low, high] = std::minmax_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) {
      return a.position.y < b.position.y;
    });
    EXPECT_FLOAT_EQ(left->position.x, c.x0);
    EXPECT_FLOAT_EQ(right->position.x, c.x1);
    EXPECT_FLOAT_EQ(low->position.y, c.y0);
    EXPECT_FLOAT_EQ(high->position.y, c.y1);
    // The picture is cut, not squeezed: u follows x across the whole picture.
    EXPECT_FLOAT_EQ(left->uv.x, c.x0 / 16);
    EXPECT_FLOAT_EQ(right->uv.x, c.x1 / 16);
  }
}

TEST_F(ProgressTest, NothingIsDrawnAtOrBelowZero) {
  auto* bar = ProgressTimer::create(Sprite::create("box.png"));
  bar->setType(ProgressTimer::Type::Bar);
  for (float percentage : {0.0F, -5.0F}) {
    bar->setPercentage(percentage);
    RecordingRenderer recorder;
    bar->draw(recorder, Transform::identity());
    EXPECT_TRUE(recorder.batches.empty()) << percentage;
  }
  // The loop leaves -5 set, so the description must give the stored value and not one clamped to
  // 0.
  nlohmann::json out;
  bar->describe(out);
  EXPECT_EQ(out["percentage"], -5);
}

}  // namespace
}  // namespace engine::testing
