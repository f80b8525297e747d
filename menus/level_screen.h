// The level list: all eleven levels in level order; a pick starts the level.
#pragma once

#include "engine/scene.h"
#include "engine/ui/widget.h"
#include "shell/level_strip.h"

namespace engine {
class Sprite;
}

class LevelScreen : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static LevelScreen* create();
  bool init() override;

  void onKeyReleased(int keyCode);
  // Follows the list's scrolled percentage with the knob.
  void btnmove();
  void OnButtonClick(engine::ui::Widget* sender, engine::ui::TouchEvent event);
  // The launcher.
  void ReplaceScreen();

 private:
  LevelScreen() = default;

  engine::Sprite* background_ = nullptr;
  engine::Sprite* knob_ = nullptr;
  shell::LevelStrip strip_;
  // Set once the scene is being left: the back key and the list do nothing.
  bool leaving_ = false;
};
