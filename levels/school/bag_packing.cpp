/*
 * Plays a bag-packing scene in three steps: a tap opens the bag, four objects are dragged into it
 * in any order, and a last tap closes it and ends the level. AllTouchSet arms the nodes for the
 * current StepNo, and the touch handlers act on what is armed. The drags run over the table in
 * drags_, whose rows point at the tools in room_; pack finishes a drop and chooses the next step.
 */
#include "levels/school/bag_packing.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr auto kRow = levels::subSceneRow(view6::kLevel, 3, 0.2, true);

constexpr int kPackingStep = 4;
// The step of a packed object's row: none, so it is picked up no more.
constexpr int kPacked = -1;

}  // namespace

BagPacking::BagPacking() : View6(kRow) {}

void BagPacking::buildSubScene() {
  room_ = buildRoom(shell::child::scene::kView6Third, "KVT_010622_V6Bag2.png");
  auto* proxy = Gen.GetSprite(this);
  // The objects share one in-hand sprite, since one is dragged at a time; pickUp gives it the
  // picture from the object's row.
  for (auto& object : room_.objects) object.copy = proxy;
}

void BagPacking::buildDragSteps() {
  for (size_t i = 0; i < drags_.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    // `at` stays unset because AllTouchSet places the target box through armDrag itself.
    drags_[i] = {.step = kPackingStep,
                 .tool = &room_.objects[i],
                 .picture = view6::objectPicture(k),
                 .target = targetBox(),
                 .dropped = [this, k] { pack(k); }};
  }
}

// The four objects are armed together, with the hint from the first one
// still to pack.
void BagPacking::AllTouchSet() {
  switch (StepNo) {
    case 3:
      // 252 arms the bag for opening and 250, in step 5, for closing; stepTouchBegan tells the two
      // taps apart by these codes.
      room_.bag->setOpacity(252);
      tapHint(room_.bag->position());
      break;
    case kPackingStep: {
      // Packed objects get the code too, but their rows' step is -1, so dragStepBegan passes over
      // them.
      for (const auto& object : room_.objects) object.rest->setOpacity(254);
      const auto first = std::find_if(room_.objects.begin(), room_.objects.end(),
                                      [](const auto& object) { return object.rest->isVisible(); });
      if (first != room_.objects.end()) {
        levels::armDrag(*this, *first, 254, targetBox(), inLayer(room_.bagOverlay));
      }
      break;
    }
    case 5:
      room_.bag->setOpacity(250);
      tapHint(room_.bag->position());
      break;
    default:
      break;
  }
}

void BagPacking::stepTouchBegan(engine::Vec2 point) {
  if (armedAt(room_.bag, point, 252)) {
    accept(room_.bag);
    room_.bag->setTexture("KVT_010622_V6Bag21.png");
    Gen.PlayCompPar(this, room_.bag->position(), true);
    room_.bagOverlay->setVisible(true);
    nextStep(kPackingStep, 0.1);
    return;
  }
  if (armedAt(room_.bag, point, 250)) {
    accept(room_.bag);
    room_.bag->setTexture("KVT_010622_V6Bag2.png");
    room_.bagOverlay->setVisible(false);
    levelEnd(background());
    return;
  }
  levels::dragStepBegan(*this, drags_, StepNo, point);
}

void BagPacking::stepTouchMoved(engine::Vec2 point) {
  levels::dragStepMoved(*this, drags_, StepNo, point);
}

void BagPacking::stepTouchEnded(engine::Vec2 /*point*/) { levels::dragStepEnded(*this, drags_); }

void BagPacking::pack(int k) {
  // Drawn after the proxy, so the open bag's rim flashes over the object as
  // it falls in.
  auto* flash = Gen.GetSprite(this, 1, "KVT_010622_V6BagUp.png", view6::kBagPlace);
  flash->setVisible(false);
  flash->runAction(act::sequence(act::show(), act::delay(0.5), act::hide()));
  levels::playObjectSound("ZoomOut3.mp3");
  // A packed object stays hidden for the rest of the sub-scene.
  drags_[k - 1].step = kPacked;
  // goHome is not used here, because it would show the tray picture again.
  levels::dragged(room_.objects[k - 1])
      ->runAction(act::sequence(
          act::spawn(act::moveTo(0.5, targetBox()->position()), act::jumpBy(0.5, {0, 0}, 100, 1)),
          act::place(levels::kParked), act::callFunc([this] {
            Gen.PlayCompPar(this, targetBox()->position(), true);
            // packed_ is compared before it goes up: 0, 1 and 2 repeat the packing step, and the
            // fourth object finds 3 and leads to step 5.
            nextStep(packed_++ == 3 ? 5 : kPackingStep, 0.1);
          })));
}

engine::Vec2 BagPacking::inLayer(const engine::Node* node) const {
  return convertToNodeSpace(node->parent()->convertToWorldSpace(node->position()));
}
