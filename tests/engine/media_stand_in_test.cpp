// What stands in for a missing picture or skeleton on the frame: a box that
// keeps the node's size and place, captioned with what is missing, its
// picture made at the size it shows and kept while that size recurs.
#include <set>

#include "engine/actions.h"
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

  // A size that holds gets its own picture, to the nearest pixel; a size that
  // has just changed is drawn with the kept picture nearest to it within an
  // eighth, and a size drawn lately is not made again.
  sprite->setScale(1.05F);
  const Texture* larger = drawn().texture;
  EXPECT_EQ(larger->size(), Size(67, 67)) << "67.2 pixels, none kept near it";
  sprite->setScale(0.97F);
  EXPECT_EQ(drawn().texture, larger) << "62.08 pixels, just changed";
  EXPECT_EQ(drawn().texture->size(), Size(62, 62)) << "held";
  sprite->setScale(1.05F);
  EXPECT_EQ(drawn().texture, larger);
  sprite->setScale(2);
  EXPECT_EQ(drawn().texture, twice);

  sprite->setTexture("box.png");
  const Texture* real = drawn().texture;
  EXPECT_FALSE(real->isPlaceholder());
  EXPECT_EQ(real, sprite->texture()) << "a real picture is drawn as it is";
  EXPECT_EQ(real->path(), std::string(BRINLOFT_TEST_DATA) + "/media/box.png");
}

TEST_F(StandInTest, APulseIsDrawnWithThePictureKeptNearItsSizeUntilItHolds) {
  auto* sprite = Sprite::create("not_there.png");
  scene_->addChild(sprite);
  const Texture* first = drawn().texture;
  sprite->runAction(
      act::sequence(act::scaleTo(0.5, 1.1F), act::scaleTo(0.5, 1), act::scaleTo(0.5, 1.1F)));
  std::set<const Texture*> shown;
  for (int i = 0; i < 85; ++i) {
    advance(kMediaFrame);
    shown.insert(drawn().texture);
  }
  EXPECT_EQ(shown, std::set<const Texture*>{first}) << "64 to 70.4 pixels, within an eighth";
  advance(0.2F);
  drawn();
  EXPECT_EQ(drawn().texture->size(), Size(70, 70)) << "held at the end";
}

TEST_F(StandInTest, UnderAParentsSqueezeThePictureHasThePixelSizeOfItsBox) {
  auto* room = Node::create();
  room->setScale(1, 0.8F);
  scene_->addChild(room);
  auto* sprite = Sprite::create("not_there.png");
  sprite->setContentSize({64, 48});
  room->addChild(sprite);
  EXPECT_EQ(drawn().texture->size(), Size(64, 38)) << "64 x 38.4 pixels on the frame";
  sprite->setRotation(90);
  EXPECT_EQ(drawn().texture->size(), Size(51, 48)) << "turned a quarter, its width runs up";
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
