// The menus' scrolling lists and the character pages under the finger: every
// menu layer is squeezed to 0.8 along y, yet what the finger holds moves with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runner.h"
#include "menus_fixture.h"

namespace {

using engine::Vec2;

struct Held {
  const char* scene;
  // Until the view takes a drag.
  double settle;
  // Pressed on and watched: inside the view, moved with its content.
  std::string file;
  int k;
  // The view's direction on the frame.
  Vec2 along;
};

class MenuScrollTest : public MenuTest {
 protected:
  // How far the node moves on the frame while a finger that went down on it
  // travels by `by` and is still down: neither a spring-back nor a page
  // settling has moved it yet.
  Vec2 travelWhileHeld(const std::string& file, int k, Vec2 by) {
    engine::Node* held = nodeWithFile(file, k);
    EXPECT_NE(held, nullptr) << file;
    if (held == nullptr) return {};
    const Vec2 from = engine::worldCentre(*held);
    session().down(from);
    constexpr int kMoves = 5;
    for (int i = 1; i <= kMoves; ++i) session().move(from + by * (static_cast<float>(i) / kMoves));
    const Vec2 moved = engine::worldCentre(*held) - from;
    session().up();
    return moved;
  }
};

TEST_F(MenuScrollTest, WhatTheFingerHoldsStaysUnderIt) {
  const std::vector<Held> views{
      {"LevelScreen", 2.6, levelButton(3), 1, {0, 1}},
      {"PopupLevelScreen", 0, levelButton(5), 1, {0, 1}},
      {"CharSelection", 1.5, "QOB_25219_CS_Btn1.png", 2, {1, 0}},
  };
  for (const Held& view : views) {
    for (float distance : {40.F, 120.F, 220.F, -40.F, -120.F, -220.F}) {
      SCOPED_TRACE(std::string(view.scene) + " by " + std::to_string(distance));
      open(view.scene);
      wait(view.settle);
      const Vec2 moved = travelWhileHeld(view.file, view.k, view.along * distance);
      EXPECT_NEAR(moved.x, view.along.x * distance, 0.01);
      EXPECT_NEAR(moved.y, view.along.y * distance, 0.01);
    }
  }
}

}  // namespace
