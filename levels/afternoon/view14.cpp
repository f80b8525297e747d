/*
 * Runs a ball-throwing game on a Box2D world. A touch puts the ball at its rest place, dragging
 * previews the flight with dots, and the release creates the body that flies. Each frame steps the
 * world and copies body positions to the sprites linked through user data. Contacts reported
 * during a step are counted at once, but their effect on the target waits until the step is over.
 */
#include "levels/afternoon/view14.h"

#include <cstdint>

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr levels::LevelVariant kVariant{
    .sceneName = "View14",
    .allCorners = false,
    .hints = false,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = false,
    .nextLevel = 11,
    .nextScene = "LoadingScreen",
    .nextFade = 0.5,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = true,
};

// Design points per metre of the physics world.
constexpr float kPtm = 32;
constexpr int32 kVelocityIterations = 10;
constexpr int32 kPositionIterations = 10;
constexpr float kThrowPower = 10;
constexpr float kBallRadius = 30;
// With the world's gravity of -10, the ball falls at 100 metres per second squared.
constexpr float kBallGravityScale = 10;
// Minus 180 / pi: Box2D angles are radians counted anticlockwise, so the sign is turned for the
// node's rotation in degrees.
constexpr float kRadiansToDegrees = -57.29578F;
constexpr engine::Vec2 kFarAway{50000, 50000};
constexpr engine::Vec2 kBallRest{636, 507};
constexpr int kDotOrder = 7;
// Above the ball's default order and below the dots, so the ball passes between the back and front
// of the net.
constexpr int kNetFrontOrder = 5;

// The rest place {636, 507} becomes {19.875, 15.84375} in metres.
b2Vec2 toWorld(engine::Vec2 p) { return {p.x / kPtm, p.y / kPtm}; }
engine::Vec2 toScene(b2Vec2 p) { return {p.x * kPtm, p.y * kPtm}; }

// A static box, its sizes and centre in design points.
b2Body* addBox(b2World& world, float halfWidth, float halfHeight, engine::Vec2 centre,
               float friction, float restitution) {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = toWorld(centre);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(halfWidth / kPtm, halfHeight / kPtm);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = 0;
  fixture.friction = friction;
  fixture.restitution = restitution;
  // Box2D clones the shape, so the local box may end with this function.
  body->CreateFixture(&fixture);
  return body;
}

}  // namespace

engine::Scene* View14::createScene() { return makeScene<View14>(kVariant.sceneName); }

View14* View14::create() { return makeLayer<View14>(); }

View14::View14() : LevelScene(kVariant) {}

View14::~View14() = default;

void View14::buildContent() {
  addBackground("KVT_010622_V14BG.png");
  Gen.GetSprite(this, 1, "KVT_010622_V14Poll.png", {384, 512});
  netBack_ = Gen.GetSprite(this, 1, "KVT_010622_V14PollNetBN.png", {204, 715});
  netBack_->setAnchorPoint({0.7F, 0.9F});
  netFront_ = Gen.GetSprite(this, 1, "KVT_010622_V14PollNetFN.png", {204, 715}, kNetFrontOrder);
  netFront_->setAnchorPoint({0.7F, 0.9F});
  child_ = shell::child::create(this, shell::child::scene::kView14);

  world_ = std::make_unique<b2World>(b2Vec2{0, -10});
  world_->SetContactListener(this);

  ball_ = Gen.GetSprite(this, 1, "KVT_010622_V14Ball.png", kFarAway);

  const float w = visibleSize().width;
  const float h = visibleSize().height;
  // The sizes are half extents, so the floor is twice the screen's width, centred on it, and a
  // ball can land beyond the left edge.
  addWall(w, 1, w / 2, 120);
  addWall(1, h, w, h / 2);
  // With the next one, forms the sides of the net: faces at 156 and 224 leave 68 points for a ball
  // 60 wide.
  addWall(1, 50, 155, 645);
  addWall(1, 50, 225, 645);
  createPollBody();

  for (auto& dot : dots_) dot = Gen.GetSprite(this, 1, "dot.png", {0, 0}, kDotOrder);

  // Comes last because update uses world_ and its bodies unchecked.
  scheduleUpdate();
}

void View14::addWall(float halfWidth, float halfHeight, float x, float y) {
  addBox(*world_, halfWidth, halfHeight, {x, y}, 10, 0.5F);
}

void View14::createPollBody() {
  addBox(*world_, 1, 100, {85, 795}, 1, 0.8F);
  // The target fills x 170 to 180 between the net's sides. The gaps beside it are 14 and 44
  // points, so a 60-point ball cannot fall through without touching it.
  targetBody_ = addBox(*world_, 5, 5, {175, 650}, 0, 0);
}

// Starts the body at the sprite's current position, so ball_ must be placed first. The caller has
// to destroy the body: the preview does so at once, a thrown ball at the next touch.
b2Body* View14::defineBall() {
  ballDef_.type = b2_dynamicBody;
  ballDef_.userData.pointer = reinterpret_cast<uintptr_t>(ball_);
  ballDef_.position = toWorld(ball_->position());
  b2Body* body = world_->CreateBody(&ballDef_);
  b2CircleShape circle;
  circle.m_radius = kBallRadius / kPtm;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = 10;
  fixture.friction = 0.8F;
  fixture.restitution = 0.6F;
  body->CreateFixture(&fixture);
  body->SetGravityScale(kBallGravityScale);
  return body;
}

void View14::update(float dt) {
  // Kept so that the preview advances by the same time step as the real flight.
  lastFrameTime_ = dt;
  stepWorld(dt);
  for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
    auto* node = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
    // Walls and target carry no user data and have no sprite to move.
    if (node == nullptr) continue;
    node->setPosition(toScene(body->GetPosition()));
    node->setRotation(body->GetAngle() * kRadiansToDegrees);
  }
  world_->ClearForces();
}

// BeginContact runs inside Step, while the world is locked and a body cannot be disabled. The flag
// carries the hit out of the step; then the target is switched off so the ball can drop through
// the net.
void View14::stepWorld(float dt) {
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  if (targetHitInStep_) {
    targetHitInStep_ = false;
    targetBody_->SetEnabled(false);
  }
}

// The ball flies opposite to the pull: a drag of 64 points left and 32 down gives {20, 10} metres
// per second.
b2Vec2 View14::throwVelocity(int32_t x, int32_t y) const {
  return {kThrowPower * static_cast<float>(startX_ - x) / kPtm,
          kThrowPower * static_cast<float>(startY_ - y) / kPtm};
}

// Steps the real world once per dot. No thrown ball exists while aiming, so the preview is the one
// moving body, and as it is not ballBody_ its contacts count no hit.
void View14::simulateTrajectory(b2Vec2 velocity) {
  b2Body* preview = defineBall();
  preview->SetLinearVelocity(velocity);
  for (auto* dot : dots_) {
    stepWorld(lastFrameTime_);
    dot->setPosition(toScene(preview->GetPosition()));
    world_->ClearForces();
  }
  world_->DestroyBody(preview);
}

void View14::stepTouchBegan(engine::Vec2 point) {
  aiming_ = true;
  startX_ = static_cast<int32_t>(point.x);
  startY_ = static_cast<int32_t>(point.y);
  // The old body must go before the sprite is placed, or the next update would move the sprite
  // back to it.
  if (ballBody_ != nullptr) {
    world_->DestroyBody(ballBody_);
    ballBody_ = nullptr;
  }
  ball_->setPosition(kBallRest);
  // An earlier hit may have switched the target off.
  targetBody_->SetEnabled(true);
  if (child_ != nullptr) child_->setAnimation(1, "Ball_s_2", true);
}

void View14::stepTouchMoved(engine::Vec2 point) {
  if (!aiming_) return;
  simulateTrajectory(throwVelocity(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)));
}

void View14::stepTouchEnded(engine::Vec2 point) {
  if (!aiming_) return;
  aiming_ = false;
  // The ball sprite still stands at kBallRest, so the flight starts where the preview did.
  ballBody_ = defineBall();
  ballBody_->SetLinearVelocity(
      throwVelocity(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)));
  for (auto* dot : dots_) dot->setPosition(kFarAway);
  if (child_ != nullptr) child_->setAnimation(1, "Ball_idle", true);
}

// Box2D promises no order for the two fixtures, so both pairings are tested.
void View14::BeginContact(b2Contact* contact) {
  b2Body* a = contact->GetFixtureA()->GetBody();
  b2Body* b = contact->GetFixtureB()->GetBody();
  const bool ballOnTarget =
      (a == ballBody_ && b == targetBody_) || (a == targetBody_ && b == ballBody_);
  if (ballOnTarget) countHit();
}

void View14::countHit() {
  // The count is compared before it grows: hits one to three see 0, 1 and 2, and the fourth sees 3
  // and schedules the next scene. nextScheduled_ keeps later hits from doing it again.
  if (hitCount_++ >= 3 && !nextScheduled_) {
    nextScheduled_ = true;
    levelNext(nextButton());
  }
  Gen.PlayCompPar(this, netBack_->position(), true);
  engine::log("Contact");
  targetHitInStep_ = true;
  for (auto* net : {netBack_, netFront_}) {
    net->runAction(
        act::sequence(act::delay(0.2), act::scaleTo(0.2, 1, 0.8F), act::scaleTo(0.2, 1, 1)));
  }
}
