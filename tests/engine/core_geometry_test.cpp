// Placement, bounding boxes, conversions and drawing order.
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/engine/core_fixture.h"

namespace engine::testing {
namespace {

using GeometryTest = CoreTest;

// Compares the lower left corner and the size, with a tolerance because scaling and rotating
// floats leaves small rounding errors.
void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3);
  EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

TEST_F(GeometryTest, BoundingBoxFollowsAnchorScaleAndRotation) {
  struct Case {
    const char* name;
    Vec2 anchor;
    Vec2 position;
    float sx, sy, rotation;
    Rect box;
  };
  // The node is 100 by 50. Centred on (200, 300), it starts at 200 - 50 = 150 and 300 - 25 = 275.
  // A negative scale mirrors it about the anchor, yet the box keeps a positive size: -2 gives a
  // width of 200 starting at 200 - 100 = 100.
  const Case cases[] = {
      {"centred", {0.5F, 0.5F}, {200, 300}, 1, 1, 0, {150, 275, 100, 50}},
      {"corner", {0, 0}, {200, 300}, 1, 1, 0, {200, 300, 100, 50}},
      {"top right", {1, 1}, {200, 300}, 1, 1, 0, {100, 250, 100, 50}},
      {"mirrored", {0.5F, 0.5F}, {200, 300}, -2, 1, 0, {100, 275, 200, 50}},
      {"flipped corner", {0, 0}, {200, 300}, 1, -1, 0, {200, 250, 100, 50}},
      {"quarter turn", {0.5F, 0.5F}, {200, 300}, 1, 1, 90, {175, 250, 50, 100}},
      // Clockwise: the right edge swings down below the anchor.
      {"quarter turn at corner", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
  };
  for (const Case& c : cases) {
    // Names the failing row, since all rows share the same assertions.
    SCOPED_TRACE(c.name);
    Node* node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.sx, c.sy);
    node->setRotation(c.rotation);
    expectRect(node->boundingBox(), c.box);
  }
}

TEST_F(GeometryTest, DefaultsOfSpritesScenesAndLayers) {
  Sprite* sprite = Sprite::create("missing.png");
  EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5F, 0.5F));
  // A sprite whose file is missing still gets a size of 64 by 64, while one created without a file
  // has none.
  EXPECT_EQ(sprite->contentSize(), Size(64, 64));
  EXPECT_EQ(Sprite::create()->contentSize(), Size(0, 0));
  sprite->setTexture("other.png");
  EXPECT_EQ(sprite->file(), "other.png");
  EXPECT_EQ(Node::create()->anchorPoint(), Vec2(0, 0));

  Layer* layer = Layer::create();
  EXPECT_EQ(layer->contentSize(), Size(768, 1024));
  EXPECT_EQ(layer->anchorPoint(), Vec2(0.5F, 0.5F));
  EXPECT_TRUE(layer->ignoresAnchorForPosition());
  // With its anchor at the centre, a plain node at (0, 0) would start at (-384, -512); ignoring
  // the anchor for position puts the corner at (0, 0).
  expectRect(layer->boundingBox(), {0, 0, 768, 1024});
  EXPECT_TRUE(scene_->ignoresAnchorForPosition());
  expectRect(scene_->boundingBox(), {0, 0, 768, 1024});
}

TEST_F(GeometryTest, LayerScalesAboutItsAnchorButIsPlacedByItsCorner) {
  Layer* level = Layer::create();
  scene_->addChild(level);
  Node* top = Node::create();
  top->setPosition(384, 1024);
  level->addChild(top);

  level->setScaleY(0.8F);
  // Scaling keeps the centre at y 512: the height becomes 1024 * 0.8 = 819.2 and the bottom edge
  // 512 - 409.6 = 102.4.
  expectRect(level->boundingBox(), {0, 102.4F, 768, 819.2F});
  // The child sits on the top edge, 512 above the centre, and comes down to 512 + 409.6 = 921.6.
  EXPECT_NEAR(top->convertToWorldSpace({}).y, 512 + 512 * 0.8, 1e-3);

  // Re-anchored at its bottom edge and lifted, it shrinks towards y 100.
  level->setAnchorPoint({0.5F, 0});
  level->setPositionY(100);
  expectRect(level->boundingBox(), {0, 100, 768, 819.2F});

  // A close-up layer inside grows from the centre and at scale 1 matches its parent.
  Layer* closeUp = Layer::create();
  // Scale and position go back to neutral so that the new layer is measured against an unchanged
  // parent; the anchor left at the bottom edge has no effect at scale 1.
  level->setScaleY(1);
  level->setPosition(0, 0);
  level->addChild(closeUp);
  Vec2 p = closeUp->convertToWorldSpace({10, 20});
  EXPECT_NEAR(p.x, 10, 1e-3);
  EXPECT_NEAR(p.y, 20, 1e-3);
  closeUp->setScale(0.5F);
  // Half of 768 by 1024 is 384 by 512, and the margins left around the centre are 192 and 256.
  expectRect(closeUp->boundingBox(), {192, 256, 384, 512});
}

TEST_F(GeometryTest, ConversionsGoThroughEveryAncestor) {
  Node* outer = Node::create();
  outer->setPosition(100, 100);
  outer->setScale(2);
  Node* inner = Node::create();
  inner->setPosition(10, 10);
  inner->setRotation(90);
  Node* leaf = Node::create();
  leaf->setPosition(5, 0);
  scene_->addChild(outer);
  outer->addChild(inner);
  inner->addChild(leaf);

  Vec2 world = leaf->convertToWorldSpace({0, 0});
  // (5, 0) turned clockwise a quarter is (0, -5); then doubled and moved.
  EXPECT_NEAR(world.x, 100 + 2 * 10, 1e-3);
  // Inner turns the leaf's offset and adds (10, 10), giving (10, 5); outer doubles that to (20,
  // 10) and adds 100, so the world point is (120, 110).
  EXPECT_NEAR(world.y, 100 + 2 * (10 - 5), 1e-3);
  // The way back has to undo the steps of all the ancestors in reverse order, which returns the
  // leaf's own origin.
  Vec2 back = leaf->convertToNodeSpace(world);
  EXPECT_NEAR(back.x, 0, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
}

// Rectangles need no director, so this is a plain TEST without the fixture.
TEST(RectTest, EdgesCount) {
  Rect r{0, 0, 10, 10};
  EXPECT_TRUE(r.containsPoint({10, 10}));
  EXPECT_TRUE(r.containsPoint({0, 5}));
  EXPECT_FALSE(r.containsPoint({10.01F, 5}));
  // The two share a single corner point, and that already counts as intersecting.
  EXPECT_TRUE(r.intersectsRect({10, 10, 5, 5}));
  EXPECT_FALSE(r.intersectsRect({10.5F, 0, 5, 5}));
  // The union spans x 0 to 25 and y -5 to 10, including the gap between the two.
  expectRect(r.unionWith({20, -5, 5, 5}), {0, -5, 25, 15});
}

// Takes every drawing call and does nothing, so the scene can be walked without graphics; the
// order is recorded by the nodes themselves.
class NullRenderer : public Renderer {
 public:
  void begin(Color4, Size) override {}
  void drawTriangles(const Texture*, const std::vector<Vertex>&) override {}
  void drawQuad(const Texture*, const Transform&, Size, Color4, bool, bool) override {}
  void pushClip(const Rect&) override {}
  void popClip() override {}
  void end() override {}
};

// Writes its label to a shared log when it is drawn. The log is held by reference and must outlive
// any drawing of the node.
class Named : public Node {
 public:
  static Named* create(std::string name, std::vector<std::string>& log) {
    auto* node = new Named(std::move(name), log);
    node->autorelease();
    return node;
  }
  void draw(Renderer&, const Transform&) const override { log_.push_back(label_); }

 private:
  Named(std::string label, std::vector<std::string>& log) : label_(std::move(label)), log_(log) {}
  std::string label_;
  std::vector<std::string>& log_;
};

TEST_F(GeometryTest, DrawingOrderByZThenArrival) {
  std::vector<std::string> log;
  Named* parent = Named::create("parent", log);
  scene_->addChild(parent);
  Named* b = Named::create("b", log);
  // Added first but at z 2, so it must still come last; arrival decides only between nodes of
  // equal z.
  parent->addChild(Named::create("d", log), 2);
  parent->addChild(b, 0);
  parent->addChild(Named::create("c", log), 0);
  parent->addChild(Named::create("a", log), -1);
  // Children below z 0 are drawn before their parent, and the rest after it.
  parent->addChild(Named::create("e", log), -5);
  Named* hidden = Named::create("hidden", log);
  parent->addChild(hidden, 1);
  // This child is visible itself, so its absence from the log shows that hiding a node hides
  // everything under it.
  hidden->addChild(Named::create("under hidden", log));
  hidden->setVisible(false);

  NullRenderer renderer;
  Director::instance().draw(renderer);
  EXPECT_EQ(log, (std::vector<std::string>{"e", "a", "parent", "b", "c", "d"}));

  log.clear();
  // Setting the z it already has still counts as a new arrival: "b" moves behind its equal "c" in
  // the order.
  b->setLocalZOrder(0);
  Director::instance().draw(renderer);
  EXPECT_EQ(log, (std::vector<std::string>{"e", "a", "parent", "c", "b", "d"}));
}

}  // namespace
}  // namespace engine::testing
