#include "levels/school/view6.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"
#include "shell/globals.h"

namespace act = engine::act;

namespace {

namespace view6 = levels::view6;

constexpr levels::LevelVariant kLevel6{
    .sceneName = "View6",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 7,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = false,
};
constexpr auto kTornBag = levels::subSceneRow(kLevel6, 0, 0.5, true);
constexpr auto kStitching = levels::subSceneRow(kLevel6, 1, 0.51, true);
constexpr auto kPacking = levels::subSceneRow(kLevel6, 3, 0.2, true);
// Any other number builds no content and arms nothing.
constexpr auto kEmpty = levels::subSceneRow(kLevel6, 0, std::nullopt, true);

constexpr std::array kSubScenes{kTornBag, kStitching, kPacking};

constexpr engine::Vec2 kBagPlace{140, 239};
constexpr engine::Vec2 kZoomPlace{396, 541};
constexpr engine::Vec2 kTear{429, 715};
constexpr std::array<engine::Vec2, 4> kObjectPlaces{
    {{670, 157}, {396, 143}, {572, 137}, {313, 595}}};
constexpr std::array<engine::Vec2, 8> kStitchPlaces{{
    {369, 720},
    {381, 726},
    {396, 726},
    {416, 721},
    {435, 717},
    {458, 713},
    {476, 714},
    {489, 711},
}};

// Stitch k's needle moves: to `pierce` in 0.3 s, then to `pull` in 0.2 s;
// the tear takes `tear` when given.
struct StitchMove {
  engine::Vec2 pierce;
  engine::Vec2 pull;
  const char* tear;
};
constexpr std::array<StitchMove, 8> kStitchMoves{{
    {{308, 807}, {314, 829}, nullptr},
    {{322, 811}, {332, 827}, nullptr},
    {{336, 812}, {410, 841}, "KVT_010622_V6ZScreatch2.png"},
    {{409, 823}, {429, 839}, nullptr},
    {{426, 815}, {453, 835}, nullptr},
    {{450, 814}, {469, 836}, "KVT_010622_V6ZScreatch3.png"},
    {{467, 816}, {484, 834}, nullptr},
    // The last one carries the needle back to the tray instead of pulling.
    {{481, 812}, {}, nullptr},
}};

std::string objectPicture(int k) { return "KVT_010622_V6PObj" + std::to_string(k) + ".png"; }

}  // namespace

engine::Scene* View6::createScene() { return makeScene<View6>(kLevel6.sceneName); }

View6* View6::create() { return makeLayer<View6>(); }

View6::View6()
    : LevelScene(levels::rowOfSubScene(RSCENE_NO, kSubScenes, kEmpty)), subScene_(RSCENE_NO) {}

void View6::buildContent() {
  if (subScene_ == 1 || subScene_ == 3) buildRoom();
  if (subScene_ == 2) buildCloseUp();
  targetBox_ = levels::makeTargetBox(this);
}

void View6::buildRoom() {
  addBackground("KVT_010622_V6BG.png");
  Gen.GetSprite(this, 1, "KVT_010622_V6Light.png", {424, 1070});
  Gen.GetSprite(this, 1, "KVT_010622_V6Chair.png", {454, 197});
  shell::child::create(
      this, subScene_ == 1 ? shell::child::scene::kView6First : shell::child::scene::kView6Third);
  Gen.GetSprite(this, 1, "KVT_010622_V6Table.png", {384, 512});
  bag_ = Gen.GetSprite(this, 1, subScene_ == 1 ? "KVT_010622_V6Bag1.png" : "KVT_010622_V6Bag2.png",
                       kBagPlace);
  Gen.GetSprite(bag_, 1, "KVT_010622_V6BagShd.png", Gen.GetCenter(bag_), -1);
  bagOverlay_ = Gen.GetSprite(bag_, 1, "KVT_010622_V6BagUp.png", Gen.GetCenter(bag_));
  bagOverlay_->setVisible(false);
  Gen.GetSprite(this, 1, "KVT_010622_V6RBook.png", {676, 139});
  Gen.GetSprite(this, 1, "KVT_010622_V6RPen.png", {552, 149});
  for (size_t i = 0; i < objects_.size(); ++i) {
    objects_[i].rest =
        Gen.GetSprite(this, 1, objectPicture(static_cast<int>(i) + 1), kObjectPlaces[i]);
  }
  if (subScene_ != 3) return;
  auto* proxy = Gen.GetSprite(this);
  for (auto& object : objects_) object.copy = proxy;
}

void View6::buildCloseUp() {
  addBackground("KVT_010622_V6ZBG.png");
  bag_ = Gen.GetSprite(this, 1, "KVT_010622_V6ZBag.png", kZoomPlace);
  tear_ = Gen.GetSprite(this, 1, "KVT_010622_V6ZScreatch1.png", kZoomPlace);
  for (size_t i = 0; i < stitches_.size(); ++i) {
    stitches_[i] = Gen.GetSprite(this, 1, "KVT_010622_V6ZStitch.png", kStitchPlaces[i]);
    stitches_[i]->setOpacity(0);
    stitches_[i]->setRotation(i < 3 ? 0 : 30);
  }
  tray_ = Gen.GetSprite(this, 1, "KVT_010622_V6ZTray.png", {1072, 47});
  levels::slideIn(tray_, view6::kNeedleTrayIn);
  auto* trayNeedle = Gen.GetSprite(tray_, 1, "KVT_010622_V6ZTool1.png", {202, 106});
  needle_.rest = trayNeedle;
  needle_.copy = levels::makeInHandCopy(this, "KVT_010622_V6ZUTool1.png");
}

void View6::AllTouchSet() {
  switch (StepNo) {
    case 0:
      bag_->setOpacity(254);
      tapHint(kBagPlace);
      break;
    case 1:
      levels::armDrag(*this, needle_, 254, targetBox_, kTear);
      break;
    case 2:
      levels::placeTargetBox(targetBox_, kTear);
      needle_.copy->setOpacity(254);
      tapHint(needle_.copy->position());
      break;
    case 3:
      bag_->setOpacity(252);
      tapHint(bag_->position());
      break;
    case 4: {
      for (const auto& object : objects_) object.rest->setOpacity(254);
      const auto first = std::find_if(objects_.begin(), objects_.end(),
                                      [](const auto& object) { return object.rest->isVisible(); });
      if (first != objects_.end()) {
        levels::armDrag(*this, *first, 254, targetBox_, inLayer(bagOverlay_));
      }
      break;
    }
    case 5:
      bag_->setOpacity(250);
      tapHint(bag_->position());
      break;
    default:
      break;
  }
}

void View6::stepTouchBegan(engine::Vec2 point) {
  switch (subScene_) {
    case 1:
      if (!armedAt(bag_, point, 254)) return;
      accept(bag_);
      moveToSubScene<View6>(2);
      break;
    case 2:
      if (levels::pickUp(*this, needle_, point, 254)) return;
      if (!armedAt(needle_.copy, point, 254)) return;
      accept(needle_.copy);
      stitch();
      break;
    case 3:
      if (armedAt(bag_, point, 252)) {
        accept(bag_);
        bag_->setTexture("KVT_010622_V6Bag21.png");
        Gen.PlayCompPar(this, bag_->position(), true);
        bagOverlay_->setVisible(true);
        StepNo = 4;
        scheduleAllTouchSet(0.1);
        return;
      }
      if (armedAt(bag_, point, 250)) {
        accept(bag_);
        bag_->setTexture("KVT_010622_V6Bag2.png");
        bagOverlay_->setVisible(false);
        levelEnd(background());
        return;
      }
      for (size_t i = 0; i < objects_.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        if (objects_[i].rest->isVisible() &&
            levels::pickUp(*this, objects_[i], point, 254, nullptr, objectPicture(k))) {
          picked_ = k;
          return;
        }
      }
      break;
    default:
      break;
  }
}

void View6::stepTouchMoved(engine::Vec2 point) {
  if (subScene_ == 2 && levels::dragTo(*this, needle_, point, targetBox_)) {
    needle_.copy->runAction(act::sequence(act::moveTo(0.5, {303, 822}), act::rotateTo(0.3, -90)));
    StepNo = 2;
    scheduleAllTouchSet(0.81);
  }
  if (subScene_ == 3 && picked_ > 0 &&
      levels::dragTo(*this, objects_[picked_ - 1], point, targetBox_)) {
    pack();
  }
}

void View6::stepTouchEnded(engine::Vec2 /*point*/) {
  if (subScene_ == 2) levels::missedDrop(*this, needle_, levels::kToolReArm);
  if (subScene_ == 3 && picked_ > 0) {
    levels::missedDrop(*this, objects_[picked_ - 1], levels::kToolReArm);
  }
}

void View6::stitch() {
  const int k = ++doneCount_;
  const StitchMove& move = kStitchMoves[k - 1];
  levels::playObjectSound("KVT_010622_CMNStitchSnd.mp3");
  if (move.tear != nullptr) tear_->setTexture(move.tear);
  stitches_[k - 1]->runAction(act::fadeIn(0.3));
  if (k == 8) {
    needle_.copy->runAction(act::sequence(
        act::moveTo(0.3, move.pierce),
        act::spawn(act::rotateTo(0.5, 0), levels::goHome(needle_, [this] { endStitching(); }))));
    return;
  }
  needle_.copy->runAction(
      act::sequence(act::moveTo(0.3, move.pierce),
                    k == 3 ? act::spawn(act::moveTo(0.2, move.pull), act::rotateTo(0.2, -60))
                           : act::moveTo(0.2, move.pull)));
  StepNo = 2;
  scheduleAllTouchSet(0.51);
}

void View6::endStitching() {
  Gen.PlayCompPar(this, targetBox_->position(), true);
  needle_.rest->setVisible(true);
  levels::slideOut(tray_, view6::kNeedleTrayOut, [this] { moveToSubScene<View6>(3, 0.3); });
}

void View6::pack() {
  // Drawn after the proxy, so the open bag's rim flashes over the object as
  // it falls in.
  auto* flash = Gen.GetSprite(this, 1, "KVT_010622_V6BagUp.png", kBagPlace);
  flash->setVisible(false);
  flash->runAction(act::sequence(act::show(), act::delay(0.5), act::hide()));
  levels::playObjectSound("ZoomOut3.mp3");
  levels::dragged(objects_[picked_ - 1])
      ->runAction(act::sequence(
          act::spawn(act::moveTo(0.5, targetBox_->position()), act::jumpBy(0.5, {0, 0}, 100, 1)),
          act::place(levels::kParked), act::callFunc([this] {
            Gen.PlayCompPar(this, targetBox_->position(), true);
            StepNo = doneCount_++ == 3 ? 5 : 4;
            scheduleAllTouchSet(0.1);
          })));
}

engine::Vec2 View6::inLayer(const engine::Node* node) const {
  return convertToNodeSpace(node->parent()->convertToWorldSpace(node->position()));
}
