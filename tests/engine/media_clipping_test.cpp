// The clipping node's stencil lives and dies with the clipping node: actions on
// it run while the clipping node is in a running scene, freeze while it is out
// and end when it is cleaned up.
#include "engine/actions.h"
#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "media_fixture.h"

namespace engine::testing {
namespace {

class ClippingTest : public MediaTest {
 protected:
  // Drawn from its own origin, so the clip expected of it is its position plus 100 by 100.
  static DrawNode* square() {
    auto* stencil = DrawNode::create();
    stencil->drawSolidRect({0, 0}, {100, 100}, {0, 0, 1, 1});
    return stencil;
  }
};

TEST_F(ClippingTest, ActionOnTheStencilMovesTheClip) {
  struct Case {
    const char* name;
    bool stencilAfterEntering;
  };
  for (const Case& c :
       {Case{"stencil given at creation", false}, Case{"stencil set while in the scene", true}}) {
    SCOPED_TRACE(c.name);
    DrawNode* stencil = square();
    ClippingNode* clip = ClippingNode::create(c.stencilAfterEntering ? nullptr : stencil);
    scene_->addChild(clip);
    if (c.stencilAfterEntering) clip->setStencil(stencil);
    EXPECT_TRUE(stencil->isRunning());
    // The stencil runs without being anyone's child, so the clipping node itself has to pass on
    // entering, leaving and cleanup.
    EXPECT_EQ(stencil->parent(), nullptr);

    stencil->runAction(act::moveTo(0.5, {200, 300}));
    // A little longer than the action's 0.5 s, so that it has surely ended.
    advance(0.6F);
    EXPECT_EQ(stencil->position(), (Vec2{200, 300}));
    EXPECT_EQ(clip->clipRect(), (Rect{200, 300, 100, 100}));
    clip->removeFromParent();
  }
}

TEST_F(ClippingTest, StencilFreezesOutsideTheSceneAndEndsWithItsCleanup) {
  DrawNode* stencil = square();
  auto* clip = ClippingNode::create(stencil);
  scene_->addChild(clip);
  stencil->runAction(act::moveTo(1, {100, 0}));
  advance(0.5F);
  const float halfway = stencil->x();
  EXPECT_GT(halfway, 0);

  // Keeps the clipping node alive between its removal and its return to the scene, after which
  // release() gives this reference back.
  clip->retain();
  // False skips the cleanup: the action stays on the stencil, half done, and goes on once the node
  // is back. The plain removeFromParent() further down does clean up, which ends the action.
  clip->removeFromParent(false);
  EXPECT_FALSE(stencil->isRunning());
  advance(0.5F);
  EXPECT_EQ(stencil->x(), halfway);

  scene_->addChild(clip);
  clip->release();
  advance(0.6F);
  EXPECT_EQ(stencil->x(), 100);

  stencil->runAction(act::moveTo(1, {0, 0}));
  // Held so that its actions can still be counted after the clipping node has gone.
  stencil->retain();
  clip->removeFromParent();
  EXPECT_EQ(stencil->numberOfRunningActions(), 0);
  stencil->release();
}

TEST_F(ClippingTest, ReplacedStencilLeavesTheScene) {
  DrawNode* first = square();
  first->retain();
  auto* clip = ClippingNode::create(first);
  scene_->addChild(clip);
  clip->setStencil(square());
  EXPECT_FALSE(first->isRunning());
  EXPECT_TRUE(clip->stencil()->isRunning());
  first->release();
}

}  // namespace
}  // namespace engine::testing
