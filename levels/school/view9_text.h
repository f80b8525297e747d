// Level 9's three text styles, shared by its games: every text is a system-font
// label in "BalooBhai-Regular.ttf" at drawing order 1.
#pragma once

#include <optional>
#include <string>

#include "engine/geometry.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace view9 {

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
