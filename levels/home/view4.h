// Level 4, dressing at the mirror: three category buttons open side panels of
// shirts, trousers and shoes; a chosen garment dresses the child at once and
// sets the outfit every later scene wears. Three garments of one number end
// the level; a number that differs from another category's fails it and shows
// a card that leads to the pause pop-up or to a new try.
#pragma once

#include <array>
#include <cstdint>

#include "levels/level_scene.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class View4 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View4* create();

 private:
  friend class levels::LevelScene;
  View4();

  void buildContent() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  // Not while the fail card is up, or on its way.
  [[nodiscard]] bool nextAllowed() const override;

  bool pressCardButton(engine::Vec2 point);
  bool openCategory(int n, engine::Vec2 point);
  void chooseAt(int n, engine::Vec2 point);
  void choose(int category, int k);
  void fail();
  void finish();
  void setChoices(int category, uint8_t code);

  engine::SkeletonNode* child_ = nullptr;
  std::array<engine::Sprite*, 3> categoryButtons_{};
  std::array<engine::Sprite*, 3> panels_{};
  // The choice buttons of each panel, by category and garment.
  std::array<std::array<engine::Sprite*, 3>, 3> choices_{};
  engine::Sprite* backdrop_ = nullptr;
  engine::Sprite* card_ = nullptr;
  engine::Sprite* cardButton1_ = nullptr;
  engine::Sprite* cardButton2_ = nullptr;

  // 1 shirts, 2 trousers, 3 shoes.
  int currentCategory_ = 1;
  // The number last chosen in each category, 0 until one is chosen.
  std::array<int, 3> chosen_{};
  std::array<bool, 3> done_{};
  bool failed_ = false;
};
