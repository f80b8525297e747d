// The ball game: the child at the right throws a ball, slingshot-like, at the
// small target inside a net at the left; a dotted path previews the throw,
// and the fourth counted hit brings the Next button. The physics is a Box2D
// world stepped once a frame.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>

#include "levels/level_scene.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class View14 : public levels::LevelScene, public b2ContactListener {
 public:
  static engine::Scene* createScene();
  static View14* create();
  ~View14() override;

  void update(float dt) override;
  void BeginContact(b2Contact* contact) override;

 private:
  friend class levels::LevelScene;
  View14();

  void buildContent() override;
  // No steps: the base's lock clearing is all there is.
  void AllTouchSet() override {}
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  void addWall(float halfWidth, float halfHeight, float x, float y);
  void createPollBody();
  // A new ball body at the ball sprite's place: the throw's or the preview's.
  b2Body* defineBall();
  void simulateTrajectory(b2Vec2 velocity);
  // From the start point to (x, y), both truncated as the touches store them.
  [[nodiscard]] b2Vec2 throwVelocity(int32_t x, int32_t y) const;
  // One world step, then the changes the contact callback could not make
  // while the world was locked.
  void stepWorld(float dt);
  void countHit();

  engine::Sprite* netBack_ = nullptr;
  engine::Sprite* netFront_ = nullptr;
  engine::SkeletonNode* child_ = nullptr;
  std::unique_ptr<b2World> world_;
  float lastFrameTime_ = 0;
  int32_t hitCount_ = 0;
  bool nextScheduled_ = false;
  // Set by a touch that began as an aim (after the opening lock, past the
  // buttons and `Leaving`): only such a touch previews and throws.
  bool aiming_ = false;
  int32_t startX_ = 0;
  int32_t startY_ = 0;
  engine::Sprite* ball_ = nullptr;
  // The thrown ball while it exists, null otherwise, so a destroyed body is
  // never touched again. Only it counts hits: the preview's ball is another
  // body and meets the target without a hit.
  b2Body* ballBody_ = nullptr;
  b2BodyDef ballDef_;
  b2Body* targetBody_ = nullptr;
  // Box2D forbids changing a body inside a step, so a counted hit only
  // marks the target here and the step's end switches it off.
  bool targetHitInStep_ = false;
  std::array<engine::Sprite*, 20> dots_{};
};
