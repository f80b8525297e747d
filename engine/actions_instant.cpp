// Actions without duration: they take effect in the frame they are reached.
#include <functional>
#include <utility>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine::act {
namespace {

// Applies a stored function to the target on every update. The lambdas below use the node without
// testing it, because update calls them only when there is a target.
class Instant : public FiniteAction {
 public:
  explicit Instant(std::function<void(Node*)> apply) : FiniteAction(0), apply_(std::move(apply)) {}
  bool init() { return true; }
  // The fraction is ignored, so a second update applies the function again; after two,
  // toggleVisibility is back where it began.
  void update(double /*t*/) override {
    if (target_ && apply_) apply_(target_);
  }

 private:
  std::function<void(Node*)> apply_;
};

FiniteAction* instant(std::function<void(Node*)> apply) {
  return makeAutoreleased<Instant>(std::move(apply));
}

}  // namespace

FiniteAction* callFunc(std::function<void()> fn) {
  return instant([fn = std::move(fn)](Node*) {
    // The empty case is tested here because the lambda around fn is itself never empty, so the
    // test of apply_ in update would let it through.
    if (fn) fn();
  });
}

FiniteAction* show() {
  return instant([](Node* node) { node->setVisible(true); });
}

FiniteAction* hide() {
  return instant([](Node* node) { node->setVisible(false); });
}

FiniteAction* toggleVisibility() {
  return instant([](Node* node) { node->setVisible(!node->isVisible()); });
}

FiniteAction* place(Vec2 p) {
  return instant([p](Node* node) { node->setPosition(p); });
}

FiniteAction* removeSelf() {
  return instant([](Node* node) { node->removeFromParent(true); });
}

FiniteAction* flipX(bool flipped) {
  // A target that is not a Sprite stays as it is.
  return instant([flipped](Node* node) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setFlippedX(flipped);
  });
}

FiniteAction* flipY(bool flipped) {
  return instant([flipped](Node* node) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setFlippedY(flipped);
  });
}

}  // namespace engine::act
