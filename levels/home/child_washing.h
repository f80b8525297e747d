// Level 3, sub-scene 3, and the level's end: the child is undressed,
// shampooed, rinsed, soaped, rinsed again, steps out and is dried (steps 9 to
// 19). The three tools slide in alone from the right edge, each when its step
// comes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "levels/home/view3.h"

namespace engine {
class ParticleSystem;
class SkeletonNode;
}  // namespace engine

class ChildWashing : public View3 {
 private:
  friend class levels::LevelScene;
  ChildWashing();

  void buildSubScene() override;
  void buildDragSteps() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void shampoo();
  // Opens the tap; the foam of `slots` drains in 0.6 s and `then` follows.
  void rinse(std::initializer_list<const char*> slots, std::function<void()> then);
  void closeTap();
  // The tap armed with `code`; the target box only marks where its reward plays.
  void armTap(uint8_t code);
  // The tub child's slot follows the rubbing amount.
  void showAmount(const char* slot);

  engine::Sprite* tub_ = nullptr;
  engine::SkeletonNode* tubChild_ = nullptr;
  engine::Sprite* showerHead_ = nullptr;
  engine::Sprite* tap_ = nullptr;
  std::array<engine::Sprite*, 16> showerDrops_{};
  engine::ParticleSystem* showerParticles_ = nullptr;
  engine::Sprite* curtain1_ = nullptr;
  engine::Sprite* curtain2_ = nullptr;
  engine::SkeletonNode* standingChild_ = nullptr;
  std::array<engine::Sprite*, 30> bodyDrops_{};
  std::array<engine::Sprite*, 3> tools_{};
  engine::Sprite* shampooDrop_ = nullptr;

  // Shampoo (flag A), soap (C), towel (D); the finger rub (B) uses the
  // rubbing state's flag.
  std::array<levels::DragTool, 3> drags_{};
  // The shampoo; the soap and the towel rub.
  std::array<levels::DragStep, 1> dragSteps_{};
  // The shampoo foam, the soap, the towel on the wet child.
  levels::RubStep foamRub_;
  levels::RubStep latherRub_;
  levels::RubStep dryRub_;
  float shampooAmount_ = 0;
  int showerSound_ = 0;
};
