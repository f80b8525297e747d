// The pause pop-up a level pushes over itself: No resumes the level, Yes leaves
// to the level list, and its strip starts any level.
#pragma once

#include "engine/scene.h"
#include "engine/ui/widget.h"
#include "shell/level_strip.h"

namespace engine {
class Sprite;
struct Touch;
}  // namespace engine

class Ad_Popup : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static Ad_Popup* create();
  bool init() override;

  bool onTouchBegan(const engine::Touch& touch);
  void onKeyReleased(int keyCode);
  void OnButtonClick(engine::ui::Widget* sender, engine::ui::TouchEvent event);

 private:
  Ad_Popup() = default;
  void pressMoreGames();
  void pressYes();
  void pressNo();
  // The lock of Yes, No and the strip: the background's opacity.
  [[nodiscard]] bool locked() const;
  void lock();

  engine::Sprite* background_ = nullptr;
  engine::Sprite* yes_ = nullptr;
  engine::Sprite* no_ = nullptr;
  engine::Sprite* moreGames_ = nullptr;
  engine::Sprite* sponsor_ = nullptr;
  engine::Sprite* iconFrame_ = nullptr;
  shell::LevelStrip strip_;
  // Set once the pop-up is on its way out: every touch and key is swallowed.
  bool busy_ = false;
};
