// Factories of every action kind. Each returns an autoreleased action.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace engine::act {

// --- Timed. ---
// Moves and jumps add their changes to whatever else moves the node; one to a
// point takes its offset from where the node is when it starts.
FiniteAction* moveTo(double d, Vec2 to);
FiniteAction* moveBy(double d, Vec2 delta);
FiniteAction* jumpTo(double d, Vec2 to, float height, int jumps);
FiniteAction* jumpBy(double d, Vec2 delta, float height, int jumps);
FiniteAction* scaleTo(double d, float s);
FiniteAction* scaleTo(double d, float sx, float sy);
FiniteAction* scaleBy(double d, float s);
FiniteAction* scaleBy(double d, float sx, float sy);
FiniteAction* rotateTo(double d, float degrees);  // the short way round
FiniteAction* rotateBy(double d, float degrees);
FiniteAction* fadeIn(double d);
FiniteAction* fadeOut(double d);
FiniteAction* fadeTo(double d, uint8_t opacity);
FiniteAction* tintTo(double d, Color3 color);
FiniteAction* blink(double d, int times);
FiniteAction* progressTo(double d, float percentage);
FiniteAction* progressFromTo(double d, float from, float to);
// A 3-D turn about the vertical axis from `fromDegrees` by `deltaDegrees`,
// drawn as a horizontal squeeze of cos(angle).
FiniteAction* turnY(double d, float fromDegrees, float deltaDegrees);
// Frame animation over sprite pictures, `delay` seconds a frame, `loops` times.
// The last frame stays unless restoreFirst.
FiniteAction* animate(std::vector<std::string> files, double delay, uint32_t loops = 1,
                      bool restoreFirst = false);
// A frame animation of pattern % i for i in [first, last] ("Bulb%d.png").
FiniteAction* animate(const std::string& pattern, int first, int last, double delay,
                      uint32_t loops = 1, bool restoreFirst = false);

// --- Instant. ---
FiniteAction* callFunc(std::function<void()> fn);
FiniteAction* show();
FiniteAction* hide();
FiniteAction* toggleVisibility();
FiniteAction* place(Vec2 p);
FiniteAction* removeSelf();  // with cleanup
FiniteAction* flipX(bool flipped);
FiniteAction* flipY(bool flipped);

// --- Composites. Null entries are skipped. ---
FiniteAction* delay(double d);
FiniteAction* sequence(std::vector<FiniteAction*> steps);
FiniteAction* spawn(std::vector<FiniteAction*> together);
template <class... A>
FiniteAction* sequence(A*... steps) {
  return sequence(std::vector<FiniteAction*>{steps...});
}
template <class... A>
FiniteAction* spawn(A*... together) {
  return spawn(std::vector<FiniteAction*>{together...});
}
// times is unsigned 32-bit; 4294967295 repeats practically for ever without drift.
FiniteAction* repeat(FiniteAction* action, uint32_t times);
Action* repeatForever(FiniteAction* action);
Action* speed(Action* action, double rate);

// --- Easing: t is the fraction done. ---
FiniteAction* easeIn(FiniteAction* a, float rate);   // t^rate
FiniteAction* easeOut(FiniteAction* a, float rate);  // t^(1/rate)
FiniteAction* easeInOut(FiniteAction* a, float rate);
FiniteAction* easeSineIn(FiniteAction* a);
FiniteAction* easeSineOut(FiniteAction* a);
FiniteAction* easeSineInOut(FiniteAction* a);
FiniteAction* easeExponentialIn(FiniteAction* a);
FiniteAction* easeExponentialOut(FiniteAction* a);
FiniteAction* easeExponentialInOut(FiniteAction* a);
FiniteAction* easeBackIn(FiniteAction* a);
FiniteAction* easeBackOut(FiniteAction* a);
FiniteAction* easeBackInOut(FiniteAction* a);
FiniteAction* easeElasticIn(FiniteAction* a, float period = 0.3F);
FiniteAction* easeElasticOut(FiniteAction* a, float period = 0.3F);
FiniteAction* easeElasticInOut(FiniteAction* a, float period = 0.3F);
FiniteAction* easeBounceIn(FiniteAction* a);
FiniteAction* easeBounceOut(FiniteAction* a);
FiniteAction* easeBounceInOut(FiniteAction* a);

}  // namespace engine::act

namespace engine::ease {
// The easing curves themselves, for tests and for anyone easing by hand.
double in(double t, double rate);
double out(double t, double rate);
double inOut(double t, double rate);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double exponentialIn(double t);
double exponentialOut(double t);
double exponentialInOut(double t);
double backIn(double t);
double backOut(double t);
double backInOut(double t);
double elasticIn(double t, double period);
double elasticOut(double t, double period);
double elasticInOut(double t, double period);
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);
}  // namespace engine::ease
