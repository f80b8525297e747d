// The screen fit every scene applies to its layer when it is created, before
// it builds its nodes.
#pragma once

namespace engine {
class Node;
}

namespace shell {

enum class ScreenFit {
  // Sets BtnPosI5 and ToolPosI5; squeezes along the longer visible axis.
  Scene,
  // As Scene, but always squeezes along y.
  PopupLevelScreen,
  // Stores the visible size in WinSize and squeezes by it; leaves the offsets.
  PausePopup,
};

void ApplyScreenFit(engine::Node* layer, ScreenFit variant = ScreenFit::Scene);

}  // namespace shell
