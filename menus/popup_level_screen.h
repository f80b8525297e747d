// The level pop-up a level pushes over itself: levels 1 to 10, least played
// first; a pick starts that level, the close button returns to the paused one.
#pragma once

#include "engine/scene.h"
#include "engine/ui/widget.h"
#include "shell/level_strip.h"

namespace engine {
class Sprite;
struct Touch;
}  // namespace engine

namespace engine::ui {
class Button;
}

class PopupLevelScreen : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static PopupLevelScreen* create();
  bool init() override;

  bool onTouchBegan(const engine::Touch& touch);
  // Follows the grid's scrolled percentage with the knob.
  void btnmove();
  void OnButtonClick(engine::ui::Widget* sender, engine::ui::TouchEvent event);
  void CloseButton_OnButtonClick(engine::ui::Widget* sender, engine::ui::TouchEvent event);

 private:
  PopupLevelScreen() = default;

  engine::Sprite* moreGames_ = nullptr;
  engine::Sprite* iconFrame_ = nullptr;
  engine::Sprite* sponsor_ = nullptr;
  engine::Sprite* knob_ = nullptr;
  shell::LevelStrip strip_;
  engine::ui::Button* close_ = nullptr;
};
