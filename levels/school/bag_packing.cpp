#include "levels/school/bag_packing.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr auto kRow = levels::subSceneRow(view6::kLevel, 3, 0.2, true);

}  // namespace

BagPacking::BagPacking() : View6(kRow) {}

void BagPacking::buildSubScene() {
  room_ = buildRoom(shell::child::scene::kView6Third, "KVT_010622_V6Bag2.png");
  auto* proxy = Gen.GetSprite(this);
  for (auto& object : room_.objects) object.copy = proxy;
}

void BagPacking::AllTouchSet() {
  switch (StepNo) {
    case 3:
      room_.bag->setOpacity(252);
      tapHint(room_.bag->position());
      break;
    case 4: {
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
    StepNo = 4;
    scheduleAllTouchSet(0.1);
    return;
  }
  if (armedAt(room_.bag, point, 250)) {
    accept(room_.bag);
    room_.bag->setTexture("KVT_010622_V6Bag2.png");
    room_.bagOverlay->setVisible(false);
    levelEnd(background());
    return;
  }
  for (size_t i = 0; i < room_.objects.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    if (room_.objects[i].rest->isVisible() &&
        levels::pickUp(*this, room_.objects[i], point, 254, nullptr, view6::objectPicture(k))) {
      picked_ = k;
      return;
    }
  }
}

void BagPacking::stepTouchMoved(engine::Vec2 point) {
  if (picked_ > 0 && levels::dragTo(*this, room_.objects[picked_ - 1], point, targetBox())) {
    pack();
  }
}

void BagPacking::stepTouchEnded(engine::Vec2 /*point*/) {
  if (picked_ > 0) levels::missedDrop(*this, room_.objects[picked_ - 1], levels::kToolReArm);
}

void BagPacking::pack() {
  // Drawn after the proxy, so the open bag's rim flashes over the object as
  // it falls in.
  auto* flash = Gen.GetSprite(this, 1, "KVT_010622_V6BagUp.png", view6::kBagPlace);
  flash->setVisible(false);
  flash->runAction(act::sequence(act::show(), act::delay(0.5), act::hide()));
  levels::playObjectSound("ZoomOut3.mp3");
  levels::dragged(room_.objects[picked_ - 1])
      ->runAction(act::sequence(
          act::spawn(act::moveTo(0.5, targetBox()->position()), act::jumpBy(0.5, {0, 0}, 100, 1)),
          act::place(levels::kParked), act::callFunc([this] {
            Gen.PlayCompPar(this, targetBox()->position(), true);
            StepNo = packed_++ == 3 ? 5 : 4;
            scheduleAllTouchSet(0.1);
          })));
}

engine::Vec2 BagPacking::inLayer(const engine::Node* node) const {
  return convertToNodeSpace(node->parent()->convertToWorldSpace(node->position()));
}
