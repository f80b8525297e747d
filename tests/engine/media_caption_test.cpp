// A stand-in's caption in its box, with text metrics that are easy to work out
// by hand: every character is half a point size wide, a line 1.2 point sizes high.
#include <gtest/gtest.h>

#include "engine/platform/caption.h"

namespace engine::platform {
namespace {

const CaptionMetrics kHalfWide{[](float points, const std::string& text) {
                                 float characters = 0;
                                 for (const char c : text)
                                   characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                                 return characters * points / 2;
                               },
                               [](float points) { return 1.2F * points; }};

TEST(CaptionTest, TakesTheLargestSizeThatFitsBrokenAtWordsUnderscoresAndNewWordsInAName) {
  struct Case {
    std::string caption;
    Size box;
    float points;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      // At 28 it takes three lines, 100.8 points high; at 25 two fit.
      {"KVT_010622_V1WatchRound", {150, 100}, 25, {"KVT_010622_", "V1WatchRound"}},
      // A space between words goes where the line breaks.
      {"KVT Wide Board", {150, 200}, 28, {"KVT Wide", "Board"}},
      {"KVT Wide Board", {200, 200}, 28, {"KVT Wide Board"}},
      // A newline always breaks: a skeleton's name, then its animation.
      {"MOLR080322_f_Char1\nIdle_eb", {1000, 1000}, 28, {"MOLR080322_f_Char1", "Idle_eb"}},
      // "Games" first fits at 25, but three lines do not until 17 joins "UI_More".
      {"UI_MoreGames", {64, 64}, 17, {"UI_More", "Games"}},
      // Digits after a word start one of their own; after a lone letter they belong to it.
      {"Levels1", {90, 100}, 28, {"Levels", "1"}},
      {"MOLR080322_", {100, 200}, 28, {"MOLR", "080322_"}},
      {"AB_V1", {56, 100}, 28, {"AB_", "V1"}},
  };
  for (const Case& c : cases) {
    const CaptionLayout layout = layoutCaption(c.caption, c.box, kHalfWide);
    EXPECT_EQ(layout.points, c.points) << c.caption;
    EXPECT_EQ(layout.lines, c.lines) << c.caption;
  }
}

TEST(CaptionTest, ShrinksNoFurtherThanReadableThenKeepsTheEndBehindAnEllipsis) {
  // Five characters a line at 11; one line of room: "…fghij" is too wide by one.
  const CaptionLayout layout = layoutCaption("Abcdefghij", {30, 20}, kHalfWide);
  EXPECT_EQ(layout.points, kSmallestCaption);
  EXPECT_EQ(layout.lines, std::vector<std::string>{"\xE2\x80\xA6ghij"});

  EXPECT_TRUE(layoutCaption("", {64, 64}, kHalfWide).lines.empty());
  EXPECT_TRUE(layoutCaption(" \n ", {64, 64}, kHalfWide).lines.empty());
}

}  // namespace
}  // namespace engine::platform
