/*
 * Limits the drawing of a subtree to the box around a stencil node held beside the children.
 * visit() brings that box into world space and pushes it as a clip around the base traversal.
 * Enter, exit and cleanup are passed on to the stencil by hand, with isRunning() checked first so
 * that it neither enters nor exits twice.
 */
#include "engine/clipping_node.h"

#include "engine/draw_node.h"
#include "engine/render.h"

namespace engine {

ClippingNode::ClippingNode(Node* stencil) : stencil_(stencil) {}

ClippingNode* ClippingNode::create(Node* stencil) {
  return autoreleasedOrNull(new ClippingNode(stencil));
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_.get()) return;
  // Keep the held reference while the old stencil exits: its exit may run code.
  Ptr<Node> old = stencil_;
  stencil_ = stencil;
  if (isRunning()) {
    if (old && old->isRunning()) old->onExit();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
  }
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
  // The stencil exits before this node does, the reverse of the order in onEnter().
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

Rect ClippingNode::stencilBox() const {
  if (!stencil_) return {};
  // A draw node has no content size: its shape is what it drew.
  if (const auto* shape = dynamic_cast<const DrawNode*>(stencil_.get())) {
    return stencil_->nodeToParentTransform().apply(shape->drawnBounds());
  }
  return stencil_->boundingBox();
}

Rect ClippingNode::clipRect() const { return nodeToWorldTransform().apply(stencilBox()); }

void ClippingNode::visit(Renderer& renderer, const Transform& parentWorld) const {
  if (!isVisible()) return;
  if (!stencil_ || inverted_) {
    Node::visit(renderer, parentWorld);
    return;
  }
  // Uses the parentWorld handed to this traversal. A rotated stencil clips to the upright box
  // around it, as Transform::apply() returns a bounding box.
  renderer.pushClip((parentWorld * nodeToParentTransform()).apply(stencilBox()));
  Node::visit(renderer, parentWorld);
  renderer.popClip();
}

}  // namespace engine
