// What the front-end scenes share: their scenes and listeners, the buttons'
// idle motions, the sounds they play whatever the switch says and the hit test
// of a touch against a node.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/geometry.h"

namespace engine {
class Action;
class FiniteAction;
class Node;
class Scene;
struct Touch;
}  // namespace engine

namespace menus {

// A scene of the class `className` holding `layer`; null when there is no layer.
engine::Scene* sceneHolding(const std::string& className, engine::Node* layer);

// A swallowing touch listener of the layer; `began` decides whether it claims.
void listenTouches(engine::Node* layer, std::function<bool(const engine::Touch&)> began);
void listenKeys(engine::Node* layer, std::function<void(int keyCode)> released);

// The largest repeat count of the engine's actions: for ever in practice.
inline constexpr uint32_t kForever = 4294967295U;

// Scale to `to` in 0.5 s and back to `back` in 0.5 s, for ever.
engine::Action* pulseForever(float to, float back);
// Rotate through the four angles, 0.5 s each, for ever in practice.
engine::FiniteAction* rock(float a, float b, float c, float d);

// The icon ad, when one has loaded: its frame moves to `framePosition` and the
// ad covers the rectangle (x, y, width, height); otherwise the ad is hidden.
void showIconAdOver(engine::Node* frame, engine::Vec2 framePosition, float x, float y, float width,
                    float height);
// A pop-up's video-sponsor icon answering a tap: its sound at volume MUSIC, a
// short squeeze and the sponsor page.
void pressPopupSponsor(engine::Node* sponsor);

// Plays a sound once at volume `volume`, whatever the switch says.
void playSound(const char* file, float volume);

// (384, 512), or (512, 384) when the visible width exceeds the height.
[[nodiscard]] engine::Vec2 backgroundPosition();
// The touch in the space of `layer`, where the scene's nodes sit.
[[nodiscard]] engine::Vec2 touchIn(const engine::Node* layer, const engine::Touch& touch);
// Whether a point in the node's parent space lies in the node's box.
[[nodiscard]] bool hits(const engine::Node* node, engine::Vec2 point);

}  // namespace menus
