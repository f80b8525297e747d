// The loading screen between levels: a hidden count fills in about ten seconds
// and starts the level in LEVEL_NO (the title when it is 0); its strip starts
// any other level at once.
#pragma once

#include <array>

#include "engine/scene.h"
#include "engine/ui/widget.h"
#include "shell/level_strip.h"

namespace engine {
class ProgressTimer;
class Sprite;
struct Touch;
}  // namespace engine

class LoadingScreen : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static LoadingScreen* create();
  bool init() override;

  bool onTouchBegan(const engine::Touch& touch);
  void OnButtonClick(engine::ui::Widget* sender, engine::ui::TouchEvent event);
  void progressbar_fill_start();
  // One tick of the count.
  void progress_done();
  // The launcher.
  void ReplaceScreen();

 private:
  LoadingScreen() = default;
  void buildPens();
  void buildDots();

  engine::Sprite* background_ = nullptr;
  std::array<engine::Sprite*, 3> dots_{};
  engine::ProgressTimer* progress_ = nullptr;
  engine::Sprite* iconFrame_ = nullptr;
  engine::Sprite* moreGames_ = nullptr;
  engine::Sprite* sponsor_ = nullptr;
  shell::LevelStrip strip_;
  bool rateAsked_ = false;
};
