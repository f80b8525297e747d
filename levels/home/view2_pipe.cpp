// The pipe close-up inside sub-scene 2 of level 2: a tap on the pipe under the
// basin zooms the pipe in, and the five parts of its panel are dragged onto
// their outlines in any order (steps 11 and 12).
#include <string>

#include "engine/actions.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "levels/home/view2.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr engine::Vec2 kPipeTap{416, 254};
constexpr std::array<engine::Vec2, 5> kOutlines{
    {{268, 652}, {324, 448}, {279, 286}, {481, 735}, {520, 481}}};
constexpr std::array<engine::Vec2, 5> kPanelParts{
    {{132, 43}, {214, 47}, {336, 43}, {503, 36}, {625, 45}}};
// The cream tube comes back after the close-up without easing.
constexpr levels::Slide kTubeSlide{.distance = 500, .eased = false};

std::string numbered(const char* stem, size_t k, const char* tail = ".png") {
  return stem + std::to_string(k + 1) + tail;
}

}  // namespace

void View2::buildCloseUp() {
  closeUp_ = levels::makeCloseUp(this, true);
  engine::Layer* zoom = closeUp_.layer;
  Gen.GetSprite(zoom, 1, "KVT_010622_V2MPopBG.png", {384, 512});
  Gen.GetSprite(zoom, 1, "KVT_010622_V2MPopPanel.png", {384, 40});
  Gen.GetSprite(zoom, 1, "KVT_010622_V2MPopPipeShade.png", {384, 512});
  Gen.GetSprite(zoom, 1, "KVT_010622_V2MPopPipe.png", {384, 512});
  for (size_t k = 0; k < kOutlines.size(); ++k) {
    Gen.GetSprite(zoom, 1, numbered("KVT_010622_V2MPopPipePart", k, "OLin.png"), kOutlines[k]);
  }
  for (size_t k = 0; k < placedParts_.size(); ++k) {
    placedParts_[k] =
        Gen.GetSprite(zoom, 1, numbered("KVT_010622_V2MPopPipePart", k), kOutlines[k]);
    placedParts_[k]->setVisible(false);
  }
  for (size_t k = 0; k < parts_.size(); ++k) {
    parts_[k].rest = Gen.GetSprite(zoom, 1, numbered("KVT_010622_V2MPopPTool", k), kPanelParts[k]);
  }
  // An empty sprite at the layer's origin; each pick-up gives it its picture.
  auto* partCopy = Gen.GetSprite(this);
  for (auto& part : parts_) part.copy = partCopy;
}

void View2::armCloseUpTap() {
  levels::placeTargetBox(targetBox_, kPipeTap);
  targetBox_->setOpacity(252);
  tapHint(kPipeTap);
}

void View2::armParts() {
  for (auto& part : parts_) part.rest->setOpacity(254);
  for (size_t k = 0; k < placedParts_.size(); ++k) {
    if (placedParts_[k]->isVisible()) continue;
    dragHint(parts_[k].rest->position(), placedParts_[k]->position(), closeUp_.layer);
    return;
  }
}

bool View2::closeUpTouch(engine::Vec2 point) {
  if (!armedAt(targetBox_, point, 252)) return false;
  accept(targetBox_);
  levels::openCloseUp(closeUp_);
  StepNo = 12;
  scheduleAllTouchSet(0.51);
  return true;
}

bool View2::partTouch(engine::Vec2 point) {
  for (size_t k = 0; k < parts_.size(); ++k) {
    // A placed part's panel picture stays armed, though hidden.
    if (!parts_[k].rest->isVisible()) continue;
    if (levels::pickUp(*this, parts_[k], point, 254, closeUp_.layer,
                       numbered("KVT_010622_V2MPopPTool", k))) {
      return true;
    }
  }
  return false;
}

void View2::partMove(engine::Vec2 point) {
  for (size_t k = 0; k < parts_.size(); ++k) {
    if (!parts_[k].dragging) continue;
    probe_->setPosition(point);
    // The part copy itself is tested, so a part drops onto its own outline only.
    if (levels::dragTo(*this, parts_[k], point, placedParts_[k])) placePart(static_cast<int>(k));
    return;
  }
}

void View2::placePart(int k) {
  engine::Sprite* placed = placedParts_[static_cast<size_t>(k)];
  const engine::Vec2 target =
      convertToNodeSpace(closeUp_.layer->convertToWorldSpace(placed->position()));
  parts_[static_cast<size_t>(k)].copy->runAction(
      act::sequence(act::spawn(act::moveTo(0.5, target), act::jumpBy(0.5, {0, 0}, 130, 1),
                               act::rotateBy(0.5, 360)),
                    act::place(levels::kParked), act::callFunc([this, placed, target] {
                      placed->setVisible(true);
                      levels::playObjectSound("KVT_010622_CMNStitchSnd.mp3");
                      Gen.PlayCompPar(this, target, true);
                      if (++placedCount_ < 5) {
                        StepNo = 12;
                        scheduleAllTouchSet(0.1);
                        return;
                      }
                      closePipe();
                    })));
}

void View2::closePipe() {
  lowerBasin_->setTexture("KVT_010622_V2S2BasingDown2.png");
  levels::closeCloseUp(closeUp_, [this] {
    levels::slideIn(tools_[2].rest, kTubeSlide);
    StepNo = 6;
    scheduleAllTouchSet(0.5);
  });
}

bool View2::partRelease() {
  for (auto& part : parts_) {
    if (levels::missedDrop(*this, part, levels::kToolReArm)) return true;
  }
  return false;
}
