// The school bus with its driver and children, the street with the child's
// house, and the bus's drive operations: level 7 builds them first, and the
// school gate of level 8 and the ride home of level 10 build the same ones.
#pragma once

#include <functional>

#include "engine/geometry.h"

namespace engine {
class Node;
class SkeletonNode;
class Sprite;
}  // namespace engine

namespace levels::school {

struct BusSet {
  engine::Sprite* bus = nullptr;
  engine::Sprite* shadow = nullptr;
  engine::Sprite* back = nullptr;
  engine::Sprite* door = nullptr;
  engine::SkeletonNode* driver = nullptr;
  engine::SkeletonNode* inBusChild = nullptr;
  engine::SkeletonNode* girl = nullptr;
  engine::SkeletonNode* secondGirl = nullptr;
  engine::SkeletonNode* boy = nullptr;
  engine::Sprite* frontTyre = nullptr;
  engine::Sprite* rearTyre = nullptr;
  // The looping engine sound while the bus drives.
  int soundId = 0;
};

// Built on `layer` at `at`; the in-bus child is dressed for the chosen outfit.
BusSet makeBusSet(engine::Node* layer, engine::Vec2 at, bool childVisible);

// The engine sound starts looping and the tyres turn for ever.
void startDriving(BusSet& bus);
void stopDriving(BusSet& bus);
void openBusDoor(const BusSet& bus);
void closeBusDoor(const BusSet& bus);
// Only the sound: once the bus is off the screen its tyres go on turning.
void stopBusSound(const BusSet& bus);

// Levels 8 and 10: the bus drives in, opens, lets `alighting` stand in the
// place of the in-bus child and closes, `walk` starting the child's walk as
// the door closes; then it drives off the screen to the left.
void dropOff(BusSet& bus, engine::Node* alighting, std::function<void()> walk);

struct StreetSet {
  engine::Sprite* house = nullptr;
  engine::Sprite* houseShadow = nullptr;
  engine::Sprite* houseDoor = nullptr;
  engine::Sprite* road = nullptr;
};

// The street's background itself is the scene's, placed first by the frame;
// the road lies where the background lies, over the house.
StreetSet makeStreetSet(engine::Node* layer, engine::Vec2 backgroundAt);
void openHouseDoor(const StreetSet& street);
void closeHouseDoor(const StreetSet& street);

// The child's steps, looping at volume `MUSIC`; stopped by the id returned.
int startWalkingSound();
void stopWalkingSound(int id);

}  // namespace levels::school
