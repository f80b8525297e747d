/*
 * Runs the touch-driven play of a level: tools dragged onto targets, rubs with a tool or finger,
 * and moving trays and close-ups. A node's opacity doubles as its arming code: arming writes the
 * code, and the pick-up accepts a node only while it still shows it. A drag goes from pickUp
 * through follow or dragTo to a drop, or to missedDrop on release, with DragTool::dragging
 * carrying the state between touches. Rubbing does the same for the sound, amount and bar of a
 * rub. Animations finish after the call returns, so the nodes they capture must still exist then.
 */
#include "levels/level_tools.h"

#include <algorithm>
#include <utility>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "levels/level_scene.h"
#include "shell/feedback.h"
#include "shell/gen.h"
#include "shell/globals.h"

namespace levels {

namespace act = engine::act;

namespace {

constexpr int kHitAreaOrder = 200;
// The bar moves down and up by relative moves of this one length, so each pair cancels out.
constexpr float kBarTravel = 800;

engine::Sprite* hiddenBox(engine::Node* parent, float scale) {
  auto* box = Gen.GetSprite(parent, scale, "CloseNormal.png", kParked, kHitAreaOrder);
  box->setVisible(false);
  return box;
}

// A layer-space point in the space of the node's parent.
engine::Vec2 inParentOf(const LevelScene& scene, const engine::Node* node, engine::Vec2 point) {
  // Going through world space puts the node under the finger even when its parent is moved or
  // scaled.
  return node->parent()->convertToNodeSpace(scene.convertToWorldSpace(point));
}

engine::Vec2 inSpaceOf(const engine::Node* space, const engine::Node* node) {
  return space->convertToNodeSpace(node->parent()->convertToWorldSpace(node->position()));
}

uint8_t opacityPlus(const engine::Node* node, int change) {
  // The sum is clamped before the cast: 1 - 2 gives 0, where a bare cast of -1 would wrap to 255.
  return static_cast<uint8_t>(std::clamp(node->opacity() + change, 0, 255));
}

}  // namespace

engine::Sprite* makeTargetBox(engine::Node* layer) { return hiddenBox(layer, 3); }

engine::Sprite* makeFingerProbe(engine::Node* layer) { return hiddenBox(layer, 1); }

engine::Sprite* makeTapBox(engine::Node* parent, engine::Vec2 at, float scaleX, float scaleY) {
  auto* box = Gen.GetSprite(parent, 1, "CloseNormal.png", at);
  box->setScale(scaleX, scaleY);
  box->setVisible(false);
  return box;
}

void placeTargetBox(engine::Node* box, engine::Vec2 at, float scaleX, float scaleY) {
  box->setPosition(at);
  box->setScale(scaleX, scaleY);
}

engine::Sprite* makeInHandCopy(engine::Node* layer, const std::string& file) {
  return Gen.GetSprite(layer, 1, file, kParked);
}

bool boxesMeet(const engine::Node* a, const engine::Node* b) {
  const auto world = [](const engine::Node* node) {
    return node->parent()->nodeToWorldTransform().apply(node->boundingBox());
  };
  return world(a).intersectsRect(world(b));
}

engine::Node* dragged(const DragTool& tool) { return tool.copy != nullptr ? tool.copy : tool.rest; }

engine::Vec2 homeOf(const DragTool& tool) {
  // The tray picture and its copy may have different parents, hence the conversion. The place is
  // worked out at the call, so a tray that moves later does not change a glide already built.
  return tool.copy != nullptr ? inSpaceOf(tool.copy->parent(), tool.rest) : tool.home;
}

void armDrag(LevelScene& scene, const DragTool& tool, uint8_t code, engine::Node* targetBox,
             engine::Vec2 target, engine::Node* hintParent) {
  // The box is placed before the hint, which reads its end point from it. This also resets the
  // scale to 3 after a tap step that used another.
  placeTargetBox(targetBox, target);
  engine::Node* marked = tool.marker != nullptr ? tool.marker : tool.rest;
  marked->setOpacity(code);
  const engine::Node* space = hintParent != nullptr ? hintParent : &scene;
  scene.dragHint(inSpaceOf(space, marked), inSpaceOf(space, targetBox), hintParent);
}

void armTapBox(LevelScene& scene, engine::Node* targetBox, engine::Vec2 at, float scaleX,
               float scaleY, uint8_t code) {
  placeTargetBox(targetBox, at, scaleX, scaleY);
  targetBox->setOpacity(code);
  scene.tapHint(at);
}

bool pickUp(LevelScene& scene, DragTool& tool, engine::Vec2 point, uint8_t code,
            engine::Node* closeUp, const std::string& picture) {
  engine::Node* marked = tool.marker != nullptr ? tool.marker : tool.rest;
  const engine::Node* area = tool.pickArea != nullptr ? tool.pickArea : marked;
  // The code must match exactly. Nothing has been changed at this point, so dragStepBegan can go
  // on to try other rows.
  if (marked->opacity() != code || !scene.touches(area, point)) return false;
  scene.accept(marked, closeUp);
  // The tray picture stays hidden until goHome or missedDrop shows it again.
  if (tool.copy != nullptr) tool.rest->setVisible(false);
  engine::Node* hand = dragged(tool);
  hand->setPosition(inParentOf(scene, hand, point));
  if (auto* sprite = dynamic_cast<engine::Sprite*>(hand); sprite != nullptr && !picture.empty()) {
    sprite->setTexture(picture);
  }
  tool.dragging = true;
  return true;
}

bool follow(LevelScene& scene, DragTool& tool, engine::Vec2 point, engine::Node* probe,
            engine::Vec2 probeOffset) {
  if (!tool.dragging) return false;
  engine::Node* hand = dragged(tool);
  hand->setPosition(inParentOf(scene, hand, point));
  // The offset is added before the conversion, so a scaled parent does not alter the probe's
  // distance from the finger.
  if (probe != nullptr) probe->setPosition(inParentOf(scene, probe, point + probeOffset));
  return true;
}

bool dragTo(LevelScene& scene, DragTool& tool, engine::Vec2 point, engine::Node* target,
            engine::Node* probe, engine::Vec2 probeOffset, DropBy by) {
  if (!follow(scene, tool, point, probe, probeOffset)) return false;
  const bool byProbe = probe != nullptr && by == DropBy::Probe;
  if (!boxesMeet(byProbe ? probe : dragged(tool), target)) return false;
  // The release that follows finds the flag clear, so missedDrop leaves the dropped tool to its
  // own sequence.
  tool.dragging = false;
  return true;
}

// Builds the action without running it. The caller must run it on the dragged node, since the
// glide and the parking act on whichever node runs them.
engine::FiniteAction* goHome(const DragTool& tool, std::function<void()> then) {
  if (tool.copy == nullptr) {
    return act::sequence(act::moveTo(0.5, tool.home), act::callFunc([then = std::move(then)] {
                           if (then) then();
                         }));
  }
  // The pointer is copied because the callback runs after the glide, when the `tool` reference may
  // no longer be valid.
  engine::Node* rest = tool.rest;
  return act::sequence(act::moveTo(0.5, homeOf(tool)), act::place(kParked),
                       act::callFunc([rest, then = std::move(then)] {
                         rest->setVisible(true);
                         if (then) then();
                       }));
}

void makeRubbingBar(engine::Node* layer, Rubbing& rubbing, std::optional<int> z) {
  const engine::Vec2 at{424, static_cast<float>(1750 + ToolPosI5)};
  rubbing.barBack = z ? Gen.GetSprite(layer, 1, "KVT_010622_CMNPBBck.png", at, *z)
                      : Gen.GetSprite(layer, 1, "KVT_010622_CMNPBBck.png", at);
  // The second back, the fill and the icon are children of barBack, so moving that one node
  // carries the whole bar.
  const engine::Vec2 centre = Gen.GetCenter(rubbing.barBack);
  Gen.GetSprite(rubbing.barBack, 1, "KVT_010622_CMNPBBck.png", centre);
  rubbing.barFill =
      Gen.GetHorizontalProgress(rubbing.barBack, 1, "KVT_010622_CMNPBMid.png", centre);
  Gen.GetSprite(rubbing.barBack, 1, "KVT_010622_CMNPBObj.png", {40, 39});
}

void barDown(Rubbing& rubbing, bool entrySound) {
  // A re-armed rub finds the bar down already; a second slide would take it
  // off the bottom of the view.
  if (rubbing.barDown) return;
  rubbing.barDown = true;
  rubbing.barBack->runAction(act::sequence(
      entrySound ? act::callFunc([] { shell::playFeedback("entry_sfx.mp3"); }) : nullptr,
      act::easeBackOut(act::moveBy(0.5, {0, -kBarTravel}))));
}

void stopRubSound(Rubbing& rubbing) {
  // soundId has a meaning only while the flag is 1; rub starts a new sound when it finds 0.
  if (rubbing.soundFlag != 1) return;
  engine::Audio::instance().stop(rubbing.soundId);
  rubbing.soundFlag = 0;
}

bool missedDrop(LevelScene& scene, DragTool& tool, double rearm, Rubbing* rubbing,
                std::function<void()> restore) {
  if (!tool.dragging) return false;
  tool.dragging = false;
  if (rubbing != nullptr) stopRubSound(*rubbing);
  if (tool.copy != nullptr) {
    engine::Node* rest = tool.rest;
    tool.copy->runAction(act::sequence(act::moveTo(0.5, homeOf(tool)), act::place(kParked),
                                       act::callFunc([rest] { rest->setVisible(true); })));
  } else {
    // `restore` is used just for a node dragged itself, and runs before the glide so that it
    // travels home with its picture set back.
    if (restore) restore();
    tool.rest->runAction(act::moveTo(0.5, tool.home));
  }
  // The delay counts from the release, not from the end of the 0.5 s glide, so a shorter `rearm`
  // would arm the tool while it is still moving.
  scene.scheduleAllTouchSet(rearm);
  return true;
}

bool armDragStep(LevelScene& scene, std::span<const DragStep> rows, int step) {
  for (const DragStep& row : rows) {
    if (row.step != step) continue;
    armDrag(scene, *row.tool, row.code, row.target, row.at);
    return true;
  }
  return false;
}

bool dragStepBegan(LevelScene& scene, std::span<DragStep> rows, int step, engine::Vec2 point) {
  for (DragStep& row : rows) {
    if (row.step != step || !pickUp(scene, *row.tool, point, row.code, nullptr, row.picture)) {
      continue;
    }
    if (row.picked) row.picked();
    return true;
  }
  return false;
}

bool dragStepMoved(LevelScene& scene, std::span<DragStep> rows, int step, engine::Vec2 point) {
  bool dragging = false;
  const DragTool* followed = nullptr;
  for (DragStep& row : rows) {
    if (row.step != step || !row.tool->dragging) continue;
    dragging = true;
    // A tool with several targets follows once and is tested against each.
    if (row.tool != followed) follow(scene, *row.tool, point, row.probe, row.probeOffset);
    // Only the last dragged row's tool is remembered, so rows of one tool belong side by side. The
    // first of them moves the probe, so they need the same probe and offset.
    followed = row.tool;
    const bool byProbe = row.probe != nullptr && row.by == DropBy::Probe;
    if (!boxesMeet(byProbe ? row.probe : dragged(*row.tool), row.target)) continue;
    row.tool->dragging = false;
    // `dropped` is called unchecked, unlike `picked` and `missed`, so a row needs one: calling an
    // empty std::function throws.
    row.dropped();
    return true;
  }
  return dragging;
}

bool dragStepEnded(LevelScene& scene, std::span<DragStep> rows) {
  // The drag flag alone selects the row; the step is not compared. For a tool with several rows,
  // the first one's `rearm`, `rubbing` and `missed` apply.
  for (DragStep& row : rows) {
    if (!missedDrop(scene, *row.tool, row.rearm, row.rubbing)) continue;
    if (row.missed) row.missed();
    return true;
  }
  return false;
}

bool missedFingerRub(LevelScene& scene, Rubbing& rubbing, engine::Node* probe, double rearm) {
  if (!rubbing.finger) return false;
  rubbing.finger = false;
  stopRubSound(rubbing);
  probe->setPosition(kParked);
  // A release may come before any counted move, in which case rub has not cleared the hint yet.
  scene.clearHint();
  scene.scheduleAllTouchSet(rearm);
  return true;
}

void rubHint(LevelScene& scene, engine::Vec2 at, float sweep) {
  scene.dragHint({at.x - sweep, at.y}, {at.x + sweep, at.y});
}

bool fingerFollow(LevelScene& scene, const Rubbing& rubbing, engine::Vec2 point,
                  engine::Node* probe, engine::Vec2 probeOffset) {
  if (!rubbing.finger) return false;
  probe->setPosition(inParentOf(scene, probe, point + probeOffset));
  return true;
}

Rubbed rub(LevelScene& scene, Rubbing& rubbing, const RubStep& step, bool& flag,
           const engine::Node* tested, const engine::Node* target) {
  if (!flag || !boxesMeet(tested, target)) return Rubbed::Nothing;
  // Without an `amountStep` the first overlay is the measure, so `overlays` must not be empty
  // then.
  const auto measure = [&]() -> float {
    return step.amountStep != 0 ? rubbing.amount
                                : static_cast<float>(step.overlays.front().node->opacity());
  };
  const auto reached = [&](float m) {
    return step.rising ? m >= step.threshold : m <= step.threshold;
  };
  const float before = measure();
  // This test is strict while `reached` includes the threshold: a falling overlay at exactly 10
  // still takes one move and completes, but one at 9 counts nothing.
  if (step.rising ? before > step.threshold : before < step.threshold) return Rubbed::Nothing;

  // Only a finger rub still shows its hint here; a tool's went at the pick-up.
  if (&flag == &rubbing.finger) scene.clearHint();
  if (rubbing.soundFlag == 0) {
    rubbing.soundFlag = 1;
    rubbing.soundId = playObjectSound(step.sound, true);
  }
  rubbing.barFill->setPercentage(
      static_cast<float>(static_cast<double>(rubbing.barFill->percentage()) + step.barStep));
  // An overlay falling from 255 by 2 a move first gets to 10 or less on move 123, at 9. With 0.8 a
  // move from 0, the bar then stands at 98.4, which completion rounds off to 100.
  for (const auto& overlay : step.overlays) {
    overlay.node->setOpacity(opacityPlus(overlay.node, overlay.change));
  }
  // The amount is not zeroed at completion, so a later rub that counts it needs it reset first.
  rubbing.amount += step.amountStep;
  if (!reached(measure())) return Rubbed::Counted;

  // `flag` is the tool's drag flag or the finger flag; once it is clear, the release no longer
  // counts as a miss.
  flag = false;
  stopRubSound(rubbing);
  rubbing.barFill->setPercentage(100);
  engine::ProgressTimer* fill = rubbing.barFill;
  // Set ahead of the animation: before another rub the sequence below brings the bar down itself,
  // and barDown must not slide it a second time.
  rubbing.barDown = step.nextIsRub;
  // The fill is emptied while the bar is up. With the default delay and another rub to come, the
  // moves and waits add up to 0.2 + 0.5 + 0.2 + 0.5 = 1.4 s.
  rubbing.barBack->runAction(act::sequence(
      step.barUpDelay > 0 ? act::delay(step.barUpDelay) : nullptr,
      step.exitSound ? act::callFunc([] { shell::playFeedback("exit_sfx.mp3"); }) : nullptr,
      act::easeBackIn(act::moveBy(0.5, {0, kBarTravel})),
      act::callFunc([fill] { fill->setPercentage(0); }), step.nextIsRub ? act::delay(0.2) : nullptr,
      step.nextIsRub ? act::easeBackOut(act::moveBy(0.5, {0, -kBarTravel})) : nullptr));
  Gen.PlayCompPar(&scene, inSpaceOf(&scene, target), true);
  for (const auto& overlay : step.overlays) {
    // Applied after the last counted change, so an overlay that stopped at 9 can still end at
    // exactly 0.
    if (overlay.final) overlay.node->setOpacity(*overlay.final);
  }
  return Rubbed::Done;
}

void slideIn(engine::Node* tray, const Slide& slide, double wait, std::function<void()> then) {
  // A tray from the right enters leftwards, so 500 becomes -500. The move is relative: the tray
  // must start `distance` away from its place, and slideOut with the same Slide takes it back
  // there.
  const float dx = slide.side == Side::Right ? -slide.distance : slide.distance;
  auto* move = act::moveBy(slide.seconds, {dx, 0});
  tray->runAction(act::sequence(
      wait > 0 ? act::delay(wait) : nullptr,
      slide.sound ? act::callFunc([] { shell::playFeedback("entry_sfx.mp3"); }) : nullptr,
      slide.eased ? act::easeBackOut(move) : move,
      then ? act::callFunc(std::move(then)) : nullptr));
}

void slideOut(engine::Node* tray, const Slide& slide, std::function<void()> then) {
  const float dx = slide.side == Side::Right ? slide.distance : -slide.distance;
  auto* move = act::moveBy(slide.seconds, {dx, 0});
  tray->runAction(act::sequence(
      slide.outWait > 0 ? act::delay(slide.outWait) : nullptr,
      slide.sound ? act::callFunc([] { shell::playFeedback("exit_sfx.mp3"); }) : nullptr,
      slide.eased ? act::easeBackIn(move) : move, then ? act::callFunc(std::move(then)) : nullptr));
}

void swapTools(engine::Node* done, engine::Node* next, const Slide& slide) {
  // pickUp hides the tray picture of a tool with a copy, so it must show again before it slides
  // out.
  done->setVisible(true);
  slideOut(done, slide);
  // With the default Slide, 0.7 is the 0.2 pause plus the 0.5 slide out. It is fixed and does not
  // follow other values of `outWait` or `seconds`.
  slideIn(next, slide, 0.7);
}

CloseUp makeCloseUp(engine::Node* layer, bool withBackdrop) {
  CloseUp closeUp;
  if (withBackdrop) closeUp.backdrop = Gen.GetSprite(layer, 1, "BlackBg.png", {384, 512}, 0, 0);
  closeUp.layer = engine::Layer::create();
  closeUp.layer->setScale(0);
  layer->addChild(closeUp.layer);
  return closeUp;
}

void openCloseUp(const CloseUp& closeUp, std::function<void()> then) {
  if (closeUp.backdrop != nullptr) closeUp.backdrop->runAction(act::fadeIn(0.5));
  closeUp.layer->runAction(act::sequence(act::callFunc([] { shell::playFeedback("ZoomIn2.mp3"); }),
                                         act::easeBackOut(act::scaleTo(0.5, 1)),
                                         then ? act::callFunc(std::move(then)) : nullptr));
}

void closeCloseUp(const CloseUp& closeUp, std::function<void()> then, const char* sound,
                  double wait) {
  if (closeUp.backdrop != nullptr) {
    // The 0.2 equals the default `wait`; another `wait` shifts the layer's shrinking but not this
    // fade.
    closeUp.backdrop->runAction(act::sequence(act::delay(0.2), act::fadeOut(0.5)));
  }
  // `sound` is copied into a string because the callback runs after the wait; it must not be null.
  closeUp.layer->runAction(
      act::sequence(wait > 0 ? act::delay(wait) : nullptr,
                    act::callFunc([sound = std::string(sound)] { shell::playFeedback(sound); }),
                    act::easeBackIn(act::scaleTo(0.5, 0)), act::callFunc([then = std::move(then)] {
                      if (then) then();
                    })));
}

engine::FiniteAction* squeezeTwice(LevelScene& scene, engine::Vec2 at,
                                   const engine::Node* targetBox,
                                   const std::function<void()>& squeeze,
                                   engine::FiniteAction* home) {
  // The squeezes come at 0.8 s and 1.8 s, and `home` starts at 3.1 s. The 1 s wait lets the 0.5 s
  // fall in squeezeDrop finish before the next squeeze.
  return act::sequence(act::moveTo(0.5, at), act::rotateTo(0.3, -90), act::callFunc(squeeze),
                       act::delay(1), act::callFunc(squeeze), act::delay(1),
                       act::callFunc([&scene, targetBox] {
                         // The box's place is read when the reward plays, 2.8 s in, so the box
                         // must stay on this target until then.
                         Gen.PlayCompPar(&scene, inSpaceOf(&scene, targetBox), true);
                       }),
                       act::rotateTo(0.3, 0), home);
}

void squeezeDrop(engine::Sprite* tube, engine::Node* drop, const std::string& squeezed,
                 const std::string& picture, std::function<void()> landed) {
  tube->setTexture(squeezed);
  // The fall and the instant move back cancel out, so the next squeeze starts from the same place.
  // `landed` runs while the drop is still at its lowest point.
  drop->runAction(act::sequence(act::show(), act::moveBy(0.5, {0, -50}),
                                act::callFunc([] { playObjectSound("KVT_010622_CMNDrop.mp3"); }),
                                act::hide(),
                                act::callFunc([tube, picture, landed = std::move(landed)] {
                                  tube->setTexture(picture);
                                  if (landed) landed();
                                }),
                                act::moveBy(0, {0, 50})));
}

}  // namespace levels
