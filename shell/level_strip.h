// The strip of level buttons that the level list, the loading screen and both
// pop-ups show: one widget button a level in a scroll view, a NEW tag on every
// level never counted, in level order or least played first.
#pragma once

#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/ui/widget.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace engine::ui {
class Button;
class ScrollView;
}  // namespace engine::ui

namespace shell {

class LevelStrip {
 public:
  enum class Layout {
    Row,   // LoadingScreen and Ad_Popup: levels side by side
    Grid,  // PopupLevelScreen: three columns
    List,  // LevelScreen: two columns
  };
  enum class Order { Level, LeastPlayed };
  using PickFn = std::function<void(engine::ui::Widget* sender, engine::ui::TouchEvent event)>;

  // Reads the counts of levels 1 to `levels` from the store, then builds the
  // strip on `parent`; every button reports its touches to `onPick`.
  void build(engine::Node* parent, Layout layout, int levels, Order order, PickFn onPick);

  [[nodiscard]] engine::ui::ScrollView* view() const { return view_; }
  // The button of a level from 1, and its NEW tag.
  [[nodiscard]] engine::ui::Button* button(int level) const { return buttons_.at(level - 1); }
  [[nodiscard]] engine::Sprite* newTag(int level) const { return tags_.at(level - 1); }
  // Where slot k (from 0) sits in the view's inner container.
  [[nodiscard]] engine::Vec2 slot(int k) const;

 private:
  Layout layout_ = Layout::Row;
  engine::ui::ScrollView* view_ = nullptr;
  std::vector<engine::ui::Button*> buttons_;
  std::vector<engine::Sprite*> tags_;
};

}  // namespace shell
