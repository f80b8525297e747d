// The mechanics of levels where the player drags, rubs or opens close-ups:
// hidden hit areas, tools with their drag flags, pick-up, drag and drop test,
// drop and missed drop, tray slides and swaps, close-ups, and the rub step
// with its rubbing bar. A level keeps the structs below as members and calls
// the functions from its own handlers with its Part's numbers.
//
// A drag step is one row of the level's table, filled in once its nodes are
// made, and the three hooks run over the table:
//   buildContent:    drags_ = {{.step = 2, .tool = &glass_, .target = mouthBox_,
//                               .at = kMouth, .dropped = [this] { drink(); }}, ...};
//   AllTouchSet:     levels::armDragStep(*this, drags_, StepNo);
//   stepTouchBegan:  if (levels::dragStepBegan(*this, drags_, StepNo, p)) return;
//   stepTouchMoved:  levels::dragStepMoved(*this, drags_, StepNo, p);
//   stepTouchEnded:  levels::dragStepEnded(*this, drags_);
// `dropped` sends the tool on (`goHome(tool, [this] { nextStep(n, delay); })`).
// A rub step follows the finger instead and counts the move:
//   stepTouchMoved:  if (follow(*this, brush_, p, probe_, {84, 0}) &&
//                        rub(*this, rubbing_, kTeethRub, brush_.dragging, probe_, targetBox_) ==
//                            Rubbed::Done) { ...goHome... }
//   (a finger rub: fingerFollow(*this, rubbing_, p, probe_) and rubbing_.finger as the flag)
// The bar comes down with barDown(rubbing_) when the run's first rub is armed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "shell/gen.h"

namespace engine {
class FiniteAction;
class Layer;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace levels {

class LevelScene;

// Far outside the design space: nodes placed there are never seen nor hit.
inline constexpr engine::Vec2 kParked = GeneratorClass2::kParked;

// --- Hidden hit areas, each a hidden "CloseNormal.png" that keeps its box. ---
// The step's target, order 200, scale 3, parked until a step moves it.
engine::Sprite* makeTargetBox(engine::Node* layer);
// The tool's working tip, order 200, scale 1, parked; follows finger + offset.
engine::Sprite* makeFingerProbe(engine::Node* layer);
// A better pick-up area at a tool's resting place.
engine::Sprite* makeTapBox(engine::Node* parent, engine::Vec2 at, float scaleX, float scaleY);
void placeTargetBox(engine::Node* box, engine::Vec2 at, float scaleX = 3, float scaleY = 3);
// A tray tool's copy that follows the finger, default order, parked.
engine::Sprite* makeInHandCopy(engine::Node* layer, const std::string& file);

// Whether the boxes of two nodes meet, each taken in its parent's space and
// compared in world space (the same as in the parents' space when they share
// it, as a close-up at scale 1 does with the layer).
[[nodiscard]] bool boxesMeet(const engine::Node* a, const engine::Node* b);

// A draggable: a tray picture with an in-hand copy, or a node dragged itself.
struct DragTool {
  // The tray picture, or the node that follows the finger itself.
  engine::Node* rest = nullptr;
  // The in-hand copy; null when `rest` follows the finger.
  engine::Node* copy = nullptr;
  // A tap box tested in place of `rest` at the pick-up.
  engine::Node* pickArea = nullptr;
  // Where a node dragged itself glides back to.
  engine::Vec2 home{};
  // The drag flag: set by the pick-up, cleared by the drop or the release.
  bool dragging = false;
  // Carries the step marker and is the pick-up area in place of `rest`, for
  // a picture picked off another node (a food off its dish).
  engine::Node* marker = nullptr;
};

// The node under the finger.
[[nodiscard]] engine::Node* dragged(const DragTool& tool);
// Where the dragged node goes home to, in its parent's space: the tray
// picture's place for a copy.
[[nodiscard]] engine::Vec2 homeOf(const DragTool& tool);

// Arming: the target box onto the target, the tool armed, the drag hint from
// the tool to the target (inside a close-up, `hintParent` is that layer).
void armDrag(LevelScene& scene, const DragTool& tool, uint8_t code, engine::Node* targetBox,
             engine::Vec2 target, engine::Node* hintParent = nullptr);
// A tap on an area with no picture of its own: the target box onto it at its
// scale, armed with `code`, and the tap hint at it.
void armTapBox(LevelScene& scene, engine::Node* targetBox, engine::Vec2 at, float scaleX,
               float scaleY, uint8_t code);

// The pick-up: when the point hits the armed tool, accepts it, puts the copy
// (or the tool) under the finger, showing `picture` when given, and sets the
// drag flag. True when it picked.
bool pickUp(LevelScene& scene, DragTool& tool, engine::Vec2 point, uint8_t code,
            engine::Node* closeUp = nullptr, const std::string& picture = {});

// A move while the drag flag is set: the dragged node (and the probe, at the
// offset) follows the finger. True while the flag is set.
bool follow(LevelScene& scene, DragTool& tool, engine::Vec2 point, engine::Node* probe = nullptr,
            engine::Vec2 probeOffset = {});
// Which box meets the target in a drop test: the probe's when a probe
// follows, or the dragged node's own while the probe only trails the finger.
enum class DropBy { Probe, Tool };
// `follow`, then the drop test of the probe (or the dragged node) against the
// target. True on the move that drops, with the flag already cleared so that
// the drop happens once.
bool dragTo(LevelScene& scene, DragTool& tool, engine::Vec2 point, engine::Node* target,
            engine::Node* probe = nullptr, engine::Vec2 probeOffset = {},
            DropBy by = DropBy::Probe);

// The tail of a drop's sequence: back home in 0.5 s; a copy is parked and its
// tray picture shown again. `then` moves the scene on.
engine::FiniteAction* goHome(const DragTool& tool, std::function<void()> then);

struct Rubbing;

// A tool's missed drop: home in 0.5 s, then armed again with its tray picture
// in sight.
inline constexpr double kToolReArm = 0.51;

// One drag step of a level: the step, the tool, where it is picked up, where
// it is dropped and what follows. A tool dropped on one of several targets
// has a row for each, in the order they are tested.
struct DragStep {
  int step = 0;
  DragTool* tool = nullptr;
  // The pick-up: the code the tool is armed with, the picture the dragged
  // node shows, and what else the pick-up does.
  uint8_t code = 254;
  std::string picture{};
  std::function<void()> picked{};
  // The drop: the box met by the probe at its offset, or by the dragged node
  // when there is no probe or `by` says so; `armDragStep` puts the box at
  // `at`.
  engine::Node* target = nullptr;
  engine::Vec2 at{};
  engine::Node* probe = nullptr;
  engine::Vec2 probeOffset{};
  DropBy by = DropBy::Probe;
  // What follows the drop; the drag flag is already clear.
  std::function<void()> dropped{};
  // The missed drop, as `missedDrop` takes it, and what else it does.
  double rearm = kToolReArm;
  Rubbing* rubbing = nullptr;
  std::function<void()> missed{};
};

// `armDrag` with the numbers of the first row of `step`. False when the step
// has no row.
bool armDragStep(LevelScene& scene, std::span<const DragStep> rows, int step);
// The began hook: the first row of `step`, in the table's order, whose tool
// is picked up at the point. True when one was.
bool dragStepBegan(LevelScene& scene, std::span<DragStep> rows, int step, engine::Vec2 point);
// The moved hook: the dragged tools of `step` follow the finger, and the
// first row whose target is met drops its tool and runs `dropped`. True while
// a tool of the step is dragged.
bool dragStepMoved(LevelScene& scene, std::span<DragStep> rows, int step, engine::Vec2 point);
// The ended hook: the missed drop of the first row whose tool is dragged.
// True when there was one.
bool dragStepEnded(LevelScene& scene, std::span<DragStep> rows);

// The rub sound and the rubbing amount of a scene, and its rubbing bar.
struct Rubbing {
  // The rub-sound flag (0 or 1) and the id of the looping rub sound.
  int soundFlag = 0;
  int soundId = 0;
  // For rubs that count a float rather than an opacity.
  float amount = 0;
  // The finger-rub flag: set by the step's arming, no node is picked.
  bool finger = false;
  engine::Sprite* barBack = nullptr;
  engine::ProgressTimer* barFill = nullptr;
  bool barDown = false;
};

// The bar at (424, 1750 + `ToolPosI5`), above the view, with its second back,
// its fill at 0 % and its icon; at the layer's default order unless given.
void makeRubbingBar(engine::Node* layer, Rubbing& rubbing, std::optional<int> z = {});
// Slides the bar down by 800 once per run of rub steps.
void barDown(Rubbing& rubbing, bool entrySound = false);
// Stops the rub sound when it plays.
void stopRubSound(Rubbing& rubbing);

// The missed drop, when the tool's drag flag is set: the rub sound stops, the
// tool glides home (`restore` sets a self-dragged node's picture back) and the
// same step is armed again after `rearm` s. True when it acted.
bool missedDrop(LevelScene& scene, DragTool& tool, double rearm, Rubbing* rubbing = nullptr,
                std::function<void()> restore = {});
// The same for a finger rub: the probe parked at once and the hint cleared.
bool missedFingerRub(LevelScene& scene, Rubbing& rubbing, engine::Node* probe, double rearm);

// The rub hint, from (x - sweep, y) to (x + sweep, y) about the target.
void rubHint(LevelScene& scene, engine::Vec2 at, float sweep = 20);
// A move of a finger rub: the probe at the finger plus the offset. True while
// the finger-rub flag is set.
bool fingerFollow(LevelScene& scene, const Rubbing& rubbing, engine::Vec2 point,
                  engine::Node* probe, engine::Vec2 probeOffset = {});

// Where a rub completes: a falling overlay at 10 or less, a rising one at 250
// or more, a rubbing amount at 0.9 or more.
inline constexpr float kOverlayCleared = 10;
inline constexpr float kOverlayFilled = 250;
inline constexpr float kAmountRubbed = 0.9F;

// What one counted move of a rub adds: to the bar, to each overlay's opacity
// (falling or rising by this much), to the rubbing amount.
struct RubRate {
  double bar = 0;
  int overlay = 0;
  float amount = 0;
};

struct RubOverlay {
  engine::Node* node;
  // Opacity change per counted move (-2, +2).
  int change;
  // The opacity set at completion; none keeps the last counted move's.
  std::optional<uint8_t> final;
};

// One rub step's numbers.
struct RubStep {
  std::string sound;
  // Added to the bar per counted move.
  double barStep = 0.8;
  // The first overlay's opacity is the measure, unless `amountStep` is set.
  std::vector<RubOverlay> overlays{};
  float amountStep = 0;
  float threshold = kOverlayCleared;
  // The measure rises towards the threshold (+2 to 250, the amount to 0.9).
  bool rising = false;
  // The bar goes up after this delay, with "exit_sfx.mp3" when asked, and
  // comes down again when the next step is a rub too.
  double barUpDelay = 0.2;
  bool exitSound = false;
  bool nextIsRub = false;
};

enum class Rubbed { Nothing, Counted, Done };

// One move of a rub while `flag` is set: when the tested box meets the target
// and the measure still counts, the rub sound (once), the bar and the overlays
// move on. At completion the flag is cleared, the sound stopped, the bar
// filled and sent up, the step reward shown at the target and the overlays
// set; the level then sends the tool home and moves on.
Rubbed rub(LevelScene& scene, Rubbing& rubbing, const RubStep& step, bool& flag,
           const engine::Node* tested, const engine::Node* target);

// --- Trays. ---
enum class Side { Right, Left };
struct Slide {
  float distance = 500;
  // The edge the tray enters from.
  Side side = Side::Right;
  bool sound = true;
  bool eased = true;
  double seconds = 0.5;
  // The pause before a slide out.
  double outWait = 0.2;
};
// In: after `wait`, the entry sound, then a move-by towards the view; `then`
// runs when the tray is in.
void slideIn(engine::Node* tray, const Slide& slide = {}, double wait = 0,
             std::function<void()> then = {});
// Out: `outWait`, the exit sound, then a move-by back towards its edge;
// `then` runs when the tray is out.
void slideOut(engine::Node* tray, const Slide& slide = {}, std::function<void()> then = {});
// The tool that has worked shows again and slides out; the next one slides in
// 0.7 s later. The level then sets the next step and its `AllTouchSet`.
void swapTools(engine::Node* done, engine::Node* next, const Slide& slide = {});

// --- Close-ups. ---
struct CloseUp {
  engine::Layer* layer = nullptr;
  // "BlackBg.png" beneath the close-up, for levels that darken the scene.
  engine::Sprite* backdrop = nullptr;
};
// The backdrop (when asked) and then the close-up layer at scale 0.
CloseUp makeCloseUp(engine::Node* layer, bool withBackdrop);
// `then` runs once it is open.
void openCloseUp(const CloseUp& closeUp, std::function<void()> then = {});
// Shrinks away after `wait`, with `sound`; `then` moves the scene on.
void closeCloseUp(const CloseUp& closeUp, std::function<void()> then,
                  const char* sound = "ZoomOut1.mp3", double wait = 0.2);

// --- Tubes squeezed over their target. ---
// The work of a tube once it has dropped: to `at` in 0.5 s, turned to -90 in
// 0.3 s, twice `squeeze` and a wait of 1 s, the step reward at the target box,
// turned back in 0.3 s; `home` (the tool's `goHome`) follows.
engine::FiniteAction* squeezeTwice(LevelScene& scene, engine::Vec2 at,
                                   const engine::Node* targetBox,
                                   const std::function<void()>& squeeze,
                                   engine::FiniteAction* home);
// One squeeze: the tube shows `squeezed` while its drop falls by 50 in 0.5 s
// with "KVT_010622_CMNDrop.mp3" and hides; the tube shows `picture` again,
// `landed` runs and the drop goes back up.
void squeezeDrop(engine::Sprite* tube, engine::Node* drop, const std::string& squeezed,
                 const std::string& picture, std::function<void()> landed = {});

}  // namespace levels
