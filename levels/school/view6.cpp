/*
 * Builds the school-bag level on one shared frame. A factory picks the sub-scene class by number,
 * and the frame then builds that class's nodes, the target box and the drag steps, in this order.
 * The room helper hands back only the sprites that later steps have to handle.
 */
#include "levels/school/view6.h"

#include "engine/sprite.h"
#include "levels/school/bag_packing.h"
#include "levels/school/bag_stitching.h"
#include "levels/school/torn_bag.h"
#include "shell/child.h"
#include "shell/gen.h"
#include "shell/globals.h"

namespace {

constexpr std::array<engine::Vec2, 4> kObjectPlaces{
    {{670, 157}, {396, 143}, {572, 137}, {313, 595}}};

// What any other `RSCENE_NO` builds: the target box and the corner buttons.
class NoSubScene final : public View6 {
 public:
  NoSubScene() : View6(levels::subSceneRow(view6::kLevel, 0, std::nullopt, true)) {}

 private:
  void buildSubScene() override {}
  void AllTouchSet() override {}
};

}  // namespace

std::string view6::objectPicture(int k) { return "KVT_010622_V6PObj" + std::to_string(k) + ".png"; }

engine::Scene* View6::createScene() {
  return makeSubScene<NoSubScene, TornBag, BagStitching, BagPacking>(RSCENE_NO,
                                                                     view6::kLevel.sceneName);
}

// targetBox() is null until buildSubScene has returned, so only buildDragSteps and later code may
// use it.
void View6::buildContent() {
  buildSubScene();
  targetBox_ = levels::makeTargetBox(this);
  buildDragSteps();
}

View6::Room View6::buildRoom(const shell::child::ChildEntry& child, const char* bagPicture) {
  Room room;
  addBackground("KVT_010622_V6BG.png");
  Gen.GetSprite(this, 1, "KVT_010622_V6Light.png", {424, 1070});
  Gen.GetSprite(this, 1, "KVT_010622_V6Chair.png", {454, 197});
  shell::child::create(this, child);
  Gen.GetSprite(this, 1, "KVT_010622_V6Table.png", {384, 512});
  room.bag = Gen.GetSprite(this, 1, bagPicture, view6::kBagPlace);
  // Shadow and overlay are children of the bag, placed at its centre in its own space, so they
  // follow the bag.
  Gen.GetSprite(room.bag, 1, "KVT_010622_V6BagShd.png", Gen.GetCenter(room.bag), -1);
  room.bagOverlay = Gen.GetSprite(room.bag, 1, "KVT_010622_V6BagUp.png", Gen.GetCenter(room.bag));
  room.bagOverlay->setVisible(false);
  Gen.GetSprite(this, 1, "KVT_010622_V6RBook.png", {676, 139});
  Gen.GetSprite(this, 1, "KVT_010622_V6RPen.png", {552, 149});
  // Pictures are numbered from 1 and places from 0: object 0 shows picture 1 at {670, 157}.
  for (size_t i = 0; i < room.objects.size(); ++i) {
    room.objects[i].rest =
        Gen.GetSprite(this, 1, view6::objectPicture(static_cast<int>(i) + 1), kObjectPlaces[i]);
  }
  return room;
}
