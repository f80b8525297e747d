// The level strips: least played first in the loading screen and both pop-ups,
// level order in the level list, NEW tags, and what a pick counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/sprite.h"
#include "menus_fixture.h"

namespace {

using engine::Vec2;

// Slot k of each layout, in its scroll view's inner container.
Vec2 rowSlot(int k) { return {119.7F + 239.4F * static_cast<float>(k), 102.8F}; }
Vec2 gridSlot(int k) {
  constexpr std::array<float, 3> columns{159, 384, 609};
  constexpr std::array<float, 4> rows{792.54F, 566.1F, 339.66F, 113.22F};
  return {columns.at(k % 3), rows.at(k / 3)};
}
Vec2 listSlot(int k) {
  return {k % 2 == 0 ? 224.4F : 543.6F, 1442.825F - 244.15F * static_cast<float>(k / 2)};
}

struct OrderCase {
  const char* name;
  std::vector<int> counts;  // levels 1 to 11
  std::vector<int> order;   // levels by slot, 11 of them
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class StripOrderTest : public MenuTest, public ::testing::WithParamInterface<OrderCase> {
 protected:
  // Every level sits in the slot the order gives it; levels beyond `shown` are absent.
  void expectOrder(const std::vector<int>& order, Vec2 (*slot)(int), int shown) {
    std::vector<int> levels;
    for (int level : order) {
      if (level <= shown) levels.push_back(level);
    }
    for (size_t k = 0; k < levels.size(); ++k) {
      auto* button = nodeWithFile(levelButton(levels[k]));
      ASSERT_NE(button, nullptr) << "level " << levels[k];
      EXPECT_NEAR(button->x(), slot(static_cast<int>(k)).x, 0.01) << "level " << levels[k];
      EXPECT_NEAR(button->y(), slot(static_cast<int>(k)).y, 0.01) << "level " << levels[k];
    }
    EXPECT_EQ(nodeWithFile(levelButton(shown + 1)), nullptr);
  }
};

TEST_P(StripOrderTest, LeastPlayedComeFirstInEveryOrderedStrip) {
  const OrderCase& c = GetParam();
  storeCounts(c.counts);
  for (const char* scene : {"LoadingScreen", "Ad_Popup"}) {
    open(scene);
    SCOPED_TRACE(scene);
    expectOrder(c.order, rowSlot, 11);
  }
  open("PopupLevelScreen");
  expectOrder(c.order, gridSlot, 10);

  // The level list keeps level order whatever the counts.
  open("LevelScreen");
  expectOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, listSlot, 11);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, StripOrderTest,
    ::testing::Values(
        OrderCase{
            "FreshInstall", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        OrderCase{"EqualCountsKeepLevelOrder",
                  {3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                  {2, 4, 5, 6, 7, 8, 9, 10, 11, 3, 1}},
        OrderCase{
            "AllEqual", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        OrderCase{
            "Descending", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        // Negative stored counts read as 0: each level is placed exactly once.
        OrderCase{"NegativeCountsReadAsZero",
                  {0, -1, 0, 0, -3, 0, 2, 0, 0, 0, -1},
                  {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 7}},
        OrderCase{"TopLevelPlayedMost",
                  {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9},
                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}),
    [](const auto& info) { return std::string(info.param.name); });

// The order itself, on counts as they come, -1 included: placed levels are
// marked apart from the counts, so each level is placed exactly once.
TEST(LeastPlayedOrderTest, PlacesEveryLevelOnce) {
  struct Case {
    std::vector<int> counts;
    std::vector<int> order;
  };
  for (const Case& c : {Case{{3, 0, 1, 0}, {2, 4, 3, 1}}, Case{{-1, -1, 0}, {1, 2, 3}},
                        Case{{0, -1, 2, -1}, {2, 4, 1, 3}}, Case{{}, {}}}) {
    SCOPED_TRACE(::testing::PrintToString(c.counts));
    EXPECT_EQ(shell::leastPlayedOrder(c.counts), c.order);
  }
}

// A tester reads the strip's order from the dump: each button names its picture.
TEST_F(MenuTest, DumpShowsTheStripButtonsPicturesInTheStripsOrder) {
  storeCounts({3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
  std::vector<std::string> expected;
  for (int level : {2, 4, 5, 6, 7, 8, 9, 10, 11, 3, 1}) expected.push_back(levelButton(level));
  for (const char* scene : {"Ad_Popup", "LoadingScreen"}) {
    SCOPED_TRACE(scene);
    open(scene);
    clearTrace();
    session().dump();
    const auto dumps = events("dump");
    ASSERT_EQ(dumps.size(), 1U);
    // The strip runs left to right: its buttons by their place in it.
    std::vector<std::pair<double, std::string>> buttons;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
      if (node["type"] == "button")
        buttons.emplace_back(node["world"]["x"], node.value("file", ""));
      for (const auto& child : node["children"]) walk(child);
    };
    walk(dumps[0]["root"]);
    std::sort(buttons.begin(), buttons.end());
    std::vector<std::string> files;
    for (const auto& [x, file] : buttons) files.push_back(file);
    EXPECT_EQ(files, expected);
  }
}

TEST_F(MenuTest, NewTagsMarkExactlyTheLevelsNeverCounted) {
  storeCounts({0, 0, 2, 0, -4, 1});
  open("LevelScreen");
  for (int level = 1; level <= 11; ++level) {
    auto* button = nodeWithFile(levelButton(level));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->children().size(), 1U);
    auto* tag = button->children()[0];
    EXPECT_EQ(tag->isVisible(), level != 3 && level != 6) << "level " << level;
    EXPECT_EQ(tag->position(), Vec2(58, 233));
  }
}

TEST_F(MenuTest, PickedLevelLosesItsTagInTheNextStrip) {
  stubLevels({2});
  storeCounts({0, -5});
  open("LevelScreen");
  wait(2.6);
  tapOn(levelButton(2));
  EXPECT_EQ(stored("LevelPlay2"), 1);
  EXPECT_EQ(LevelValue[2], 1);
  wait(0.6);
  ASSERT_EQ(sceneName(), "View2");

  open("LevelScreen");
  EXPECT_FALSE(nodeWithFile(levelButton(2))->children()[0]->isVisible());
  EXPECT_TRUE(nodeWithFile(levelButton(1))->children()[0]->isVisible());
}

TEST_F(MenuTest, LevelListIgnoresTheBackKeyOncePicked) {
  stubLevels({4});
  open("LevelScreen");
  wait(2.6);
  tapOn(levelButton(4));
  back();
  wait(0.6);
  EXPECT_EQ(sceneName(), "View4");
  for (const auto& e : sceneChanges()) EXPECT_NE(e["name"], "CharSelection");
}

TEST_F(MenuTest, LevelListBackKeyReturnsToTheCharacterChoice) {
  open("LevelScreen");
  clearTrace();
  back();
  // The character choice that follows makes its own calls after these.
  const auto calls = adCalls();
  ASSERT_GE(calls.size(), 3U);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
            (std::vector<std::string>{"hideNativeAds", "hideIconAd", "hideRectangleBanner"}));
  ASSERT_FALSE(sceneChanges().empty());
  EXPECT_EQ(sceneChanges().back()["name"], "CharSelection");
  EXPECT_EQ(sceneChanges().back()["fade"], 0.5);
}

TEST_F(MenuTest, KnobFollowsTheListWithinItsTrack) {
  open("LevelScreen");
  auto* knob = nodeWithFile("New_Level-Scroll_Button.png");
  ASSERT_NE(knob, nullptr);
  // Jumped to the bottom: 485 - 310, kept at 176.
  EXPECT_FLOAT_EQ(knob->y(), 176);
  wait(2.6);
  EXPECT_FLOAT_EQ(knob->y(), 479);
  EXPECT_FLOAT_EQ(knob->x(), 700);
}

}  // namespace
