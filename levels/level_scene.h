// The frame every level scene stands on: the factory, the creation steps
// around the level's own content, the four corner buttons, the back key, the
// step machine of node opacities and the one-shot `AllTouchSet`, the hints and
// the level end.
//
// How a level uses it:
//   class View7 : public levels::LevelScene {
//    public:
//     static engine::Scene* createScene() { return makeScene<View7>("View7"); }
//     static View7* create() { return makeLayer<View7>(); }
//    private:
//     friend class levels::LevelScene;
//     View7() : LevelScene(kVariant) {}            // its row of the variants table,
//                                                  // every field written out
//     void buildContent() override;                // nodes in creation order,
//                                                  // addBackground(...) first
//     void buildAfterCorners() override;           // what follows the corner
//                                                  // buttons, if anything
//     void AllTouchSet() override;                 // switch (StepNo): arm, hint
//     void stepTouchBegan(engine::Vec2 p) override;  // armedAt(node, p, 254) ...
//   };
// The base clears `StepLock` before it calls the level's `AllTouchSet`.
// A tap step is accepted with `accept(node)`; its reaction ends in
// `nextStep(n, delay)`, the last one in `levelEnd()`. Drag steps are rows of
// a `levels::DragStep` table (levels/level_tools.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

#include "engine/geometry.h"
#include "engine/scene.h"

namespace engine {
class FiniteAction;
class Node;
class SkeletonNode;
class Sprite;
struct Touch;
}  // namespace engine

namespace levels {

// A level's row of the variants table.
struct LevelVariant {
  // The scene's class name, as the trace and the scene table know it.
  const char* sceneName = "";
  // False for a level with only the level button and the Next button.
  bool allCorners = true;
  // Levels without hints neither show nor clear them.
  bool hints = true;
  int firstStep = 0;
  // Delay of the first `AllTouchSet`; none when the level schedules it itself
  // (level 1, at the end of its opening).
  std::optional<double> firstAllTouchSet = 0.5;
  // All audio resumed 0.5 s after creation.
  bool resumeAudio = true;
  // What Next does: `LEVEL_NO` and the scene that replaces this one.
  int nextLevel = 0;
  const char* nextScene = "LoadingScreen";
  // None: replaced directly, without a transition.
  std::optional<double> nextFade;
  // False for a level whose step tests consult `StepLock` themselves (level 4
  // guards only its category buttons with it).
  bool lockGuardsSteps = true;
  // The ball game's level button: it pauses all audio at once, before its
  // pop-up is on its way, and nothing resumes it.
  bool levelButtonPausesAudio = false;
};

// The row of one sub-scene of a level with several: the level's own row with
// the sub-scene's first step, first `AllTouchSet` and audio resumption.
constexpr LevelVariant subSceneRow(LevelVariant row, int firstStep,
                                   std::optional<double> firstAllTouchSet, bool resumeAudio) {
  row.firstStep = firstStep;
  row.firstAllTouchSet = firstAllTouchSet;
  row.resumeAudio = resumeAudio;
  return row;
}

// The row of sub-scene `subScene` (numbered from 1) among a level's rows, or
// `other` for a number the level has no sub-scene for.
template <size_t N>
constexpr LevelVariant rowOfSubScene(int subScene, const std::array<LevelVariant, N>& rows,
                                     const LevelVariant& other) {
  return subScene >= 1 && subScene <= static_cast<int>(N) ? rows[subScene - 1] : other;
}

// The levels' own object sounds, at volume `MUSIC` whatever the switch says.
int playObjectSound(const std::string& file, bool loop = false);

// A skeleton's animation length in seconds; 0 when the skeleton lacks it.
[[nodiscard]] double lengthOf(const engine::SkeletonNode* skeleton, const std::string& animation);
// A duration formed from lengths, never negative.
[[nodiscard]] double span(double seconds);

class LevelScene : public engine::Layer {
 public:
  bool init() final;

  // A step node's acceptance, for taps and pick-ups alike: the tap sound,
  // opacity one lower, `StepLock`, the hint cleared (inside a close-up also
  // its own, first).
  void accept(engine::Node* node, engine::Node* closeUp = nullptr);
  // Whether the layer-space point lies in the node's box: the parent's space
  // for most nodes, the skeleton's own space for a skeleton.
  [[nodiscard]] bool touches(const engine::Node* node, engine::Vec2 point) const;
  // The same, for a node that carries the armed code.
  [[nodiscard]] bool armedAt(const engine::Node* node, engine::Vec2 point, uint8_t code) const;
  // `AllTouchSet` once, `seconds` from now; a pending one is re-timed.
  void scheduleAllTouchSet(double seconds);
  // Moves the step machine on: `StepNo` = `step`, armed `delay` s from now.
  void nextStep(int step, double delay);

  // Hints with delay 0, on the layer unless a parent is given; nothing for a
  // level without hints.
  void tapHint(engine::Vec2 at, engine::Node* parent = nullptr);
  void dragHint(engine::Vec2 from, engine::Vec2 to, engine::Node* parent = nullptr);
  void clearHint(engine::Node* parent = nullptr);

 protected:
  explicit LevelScene(const LevelVariant& variant) : variant_(variant) {}

  // A new layer of the level's class, made and initialised without throwing.
  template <class View>
  static View* makeLayer();
  // A scene named `className` holding a new layer; null when the layer
  // cannot be made.
  template <class View>
  static engine::Scene* makeScene(const char* className);
  // The same for a level whose sub-scenes are classes of their own: a layer
  // of the class that `subScene` (numbered from 1) picks among `SubScenes`,
  // or of `Other` for a number the level has no sub-scene for.
  template <class Other, class... SubScenes>
  static engine::Scene* makeSubScene(int subScene, const char* className);
  // Moves on to sub-scene `next`: sets `Leaving` and `RSCENE_NO` and replaces
  // the running scene, through a fade, with what the level's `createScene`
  // makes for the new `RSCENE_NO`. When that scene cannot be made the level
  // stays as it was.
  void moveToSubScene(int next, engine::Scene* (*createScene)(), double fade = 0.5);

  // --- What the level supplies. ---
  // Creation step 8: the level's nodes, the background first.
  virtual void buildContent() = 0;
  // The nodes a level builds after its corner buttons (the rubbing bar).
  virtual void buildAfterCorners() {}
  // Arms the step `StepNo` names; `StepLock` is already clear.
  virtual void AllTouchSet() = 0;
  // Runs in the callback that resumes all audio 0.5 s after creation.
  virtual void onAudioResumed() {}
  // A touch that begins with `StepLock` clear and misses the corner buttons.
  virtual void stepTouchBegan(engine::Vec2 point) { (void)point; }
  // Moves and the release of a touch that began past `Leaving` and the corner
  // buttons. A touch the engine cancels ends as a release.
  virtual void stepTouchMoved(engine::Vec2 point) { (void)point; }
  virtual void stepTouchEnded(engine::Vec2 point) { (void)point; }
  // Tested before the corner buttons, for levels whose Part says so; true
  // ends the handling of the touch.
  virtual bool touchBeforeCorners(engine::Vec2 point) {
    (void)point;
    return false;
  }
  // The Next button's hand-over, after its press.
  virtual void goNext();
  // Whether the Next button takes a press; a level may hold it back while
  // something covers it.
  [[nodiscard]] virtual bool nextAllowed() const { return true; }

  // The background at the centre of the design space, turned with the screen.
  engine::Sprite* addBackground(const std::string& file);
  // The cheer 1 s and the Next entrance 1.5 s from now, each as a delay on
  // the node given (the layer by default).
  void levelEnd(engine::Node* cheerOn = nullptr, engine::Node* nextOn = nullptr);
  // The cheer alone, 1 s from now on the node given, for a level that moves
  // on by itself: its Next button stays parked.
  void levelCheer(engine::Node* cheerOn = nullptr);
  // The Next entrance alone, 1.5 s from now on the node given, for a level
  // that ends without the cheer.
  void levelNext(engine::Node* nextOn = nullptr);
  // Leaves the level for a new scene of another class, by its name in the
  // scene table: sets `Leaving` and replaces the running scene through a fade.
  // When that scene cannot be made the level stays as it was.
  void moveToScene(const char* className, double fade = 0.5);
  // A new scene of the class pushed over the level, as the pop-ups come.
  void pushPopup(const char* className);

  [[nodiscard]] engine::Size visibleSize() const { return visibleSize_; }
  [[nodiscard]] engine::Sprite* background() const { return background_; }
  [[nodiscard]] engine::Sprite* nextButton() const { return nextButton_; }

  int StepNo = 0;
  bool StepLock = false;
  bool Leaving = false;

 private:
  bool onTouchBegan(const engine::Touch& touch);
  void onTouchMoved(const engine::Touch& touch);
  void onTouchEnded(const engine::Touch& touch);
  void onKeyReleased(int keyCode);
  void buildCornerButtons();
  bool pressCornerButton(engine::Vec2 point);
  void cheer();
  void nextEntrance();

  // Sets `Leaving` and replaces the running scene through a fade.
  void leaveWith(engine::Scene* scene, double fade);

  LevelVariant variant_;
  engine::Size visibleSize_;
  engine::Sprite* background_ = nullptr;
  engine::Sprite* levelButton_ = nullptr;
  engine::Sprite* moreGamesButton_ = nullptr;
  engine::Sprite* newGameIcon_ = nullptr;
  engine::Sprite* nextButton_ = nullptr;
  // Set when a touch began past `Leaving` and the corner buttons: only such a
  // touch moves, drops or rubs.
  bool touchLive_ = false;
};

template <class View>
View* LevelScene::makeLayer() {
  return engine::autoreleasedOrNull(new (std::nothrow) View());
}

template <class View>
engine::Scene* LevelScene::makeScene(const char* className) {
  // Without its layer there is no scene: the caller keeps the running one.
  auto* layer = makeLayer<View>();
  if (layer == nullptr) return nullptr;
  auto* scene = engine::Scene::create(className);
  if (scene != nullptr) scene->addChild(layer);
  return scene;
}

template <class Other, class... SubScenes>
engine::Scene* LevelScene::makeSubScene(int subScene, const char* className) {
  int number = 0;
  engine::Scene* scene = nullptr;
  const bool picked =
      ((++number == subScene && (scene = makeScene<SubScenes>(className), true)) || ...);
  return picked ? scene : makeScene<Other>(className);
}

}  // namespace levels
