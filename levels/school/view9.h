// Level 9, the classroom quizzes: the missing-letter game, the sentence game
// and the matching game, three question sets each. Every set is a new "View9"
// scene built from `RSCENE_NO` (the game) and `MiniL_NO` (the set) at
// creation; the player drags answers onto their places, a set closes with the
// cheer and the next set follows by itself, and the Next button after a game's
// third set opens the next game or, after the matching game, level 10. Each
// game is a class of its own on this quiz frame, which holds what they share:
// the level's row, the skeleton of board and title, the text styles, the
// random slot order, the finger probe and the end of a set.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "levels/level_scene.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace view9 {

// Each game's row is this one with its `StepNo`, which names what
// `AllTouchSet` arms, the same for the whole set.
inline constexpr levels::LevelVariant kLevel{
    .sceneName = "View9",
    .allCorners = true,
    .hints = false,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 10,
    .nextScene = "LoadingScreen",
    .nextFade = 0.0,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = false,
};

// Every text is a system-font label in "BalooBhai-Regular.ttf" at drawing
// order 1.
struct TextStyle {
  float size;
  engine::Color3 colour;
  // Bold with this one-point outline; none for plain text.
  std::optional<engine::Color4> outline;
};

inline constexpr TextStyle kTitleStyle{50, {131, 57, 0}, engine::Color4{131, 57, 0, 255}};
inline constexpr TextStyle kQuestionStyle{65, {174, 18, 255}, engine::Color4{168, 18, 255, 255}};
inline constexpr TextStyle kAnswerStyle{65, {174, 18, 255}, std::nullopt};

engine::Label* addText(engine::Node* parent, const std::string& text, engine::Vec2 at,
                       const TextStyle& style);

}  // namespace view9

class View9 : public levels::LevelScene {
 public:
  // The set `MiniL_NO` of the game `RSCENE_NO`, in a scene named "View9"; a
  // game or set number out of range builds nothing and arms nothing.
  static engine::Scene* createScene();

  // Answer pieces of the letter game; the other two games use four.
  static constexpr int kMaxPieces = 6;

 protected:
  explicit View9(const levels::LevelVariant& variant);

  // The game's nodes, in creation order; the finger probe follows them.
  virtual void buildSet() = 0;

  // A fresh random arrangement of slots 1 to `n` for the answer pieces.
  void drawSlotOrder(int n);
  // The background, the game's board and its title.
  void buildSkeleton();
  // One more right answer; the last one of the set closes it.
  void answered(int setSize);

  // The set this layer was built for, from 1.
  [[nodiscard]] int set() const { return set_; }
  [[nodiscard]] engine::Sprite* probe() const { return probe_; }
  // The slot, from 1, of answer piece `k` + 1.
  [[nodiscard]] int slotOf(size_t k) const { return slotOrder_[k]; }

 private:
  void buildContent() final;
  void goNext() final;
  void endOfSet();

  // The game and the set this layer was built for.
  int game_;
  int set_;

  engine::Sprite* probe_ = nullptr;
  std::array<int, kMaxPieces> slotOrder_{};
  int answers_ = 0;
};
