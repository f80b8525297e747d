// Draws its children only where its stencil is (a rectangular stencil clips to
// the stencil's box). The stencil is no child, but it enters, exits and is
// cleaned up with this node, so actions and timers on it run while this node
// is in a running scene.
#pragma once

#include "engine/node.h"
#include "engine/ref.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static ClippingNode* create(Node* stencil);
  bool init() { return true; }
  void setStencil(Node* stencil);
  [[nodiscard]] Node* stencil() const { return stencil_.get(); }
  void setInverted(bool inverted) { inverted_ = inverted; }
  [[nodiscard]] bool isInverted() const { return inverted_; }
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  [[nodiscard]] float alphaThreshold() const { return alphaThreshold_; }
  // The stencil's box in world space: what touches and drawing are clipped to.
  [[nodiscard]] Rect clipRect() const;
  // Wraps the subtree in a clip to clipRect() (an inverted stencil clips nothing).
  void visit(Renderer& renderer, const Transform& parentWorld) const override;
  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  [[nodiscard]] const char* typeName() const override { return "clipping"; }

 protected:
  explicit ClippingNode(Node* stencil);

 private:
  // The stencil's box in this node's own space.
  [[nodiscard]] Rect stencilBox() const;
  Ptr<Node> stencil_;
  bool inverted_ = false;
  float alphaThreshold_ = 1;
};

}  // namespace engine
