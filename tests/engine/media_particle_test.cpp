/*
 * Checks how particle systems emit, age, stop, restart and fall back, by adding them to the
 * running scene and stepping it in frames of 1/60 s. Adding or resetting a system leaves a
 * "particle" event in the trace, and drawing it into a RecordingRenderer shows where its particles
 * are. The end of emission and the death of the last particle are separate moments, which
 * isActive() and particleCount() tell apart. Timings are therefore chosen to fall between the two
 * or safely past both.
 */
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/particle_system.h"
#include "media_fixture.h"

namespace engine::testing {
namespace {

class ParticleTest : public MediaTest {
 protected:
  std::vector<nlohmann::json> particleEvents() {
    std::vector<nlohmann::json> out;
    for (const auto& e : Trace::instance().events()) {
      if (e["ev"] == "particle") out.push_back(e);
    }
    return out;
  }
  // The mean x of the drawn particle quads, in world space.
  static float drawnMeanX(const ParticleSystem& system) {
    RecordingRenderer recorder;
    // visit() takes the parent's transform and adds the system's own, so the system must have a
    // parent when this is called.
    system.visit(recorder, system.parent()->nodeToWorldTransform());
    float sum = 0;
    size_t n = 0;
    for (const auto& batch : recorder.batches) {
      for (const Vertex& v : batch.vertices) sum += v.position.x, ++n;
    }
    // With nothing drawn the mean is given as 0 instead of dividing by zero.
    return n ? sum / static_cast<float>(n) : 0;
  }
};

TEST_F(ParticleTest, EmbeddedFileEmitsForItsDurationThenItsParticlesDie) {
  auto* system = ParticleSystem::create("sparks.plist");
  // Placed before it is added, because the event recorded on adding carries the position. No frame
  // has run when that event is read below.
  system->setPosition(100, 200);
  scene_->addChild(system, 3);
  EXPECT_DOUBLE_EQ(system->duration(), 0.5);

  auto events = particleEvents();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0]["file"], "sparks.plist");
  EXPECT_EQ(events[0]["x"], 100);
  EXPECT_EQ(events[0]["y"], 200);
  EXPECT_EQ(events[0]["z"], 3);

  advance(0.25F);
  EXPECT_TRUE(system->isActive());
  EXPECT_GT(system->particleCount(), 0);
  RecordingRenderer recorder;
  system->visit(recorder, Transform::identity());
  ASSERT_EQ(recorder.batches.size(), 1U);
  // The picture came out of the file itself: an 8 x 8 PNG, gzipped and base64-encoded.
  ASSERT_NE(recorder.batches[0].texture, nullptr);
  EXPECT_EQ(recorder.batches[0].texture->size(), Size(8, 8));

  // 0.55 s in all, just past the 0.5 s of emission, so the last particles are still alive. The 1.1
  // s that follow outlast them.
  advance(0.3F);
  EXPECT_FALSE(system->isActive());
  EXPECT_GT(system->particleCount(), 0);
  advance(1.1F);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_EQ(system->parent(), scene_) << "auto-removal is off by default";
}

TEST_F(ParticleTest, AutoRemovedOnceEndedAndEmpty) {
  auto* system = ParticleSystem::create("sparks.plist");
  system->setAutoRemoveOnFinish(true);
  scene_->addChild(system);
  advance(0.6F);
  EXPECT_EQ(system->parent(), scene_) << "live particles keep it";
  advance(1.1F);
  EXPECT_TRUE(scene_->children().empty());
}

TEST_F(ParticleTest, StopLetsParticlesFinishAndResetRestartsWithAnEvent) {
  auto* system = ParticleSystem::create("sparks.plist");
  // Without an end of its own, it is stopSystem() and not the file's 0.5 s that stops the
  // emission.
  system->setDuration(ParticleSystem::kDurationInfinity);
  scene_->addChild(system);
  advance(0.3F);
  system->stopSystem();
  const int live = system->particleCount();
  EXPECT_GT(live, 0);
  advance(0.1F);
  EXPECT_EQ(system->particleCount(), live) << "no new ones, none has died yet";
  advance(1);
  EXPECT_EQ(system->particleCount(), 0);

  system->setPosition(5, 6);
  system->resetSystem();
  EXPECT_TRUE(system->isActive());
  advance(0.2F);
  EXPECT_GT(system->particleCount(), 0);
  auto events = particleEvents();
  // One event from adding the system and one from resetSystem(), the second with the position set
  // in between.
  ASSERT_EQ(events.size(), 2U);
  EXPECT_EQ(events[1]["x"], 5);
  EXPECT_EQ(events[1]["y"], 6);
}

TEST_F(ParticleTest, GroupedParticlesFollowTheSystemFreeOnesStayBehind) {
  struct Case {
    ParticleSystem::PositionType type;
    bool follows;
  };
  for (Case c : {Case{ParticleSystem::PositionType::Grouped, true},
                 Case{ParticleSystem::PositionType::Free, false},
                 Case{ParticleSystem::PositionType::Relative, false}}) {
    auto* system = ParticleSystem::create("sparks.plist");
    system->setPositionType(c.type);
    system->setPosition(100, 500);
    scene_->addChild(system);
    advance(0.2F);
    // Stopped, and with no frame run between the two measurements, so both see the same particles
    // and any difference comes from the move. It shifts x from 100 to 400, so grouped particles
    // must follow by 300 and the others by 0.
    system->stopSystem();
    const float before = drawnMeanX(*system);
    system->setPosition(400, 500);
    const float after = drawnMeanX(*system);
    EXPECT_NEAR(after - before, c.follows ? 300 : 0, 1) << static_cast<int>(c.type);
    system->removeFromParent();
  }
}

TEST_F(ParticleTest, RadialParticlesCircleInFromTheOuterRadius) {
  // One particle, from a file whose picture is named rather than embedded:
  // radius 100 towards 20 over its 1 s life, turning 90 degrees a second.
  auto* system = ParticleSystem::create("orbit.plist");
  system->setPosition(300, 400);
  scene_->addChild(system);
  // Waits for the first particle, for at most 120 frames or 2 s. Stopping the system right after
  // keeps a second one from joining and blurring the position measured below.
  for (int i = 0; i < 120 && system->particleCount() == 0; ++i) advance(kMediaFrame);
  ASSERT_EQ(system->particleCount(), 1);
  system->stopSystem();
  auto where = [&] {
    RecordingRenderer recorder;
    system->visit(recorder, Transform::identity());
    EXPECT_EQ(recorder.batches.at(0).texture->name(), "box.png");
    Vec2 sum;
    for (const Vertex& v : recorder.batches[0].vertices) sum += v.position;
    // Two triangles give six vertices, with the ends of the shared diagonal counted twice. Those
    // ends lie opposite each other, so the sum over 6 is still the quad's centre. Taking away the
    // system's position leaves the offset from the middle of the orbit.
    const Vec2 offset = sum * (1.0F / 6) - Vec2(300, 400);
    return std::pair{offset.length(), std::atan2(offset.y, offset.x) * 180 / 3.14159265F};
  };
  const auto [radius, angle] = where();
  EXPECT_GT(radius, 90);
  EXPECT_LE(radius, 100);
  advance(0.25F);
  const auto [laterRadius, laterAngle] = where();
  // The radius shrinks by 80 over the 1 s life, so by 20 in 0.25 s, while 90 degrees a second
  // makes 22.5.
  EXPECT_NEAR(radius - laterRadius, 20, 0.1);
  EXPECT_NEAR(laterAngle - angle, 22.5, 0.1);
}

TEST_F(ParticleTest, SeededRunsRepeat) {
  auto run = [this] {
    // Seeding inside the run gives both runs the same random numbers, and removing the system at
    // the end lets the second start alone as the first did.
    Random::instance().seed(42);
    auto* system = ParticleSystem::create("sparks.plist");
    scene_->addChild(system);
    advance(0.3F);
    const float x = drawnMeanX(*system);
    system->removeFromParent();
    return x;
  };
  EXPECT_FLOAT_EQ(run(), run());
}

TEST_F(ParticleTest, UnreadableOrMissingFileIsReportedOnceAndGivesPlainParticles) {
  for (const std::string file : {"broken.plist", "no_such.plist"}) {
    ParticleSystem* system = nullptr;
    const int warnings = warningsWith(file, [&] {
      system = ParticleSystem::create(file);
      // Created a second time within the same capture, to show that the file is not reported
      // again.
      ParticleSystem::create(file);
    });
    EXPECT_EQ(warnings, 1) << file;
    system->setDuration(0.2);
    scene_->addChild(system);
    advance(0.1F);
    EXPECT_GT(system->particleCount(), 0) << file;
    // Brings the total to 0.25 s, past the 0.2 s duration set above.
    advance(0.15F);
    EXPECT_FALSE(system->isActive()) << file;
    EXPECT_EQ(particleEvents().back()["file"], file);
  }
}

TEST_F(ParticleTest, AStandInLeftToItselfEmitsForASecondAndAMarkedOneGoes) {
  auto* system = ParticleSystem::create("burst.plist");
  EXPECT_DOUBLE_EQ(system->duration(), 1);
  system->setAutoRemoveOnFinish(true);
  scene_->addChild(system);
  // Just short of the 1 s duration; the next step goes to 1.05 s, just past it. One more second
  // lets the last particles die, and the system then leaves the scene by itself.
  advance(0.95F);
  EXPECT_TRUE(system->isActive());
  advance(0.1F);
  EXPECT_FALSE(system->isActive());
  EXPECT_EQ(system->parent(), scene_) << "its last particles still live";
  advance(1);
  EXPECT_TRUE(scene_->children().empty());
}

}  // namespace
}  // namespace engine::testing
