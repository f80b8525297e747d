// A level scene whose every sub-scene works with the tools: its own nodes,
// then the finger probe and the target box, then its drag-step table; the
// rubbing bar after the corner buttons. Built for a sub-scene number the level
// has none for, it holds only these and arms nothing.
#pragma once

#include <optional>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace levels {

class ToolLevel : public LevelScene {
 protected:
  // `barOrder`: the rubbing bar's order, the layer's default unless given.
  explicit ToolLevel(const LevelVariant& row, std::optional<int> barOrder = {})
      : LevelScene(row), barOrder_(barOrder) {}

  // The sub-scene's nodes, in creation order, its background first.
  virtual void buildSubScene() {}
  // The sub-scene's drag-step table, once the probe and the target box that
  // its rows name are made.
  virtual void buildDragSteps() {}
  void AllTouchSet() override {}

  engine::Sprite* targetBox_ = nullptr;
  engine::Sprite* probe_ = nullptr;
  Rubbing rubbing_;

 private:
  void buildContent() final;
  void buildAfterCorners() final;

  std::optional<int> barOrder_;
};

}  // namespace levels
