#include <nlohmann/json.hpp>

#include "engine/skeleton.h"
#include "media_fixture.h"

namespace engine::testing {
namespace {

// The tolerance absorbs float rounding from the bone rotations; exact comparison would be too
// strict for a turned pose.
void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.minX(), expected.minX(), 0.01F);
  EXPECT_NEAR(actual.minY(), expected.minY(), 0.01F);
  EXPECT_NEAR(actual.size.width, expected.size.width, 0.01F);
  EXPECT_NEAR(actual.size.height, expected.size.height, 0.01F);
}

class SkeletonTest : public MediaTest {
 protected:
  // The node joins the scene so that advance() moves its animations on; the scene keeps it until
  // it is removed.
  SkeletonNode* figure() {
    auto* node = SkeletonNode::create("figure.json", "figure.atlas");
    scene_->addChild(node);
    return node;
  }
};

TEST_F(SkeletonTest, AnimationLengthsAreTheLastKeyOverEveryTimeline) {
  auto* node = figure();
  EXPECT_FALSE(node->isPlaceholder());
  EXPECT_EQ(node->skeletonName(), "figure");
  EXPECT_FLOAT_EQ(node->animationDuration("wave"), 2) << "the slot colour key at 2 s counts";
  EXPECT_FLOAT_EQ(node->animationDuration("idle"), 0.25F);
  EXPECT_FLOAT_EQ(node->animationDuration("nothing"), 0);
}

TEST_F(SkeletonTest, SlotsStartInTheirSetupColourAndKeepWhatTheGameSets) {
  auto* node = figure();
  EXPECT_EQ(node->slots().size(), 3U);
  EXPECT_EQ(node->findSlot("nope"), nullptr);
  Slot* head = node->findSlot("head");
  ASSERT_NE(head, nullptr);
  EXPECT_FLOAT_EQ(head->color.r, 1);
  EXPECT_NEAR(head->color.a, 128.0F / 255, 1e-4);

  // The colour set here must survive a second of "wave" playing.
  head->color = {0.2F, 0.3F, 0.4F, 0.5F};
  node->setAnimation(1, "wave", true);
  advance(1);
  EXPECT_EQ(node->findSlot("head")->color, (Color4f{0.2F, 0.3F, 0.4F, 0.5F}));
}

TEST_F(SkeletonTest, BoundingBoxFollowsThePose) {
  auto* node = figure();
  // Body 40 x 100 about its bone at y 50; head 20 x 20 at 110 on the head bone.
  expectRect(node->boundingBox(), {-20, 0, 40, 120});
  node->setAnimation(1, "idle", false);
  advance(0.25F);
  // The body bone doubles in x, and the head with it.
  expectRect(node->boundingBox(), {-40, 0, 80, 120});
  node->setAnimation(1, "wave", false);
  advance(0.5F);
  EXPECT_GT(node->boundingBox().maxY(), 121);
  // Past 1.5 s the body has turned a quarter counter-clockwise about its bone at
  // (0, 50), carrying the head (raised 40 along the body) round to its left.
  advance(1.1F);
  // The body, 40 x 100 about (0, 50), now spans x -50 to 50 and y 30 to 70. The head's centre,
  // raised from 110 to 150, was 100 above the bone and is now 100 to its left, spanning x -110 to
  // -90. Together that is 160 wide and 40 high.
  expectRect(node->boundingBox(), {-110, 30, 160, 40});
  RecordingRenderer recorder;
  node->draw(recorder, Transform::identity());
  ASSERT_EQ(recorder.batches.size(), 2U);
  const auto& body = recorder.batches[0].vertices;
  // Vertex 0 starts at (-20, 0), which is (-20, -50) from the bone; a quarter turn makes that (50,
  // -20), so it lands on (50, 30).
  EXPECT_NEAR(body[0].position.x, 50, 0.01F) << "the lower-left corner turned to the right";
  EXPECT_NEAR(body[0].position.y, 30, 0.01F);
}

TEST_F(SkeletonTest, QueuedAnimationStartsWhenTheOneBeforeEnds) {
  struct Case {
    bool loop;
    float queuedAt;  // seconds into "idle" (0.25 s long)
    float delay;
    float startsAt;
  };
  // The queued animation waits for the end of the pass under way, plus the delay. Queued at 0.3 s
  // into a looping 0.25 s "idle" it starts at 0.5; queued at 0.1 with a delay of 0.2 it starts at
  // 0.25 + 0.2 = 0.45.
  for (Case c : {Case{false, 0, 0, 0.25F}, Case{false, 0, 0.1F, 0.35F}, Case{true, 0.3F, 0, 0.5F},
                 Case{true, 0.1F, 0.2F, 0.45F}}) {
    auto* node = figure();
    node->setTimeScale(1);
    node->setAnimation(1, "idle", c.loop);
    advance(c.queuedAt);
    node->addAnimation(1, "wave", false, c.delay);
    // Stops two frames short of the expected start, and the next step ends one frame past it, so
    // the change may fall a frame off through rounding.
    advance(c.startsAt - c.queuedAt - 2 * kMediaFrame);
    EXPECT_EQ(node->currentAnimation(1), "idle") << c.loop << " " << c.startsAt;
    advance(3 * kMediaFrame);
    EXPECT_EQ(node->currentAnimation(1), "wave") << c.loop << " " << c.startsAt;
    node->removeFromParent();
  }
}

TEST_F(SkeletonTest, TimeScaleSpeedsTheTracks) {
  auto* node = figure();
  node->setTimeScale(2);
  node->setAnimation(1, "idle", false);
  node->addAnimation(1, "wave", false);
  // At double speed the 0.25 s "idle" is over after 0.125 s, so 0.15 s is enough to reach "wave".
  advance(0.15F);
  EXPECT_EQ(node->currentAnimation(1), "wave");
}

TEST_F(SkeletonTest, DrawsEachRegionFromItsAtlasPage) {
  auto* node = figure();
  RecordingRenderer recorder;
  node->draw(recorder, Transform::identity());
  ASSERT_EQ(recorder.batches.size(), 2U) << "the hat slot has no attachment";
  for (const auto& batch : recorder.batches) {
    ASSERT_NE(batch.texture, nullptr);
    EXPECT_EQ(batch.texture->name(), "figure.png");
    EXPECT_FALSE(batch.texture->isPlaceholder());
  }
  // The body region is the page's left half, upright: lower-left corner at u 0, v 1.
  EXPECT_FLOAT_EQ(recorder.batches[0].vertices[0].uv.x, 0);
  EXPECT_FLOAT_EQ(recorder.batches[0].vertices[0].uv.y, 1);
  EXPECT_FLOAT_EQ(recorder.batches[0].vertices[1].uv.x, 0.5F);
  // The head region is turned on the page: its lower-left corner is the region's top-left.
  EXPECT_FLOAT_EQ(recorder.batches[1].vertices[0].uv.x, 0.5F);
  EXPECT_FLOAT_EQ(recorder.batches[1].vertices[0].uv.y, 0);
}

TEST_F(SkeletonTest, DescribeNamesFileAnimationAndSlotAlphas) {
  auto* node = figure();
  node->setAnimation(1, "wave", true);
  nlohmann::json out;
  node->describe(out);
  EXPECT_EQ(out["file"], "figure");
  EXPECT_EQ(out["animation"], "wave");
  EXPECT_EQ(out["slots"].size(), 3U);
  EXPECT_FLOAT_EQ(out["slots"]["body"].get<float>(), 1);
}

TEST_F(SkeletonTest, MissingSkeletonIsAStandingFigureWithAnySlotAndOneSecondAnimations) {
  auto* node = SkeletonNode::create("ghost.json", "ghost.atlas", 0.5F);
  scene_->addChild(node);
  EXPECT_TRUE(node->isPlaceholder());
  expectRect(node->boundingBox(), {-50, 0, 100, 200});
  EXPECT_FLOAT_EQ(node->animationDuration("anything"), 1);
  node->setAnimation(1, "walk", false);
  node->addAnimation(1, "sit", true);
  advance(0.9F);
  EXPECT_EQ(node->currentAnimation(1), "walk");
  advance(0.2F);
  EXPECT_EQ(node->currentAnimation(1), "sit");

  Slot* eye = node->findSlot("eye");
  ASSERT_NE(eye, nullptr);
  node->findSlot("mouth");
  eye->color.a = 0.25F;
  EXPECT_EQ(node->findSlot("eye"), eye);
  nlohmann::json out;
  node->describe(out);
  EXPECT_EQ(out["slots"], (nlohmann::json{{"eye", 0.25F}, {"mouth", 1.0F}}));
}

TEST_F(SkeletonTest, UnreadableJsonOrAtlasIsReportedOnceAndStoodInFor) {
  for (const std::string name : {"bad_json", "bad_atlas"}) {
    SkeletonNode* node = nullptr;
    // Both creations run inside the counted block, so the second one shows that the same bad file
    // is not reported again.
    const int warnings = warningsWith("cannot be read", [&] {
      node = SkeletonNode::create(name + ".json", name + ".atlas");
      SkeletonNode::create(name + ".json", name + ".atlas");
    });
    EXPECT_EQ(warnings, 1) << name;
    EXPECT_TRUE(node->isPlaceholder()) << name;
    EXPECT_NE(node->findSlot("any"), nullptr) << name;
  }
}

}  // namespace
}  // namespace engine::testing
