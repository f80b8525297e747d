// The title screen: the sound switch, the play button to the character choice,
// more games, the video sponsor, an icon ad and a title that hops when tapped.
#pragma once

#include "engine/scene.h"

namespace engine {
class Sprite;
struct Touch;
}  // namespace engine

class MainScreen : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static MainScreen* create();
  bool init() override;

  bool onTouchBegan(const engine::Touch& touch);
  void onKeyReleased(int keyCode);
  // Frees the title for its next hop.
  void AllTouchSet();

 private:
  MainScreen() = default;
  void pressPlay();
  void pressSoundSwitch();
  void pressMoreGames();
  void hopTitle();

  engine::Sprite* play_ = nullptr;
  engine::Sprite* moreGames_ = nullptr;
  engine::Sprite* soundSwitch_ = nullptr;
  engine::Sprite* title_ = nullptr;
  engine::Sprite* iconFrame_ = nullptr;
  engine::Sprite* sponsor_ = nullptr;
  bool playPressed_ = false;
  bool titleLocked_ = true;
};
