// What stands in for a missing picture or skeleton on the frame: a box that
// keeps the node's size and place, captioned with what is missing, its
// picture made at the size it shows and kept while that size recurs.
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "media_fixture.h"

namespace engine::testing {
namespace {

class StandInTest : public MediaTest {
 protected:
  // The one batch drawn, or fails.
  const RecordingRenderer::Batch& drawn() {
    Director::instance().draw(recorder_);
    EXPECT_EQ(recorder_.batches.size(), 1U);
    return recorder_.batches.at(0);
  }
  RecordingRenderer recorder_;
};

TEST_F(StandInTest, AMissingPictureShowsItsNameAtTheSizeItIsDrawnAndKeepsItsOwnSize) {
  auto* sprite = Sprite::create("not_there.png");
  sprite->setPosition(100, 100);
  sprite->setScale(2);
  scene_->addChild(sprite);
  ASSERT_EQ(sprite->contentSize(), Size(64, 64));

  const Texture* twice = drawn().texture;
  ASSERT_NE(twice, nullptr);
  EXPECT_TRUE(twice->isPlaceholder());
  EXPECT_FALSE(twice->isSeeThrough());
  EXPECT_EQ(twice->caption(), "not_there");
  EXPECT_EQ(twice->size(), Size(128, 128)) << "two frame pixels a point";
  EXPECT_EQ(drawn().vertices.front().position, Vec2(36, 36)) << "the box is where it was";
  EXPECT_EQ(drawn().vertices.back().position, Vec2(164, 164));
  EXPECT_EQ(drawn().texture, twice) << "not made again for the next frame";

  // A pulse that stays within an eighth draws the same picture; back at 2 the first one.
  sprite->setScale(1.05F);
  const Texture* once = drawn().texture;
  EXPECT_EQ(once->size(), Size(64, 64));
  sprite->setScale(0.97F);
  EXPECT_EQ(drawn().texture, once);
  sprite->setScale(2);
  EXPECT_EQ(drawn().texture, twice);

  sprite->setTexture("box.png");
  const Texture* real = drawn().texture;
  EXPECT_FALSE(real->isPlaceholder());
  EXPECT_EQ(real, sprite->texture()) << "a real picture is drawn as it is";
  EXPECT_EQ(real->path(), std::string(BRINLOFT_TEST_DATA) + "/media/box.png");
}

TEST_F(StandInTest, AMissingSkeletonIsASeeThroughFigureCaptionedWithItsAnimation) {
  auto* figure = SkeletonNode::create("ghost.json", "ghost.atlas");
  figure->setPosition(200, 100);
  scene_->addChild(figure);
  EXPECT_EQ(drawn().texture->caption(), "ghost");

  figure->setAnimation(1, "walk", true);
  const Texture* walking = drawn().texture;
  EXPECT_TRUE(walking->isPlaceholder());
  EXPECT_TRUE(walking->isSeeThrough());
  EXPECT_EQ(walking->caption(), "ghost\nwalk");
  EXPECT_EQ(drawn().vertices.front().position, Vec2(100, 100)) << "the standing figure's box";
  EXPECT_EQ(drawn().vertices.back().position, Vec2(300, 500));

  advance(0.5F);
  EXPECT_EQ(drawn().texture, walking) << "the same animation, the same picture";
  figure->setAnimation(1, "sit", false);
  EXPECT_EQ(drawn().texture->caption(), "ghost\nsit");
}

}  // namespace
}  // namespace engine::testing
