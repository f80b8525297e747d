/*
 * Builds a scroll view of level buttons in one of three layouts. The counts are read first, which
 * also fills LevelValue, from which the NEW tags are then shown or hidden. Each button goes to the
 * slot of its own number, and for the least-played order is moved afterwards to the slot of its
 * rank; its tag is a child and moves along.
 */
#include "shell/level_strip.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "shell/globals.h"
#include "shell/launcher.h"

namespace shell {

namespace {

constexpr uint32_t kForever = 4294967295U;

struct Geometry {
  engine::ui::ScrollView::Direction direction;
  engine::Size content;
  engine::Vec2 position;
  engine::Size inner;
  float buttonScale;
};

Geometry geometryOf(LevelStrip::Layout layout) {
  using Direction = engine::ui::ScrollView::Direction;
  switch (layout) {
    case LevelStrip::Layout::Row:
      return {Direction::Horizontal, {768, 257}, {384, 5}, {2633.4F, 205.6F}, 0.8F};
    case LevelStrip::Layout::Grid:
      return {Direction::Vertical, {768, 670}, {384, 510}, {112.5F, 905.76F}, 0.7F};
    case LevelStrip::Layout::List:
      return {Direction::Vertical, {768, 840}, {384, 200}, {159.6F, 1564.9F}, 0.8F};
  }
  return {};
}

std::string buttonPicture(int level) {
  return "LS_Levels" + std::to_string(CHARACTER_NO) + "_" + std::to_string(level) + ".png";
}

}  // namespace

engine::Vec2 LevelStrip::slot(int k) const {
  switch (layout_) {
    case Layout::Row:
      // Slots are 239.4 wide and the first centre is half of that in, so eleven of them fill the
      // inner width of 2633.4.
      return {119.7F + 239.4F * static_cast<float>(k), 102.8F};
    case Layout::Grid: {
      constexpr std::array<float, 3> columns{159, 384, 609};
      constexpr std::array<float, 4> rows{792.54F, 566.1F, 339.66F, 113.22F};
      // Columns fill before rows: slot 4 is column 1 of row 1, at (384, 566.1). There is room for
      // slots 0 to 11; at() throws beyond.
      return {columns.at(k % 3), rows.at(k / 3)};
    }
    case Layout::List: {
      constexpr std::array<float, 2> columns{224.4F, 543.6F};
      // The whole-number division gives both buttons of a pair one height: slots 2 and 3 are both
      // at 1198.675.
      return {columns.at(k % 2), 1442.825F - 244.15F * static_cast<float>(k / 2)};
    }
  }
  return {};
}

void LevelStrip::build(engine::Node* parent, Layout layout, int levels, Order order,
                       PickFn onPick) {
  layout_ = layout;
  std::vector<int> counts;
  for (int level = 1; level <= levels; ++level) counts.push_back(readPlayCount(level));

  const Geometry geometry = geometryOf(layout);
  view_ = engine::ui::ScrollView::create();
  view_->setDirection(geometry.direction);
  view_->setContentSize(geometry.content);
  view_->setInnerContainerSize(geometry.inner);
  view_->setAnchorPoint({0.5F, 0.5F});
  view_->setPosition(geometry.position);
  view_->setBounceEnabled(true);
  view_->setScrollBarEnabled(false);
  parent->addChild(view_);

  buttons_.clear();
  tags_.clear();
  for (int level = 1; level <= levels; ++level) {
    auto* button = engine::ui::Button::create(buttonPicture(level));
    button->setTag(level);
    button->setScale(geometry.buttonScale);
    button->setPosition(slot(level - 1));
    button->addTouchEventListener(onPick);
    view_->addChild(button);

    auto* tag = engine::Sprite::create("NewTag_1.png");
    tag->setPosition(58, 233);
    tag->runAction(
        engine::act::animate({"NewTag_1.png", "NewTag_2.png", "NewTag_3.png"}, 0.2, kForever));
    tag->setVisible(LevelValue[level] <= 0);
    button->addChild(tag);

    buttons_.push_back(button);
    tags_.push_back(tag);
  }

  if (order == Order::LeastPlayed) {
    const std::vector<int> ranked = leastPlayedOrder(counts);
    for (size_t k = 0; k < ranked.size(); ++k) {
      // Only positions change. The buttons stay stored by level, so button() and newTag() still
      // find a level after the reordering.
      button(ranked[k])->setPosition(slot(static_cast<int>(k)));
    }
  }
}

}  // namespace shell
