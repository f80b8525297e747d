// The character choice: the two children on two pages; a tap on one sets
// CHARACTER_NO and opens the level list.
#pragma once

#include "engine/scene.h"
#include "engine/ui/widget.h"

namespace engine {
class Sprite;
struct Touch;
}  // namespace engine

namespace engine::ui {
class PageView;
}

class CharSelection : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static CharSelection* create();
  bool init() override;

  bool onTouchBegan(const engine::Touch& touch);
  void onKeyReleased(int keyCode);
  void onButtonClicked(engine::ui::Widget* sender, engine::ui::TouchEvent event);

 private:
  CharSelection() = default;
  void buildPages();
  void buildButtons();
  void leaveToTitle();

  engine::ui::PageView* pages_ = nullptr;
  engine::Sprite* iconFrame_ = nullptr;
  engine::Sprite* sponsor_ = nullptr;
  engine::Sprite* levelButton_ = nullptr;
  engine::Sprite* moreGames_ = nullptr;
  // Set once the scene is being left: touches, keys and the pages do nothing.
  bool leaving_ = false;
};
