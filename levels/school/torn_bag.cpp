/*
 * Shows the room with the torn bag and waits for a tap: AllTouchSet() arms the bag, and an
 * accepted tap moves on to sub-scene 2.
 */
#include "levels/school/torn_bag.h"

#include "engine/sprite.h"
#include "shell/child.h"

namespace {

constexpr auto kRow = levels::subSceneRow(view6::kLevel, 0, 0.5, true);

}  // namespace

TornBag::TornBag() : View6(kRow) {}

void TornBag::buildSubScene() {
  bag_ = buildRoom(shell::child::scene::kView6First, "KVT_010622_V6Bag1.png").bag;
}

void TornBag::AllTouchSet() {
  bag_->setOpacity(254);
  tapHint(view6::kBagPlace);
}

void TornBag::stepTouchBegan(engine::Vec2 point) {
  if (!armedAt(bag_, point, 254)) return;
  accept(bag_);
  moveToSubScene(2, &View6::createScene);
}
