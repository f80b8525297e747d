// What the SDL renderer sends for a frame: only draws that can change a pixel
// of it, blended only where something lets what is behind show, and a picture
// drawn at its own size copied at that size, not scaled.
#include <functional>

#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "engine/platform/sdl_renderer.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "media_fixture.h"

namespace engine::testing {
namespace {

using Sent = platform::SdlRenderer::Sent;

class RendererTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    renderer_ = dynamic_cast<platform::SdlRenderer*>(backend_->renderer());
    ASSERT_NE(renderer_, nullptr);
    renderer_->watch([this](const Sent& sent) { sent_.push_back(sent); });
  }
  // What drawing the scene once sends.
  std::vector<Sent> frame() {
    sent_.clear();
    Director::instance().draw(*renderer_);
    return sent_;
  }
  // A missing picture: an opaque 64 x 64 box captioned with its name.
  static Sprite* box(Vec2 at, Node* parent) {
    auto* sprite = Sprite::create("not_there.png");
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
  }

  platform::SdlRenderer* renderer_ = nullptr;
  std::vector<Sent> sent_;
};

TEST_F(RendererTest, BlendsOnlyWhatLetsTheFrameBehindShow) {
  struct Case {
    const char* name;
    std::function<void(Node* scene)> place;
    bool blended;
  };
  const auto boxWith = [](float rotation, uint8_t opacity) {
    return [=](Node* scene) {
      Sprite* sprite = box({200, 300}, scene);
      sprite->setRotation(rotation);
      sprite->setOpacity(opacity);
    };
  };
  const auto rectangle = [](float alpha) {
    return [=](Node* scene) {
      auto* shape = DrawNode::create();
      shape->drawSolidRect({100, 100}, {300, 200}, {1, 0, 0, alpha});
      scene->addChild(shape);
    };
  };
  const Case cases[] = {
      {"an opaque stand-in with its caption", boxWith(0, 255), false},
      {"the same faded", boxWith(0, 128), true},
      {"the same turned, drawn as triangles", boxWith(30, 255), false},
      {"turned and faded", boxWith(30, 128), true},
      {"a see-through figure",
       [](Node* scene) {
         auto* figure = SkeletonNode::create("ghost.json", "ghost.atlas");
         figure->setPosition(300, 100);
         scene->addChild(figure);
       },
       true},
      {"a solid rectangle", rectangle(1), false},
      {"a half-clear rectangle", rectangle(0.5F), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.place(scene_);
    const auto sent = frame();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].blended, c.blended);
    scene_->removeAllChildren();
  }
}

TEST_F(RendererTest, AStandInUnderTheLevelsSqueezeIsCopiedAtItsPicturesSize) {
  auto* room = Node::create();
  room->setScale(1, 0.8F);
  scene_->addChild(room);
  box({100, 100}, room)->setContentSize({64, 48});
  // The box spans x 68..132 and y 60.8..99.2 up the design, frame rows
  // 924.8..963.2 down: 64 x 38.4 pixels, where its 64 x 38 picture sits
  // centred, on whole pixels.
  const auto sent = frame();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].pixels, Rect(68, 925, 64, 38));
  EXPECT_FALSE(sent[0].blended);
}

TEST_F(RendererTest, SendsNothingThatLiesWhollyOffTheFrameOrOutsideTheClip) {
  struct Case {
    const char* name;
    Vec2 at;
    float rotation;
    size_t sent;
  };
  // The 64 x 64 box is centred where it is placed.
  const Case cases[] = {
      {"parked far away", {100000, 100000}, 0, 0},
      {"parked far away turned", {100000, 100000}, 30, 0},
      {"touching the left edge from outside", {-32, 500}, 0, 0},
      {"touching the top edge from outside", {300, 1056}, 0, 0},
      {"across the left edge", {0, 500}, 0, 1},
      {"across the bottom edge, turned", {300, -20}, 30, 1},
      {"inside", {300, 500}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box(c.at, scene_)->setRotation(c.rotation);
    EXPECT_EQ(frame().size(), c.sent);
    scene_->removeAllChildren();
  }

  // A parent off the frame does not take its children with it.
  Sprite* parked = box({-500, 500}, scene_);
  box({600, 32}, parked);
  auto sent = frame();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].pixels, Rect(36, 492, 64, 64)) << "the child, at (68, 500) on the frame";
  scene_->removeAllChildren();

  auto* stencil = DrawNode::create();
  stencil->drawSolidRect({0, 0}, {100, 100}, {0, 0, 1, 1});
  auto* clip = ClippingNode::create(stencil);
  scene_->addChild(clip);
  box({300, 500}, clip);
  EXPECT_EQ(frame().size(), 0U) << "wholly outside the clip";
  box({90, 90}, clip);
  EXPECT_EQ(frame().size(), 1U) << "partly inside it";
}

}  // namespace
}  // namespace engine::testing
