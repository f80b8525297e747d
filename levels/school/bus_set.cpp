/*
 * Builds the school bus and the street with the house, and plays the bus's movements and sounds.
 * The bus's parts and passengers are children of the bus sprite, so moving that one node carries
 * them along. startDriving() stores the id of the looping sound in the BusSet, and stopDriving()
 * and stopBusSound() read it back. dropOff() strings these operations into one timed sequence,
 * working on the caller's BusSet throughout.
 */
#include "levels/school/bus_set.h"

#include <initializer_list>
#include <utility>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "levels/level_scene.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace levels::school {

namespace {

constexpr const char* kBusDoorClosed = "KVT_010622_V7BusD1.png";
constexpr const char* kBusDoorOpen = "KVT_010622_V7BusD2.png";
constexpr const char* kHouseDoorClosed = "KVT_010622_V7HomeDClose.png";
constexpr const char* kHouseDoorOpen = "KVT_010622_V7HomeDOpen.png";
// Inside the bus: after its shadow, back and door, before the bus picture.
constexpr int kInside = -1;

engine::SkeletonNode* passenger(engine::Node* bus, const char* file, engine::Vec2 at) {
  return Gen.GetSpineAnimation(bus, 1, file, at, "Idle");
}

// One full turn a second, with no end of its own; stopDriving() ends it by stopping the tyre's
// actions.
void spinForever(engine::Node* tyre) {
  tyre->runAction(act::repeatForever(act::rotateBy(1, -360)));
}

}  // namespace

BusSet makeBusSet(engine::Node* layer, engine::Vec2 at, bool childVisible) {
  BusSet set;
  set.bus = Gen.GetSprite(layer, 1, "KVT_010622_V7Bus.png", at);
  const engine::Vec2 centre = Gen.GetCenter(set.bus);
  set.shadow = Gen.GetSprite(set.bus, 1, "KVT_010622_V7BusShd.png", centre, kInside);
  set.back = Gen.GetSprite(set.bus, 1, "KVT_010622_V7BusBck.png", centre, kInside);
  set.door = Gen.GetSprite(set.bus, 1, kBusDoorClosed, centre, kInside);
  set.driver = passenger(set.bus, "MOLR080322_driver", {162, 225});
  set.inBusChild = shell::child::create(set.bus, shell::child::scene::kInBus);
  set.girl = passenger(set.bus, "MOLR080322_b_girl_b", {603, 204});
  set.secondGirl = passenger(set.bus, "MOLR080322_b_girl_2_b", {409, 210});
  set.boy = passenger(set.bus, "MOLR080322_b_boy_2", {550, 220});
  set.frontTyre = Gen.GetSprite(set.bus, 1, "KVT_010622_V7Tyre.png", {138, 91});
  set.rearTyre = Gen.GetSprite(set.bus, 1, "KVT_010622_V7Tyre.png", {520, 91});

  set.girl->setScale(0.25F);
  // The negative x scale mirrors this girl, so she faces the other way from her drawing.
  set.secondGirl->setScale(-0.5F, 0.5F);
  set.boy->setScale(0.25F);
  set.inBusChild->setScale(0.2F);
  // The passengers were created without a drawing order. Without this loop they would not get the
  // negative order that puts them behind the bus picture.
  for (engine::Node* seated : std::initializer_list<engine::Node*>{
           set.driver, set.girl, set.secondGirl, set.boy, set.inBusChild}) {
    seated->setLocalZOrder(kInside);
  }
  set.inBusChild->setVisible(childVisible);
  return set;
}

// Stop the bus before starting it again: soundId holds one loop, and a second start would
// overwrite the id needed to silence the first.
void startDriving(BusSet& bus) {
  bus.soundId = playObjectSound("KVT_010622_BusRunSFX.mp3", true);
  spinForever(bus.frontTyre);
  spinForever(bus.rearTyre);
}

void stopDriving(BusSet& bus) {
  bus.frontTyre->stopAllActions();
  bus.rearTyre->stopAllActions();
  stopBusSound(bus);
}

void openBusDoor(const BusSet& bus) { bus.door->setTexture(kBusDoorOpen); }

void closeBusDoor(const BusSet& bus) { bus.door->setTexture(kBusDoorClosed); }

void stopBusSound(const BusSet& bus) { engine::Audio::instance().stop(bus.soundId); }

// The callbacks keep a pointer to `bus`, not a copy, because the second startDriving() writes a
// new soundId that the last callback must read. The BusSet and `alighting` therefore have to
// outlive the sequence, which lasts 2 + 0.2 + 0.2 + 0.5 + 2 = 4.9 s and carries the bus 1600 to
// the left in all.
void dropOff(BusSet& bus, engine::Node* alighting, std::function<void()> walk) {
  startDriving(bus);
  BusSet* set = &bus;
  bus.bus->runAction(act::sequence(act::moveBy(2, {-800, 0}), act::callFunc([set] {
                                     stopDriving(*set);
                                     openBusDoor(*set);
                                   }),
                                   act::delay(0.2), act::callFunc([set, alighting] {
                                     // Both changes sit in one callback, so the child is not seen
                                     // twice, nor missing, between the seat and the street.
                                     set->inBusChild->setVisible(false);
                                     alighting->setVisible(true);
                                   }),
                                   act::delay(0.2), act::callFunc([set, walk = std::move(walk)] {
                                     closeBusDoor(*set);
                                     walk();
                                   }),
                                   act::delay(0.5), act::callFunc([set] { startDriving(*set); }),
                                   act::moveBy(2, {-800, 0}),
                                   act::callFunc([set] { stopBusSound(*set); })));
}

StreetSet makeStreetSet(engine::Node* layer, engine::Vec2 backgroundAt) {
  StreetSet set;
  set.house = Gen.GetSprite(layer, 1, "KVT_010622_V7Home.png", {384, 711});
  const engine::Vec2 centre = Gen.GetCenter(set.house);
  // The shadow's order of -1 puts it behind the house picture, while the door, added without an
  // order, lies in front.
  set.houseShadow = Gen.GetSprite(set.house, 1, "KVT_010622_V7HomeShd.png", centre, -1);
  set.houseDoor = Gen.GetSprite(set.house, 1, kHouseDoorClosed, centre);
  set.road = Gen.GetSprite(layer, 1, "KVT_010622_V7Road.png", backgroundAt);
  return set;
}

void openHouseDoor(const StreetSet& street) { street.houseDoor->setTexture(kHouseDoorOpen); }

void closeHouseDoor(const StreetSet& street) { street.houseDoor->setTexture(kHouseDoorClosed); }

// The caller must keep the id, since the sound loops until stopWalkingSound() gets it.
int startWalkingSound() { return playObjectSound("KVT_010622_CMNWalking.mp3", true); }

void stopWalkingSound(int id) { engine::Audio::instance().stop(id); }

}  // namespace levels::school
