// Level 3, sub-scene 1: the child walks into the bathroom; the player opens
// the curtains, closes the running tap and taps the tub, which opens the
// repair (steps 0 to 2). Only this sub-scene resumes the audio that the level
// list paused.
#pragma once

#include "levels/home/view3.h"

namespace engine {
class ParticleSystem;
class SkeletonNode;
}  // namespace engine

class Bathroom : public View3 {
 private:
  friend class levels::LevelScene;
  Bathroom();

  void buildSubScene() override;
  void onAudioResumed() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;

  engine::Sprite* tub_ = nullptr;
  engine::Sprite* showerHead_ = nullptr;
  engine::Sprite* tap_ = nullptr;
  engine::Sprite* puddle_ = nullptr;
  engine::ParticleSystem* showerParticles_ = nullptr;
  engine::Sprite* curtain1_ = nullptr;
  engine::Sprite* curtain2_ = nullptr;
  engine::SkeletonNode* standingChild_ = nullptr;
  engine::SkeletonNode* walkingChild_ = nullptr;
  int walkSound_ = 0;
  int showerSound_ = 0;
};
