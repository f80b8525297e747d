/*
 * Runs a game of joining pictures to their word cards with a drawn line. buildSet() gives a
 * picture and its card the same tag and shuffles the cards over the slots. A press on a picture
 * creates a line node that is redrawn as the finger moves, and release tests the cards against the
 * probe. A match keeps the line and marks the pair as joined; a miss removes it and schedules a
 * new arming.
 */
#include "levels/school/matching_game.h"

#include <array>
#include <string>

#include "engine/draw_node.h"
#include "engine/sprite.h"
#include "levels/level_tools.h"
#include "shell/gen.h"

namespace {

constexpr auto kRow = levels::subSceneRow(view9::kLevel, 2, 0.5, true);

constexpr int kPairs = 4;
constexpr std::array<engine::Vec2, kPairs> kPictureSpots{
    {{198, 691}, {198, 525}, {198, 372}, {198, 226}}};
constexpr std::array<engine::Vec2, kPairs> kCardSlots{
    {{548, 691}, {548, 525}, {548, 372}, {548, 226}}};
constexpr engine::Color4f kInk{0, 0, 0, 1};
constexpr float kInkRadius = 5;

}  // namespace

MatchingGame::MatchingGame() : View9(kRow) {}

void MatchingGame::buildSet() {
  drawSlotOrder(kPairs);
  buildSkeleton();
  // Each set has pictures and cards of its own, files 1 to 12.
  const int first = (set() - 1) * kPairs;
  for (size_t k = 0; k < kPairs; ++k) {
    // In the second set `first` is 4, so k from 0 to 3 loads files 5 to 8.
    const std::string number = std::to_string(first + static_cast<int>(k) + 1);
    pictures_[k] = Gen.GetSprite(this, 1, "KVT_010622_V9M3Obj" + number + ".png", {384, 512}, 2);
    cards_[k] = Gen.GetSprite(this, 1, "KVT_010622_V9M3ObjT" + number + ".png",
                              kCardSlots[slotOf(k) - 1], 2);
    pictures_[k]->setTag(static_cast<int>(k) + 1);
    cards_[k]->setTag(static_cast<int>(k) + 1);
  }
  for (size_t k = 0; k < kPairs; ++k) pictures_[k]->setPosition(kPictureSpots[k]);
}

void MatchingGame::AllTouchSet() {
  for (auto* picture : pictures_) picture->setOpacity(254);
}

void MatchingGame::stepTouchBegan(engine::Vec2 point) {
  for (int k = 1; k <= kPairs; ++k) {
    engine::Sprite* picture = pictures_[k - 1];
    // AllTouchSet() arms joined pictures as well, so joined_ has to turn them away here.
    if (!armedAt(picture, point, 254) || joined_[k - 1]) continue;
    accept(picture);
    chosen_ = k;
    lineStart_ = point;
    // A new node for this drag leaves the lines of earlier matches, which stay children of the
    // scene, untouched.
    line_ = engine::DrawNode::create();
    addChild(line_, 1);
    dragging_ = true;
    return;
  }
}

void MatchingGame::stepTouchMoved(engine::Vec2 point) {
  if (!dragging_) return;
  probe()->setPosition(point);
  // Without the clear, the segments of earlier moves would stay and fan out from the start.
  line_->clear();
  line_->drawSegment(lineStart_, point, kInkRadius, kInk);
}

void MatchingGame::stepTouchEnded(engine::Vec2 /*point*/) {
  if (!dragging_) return;
  dragging_ = false;
  // The first card the probe meets takes the drop alone: a wrong card judged
  // after the right one would take the lasting line away.
  for (engine::Sprite* card : cards_) {
    if (!levels::boxesMeet(probe(), card)) continue;
    if (pictures_[chosen_ - 1]->tag() != card->tag()) {
      levels::playObjectSound("wrong_vac_snd_4.mp3");
      dropLineNode();
      scheduleAllTouchSet(0.5);
      return;
    }
    line_->clear();
    Gen.PlayCompPar(this, card->position(), true);
    joined_[chosen_ - 1] = true;
    // The lasting line replaces the hand-drawn one and runs from the picture's centre to 30 left
    // of the card's centre.
    line_->drawSegment(pictures_[chosen_ - 1]->position(), card->position() - engine::Vec2{30, 0},
                       kInkRadius, kInk);
    answered(kPairs);
    return;
  }
  dropLineNode();
  scheduleAllTouchSet(0.5);
}

// Called only from a release that passed the dragging_ check, so line_ is the node made by the
// press.
void MatchingGame::dropLineNode() {
  line_->clear();
  line_->removeFromParent();
  line_ = nullptr;
}
