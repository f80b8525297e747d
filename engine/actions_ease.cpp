// Easing curves, and the action that bends another action's time through one.
#include <cmath>
#include <numbers>

#include "engine/actions.h"

namespace engine::ease {
namespace {

constexpr double kPi = std::numbers::pi;
// Sets how far the back curves swing past their ends: backIn dips to about -0.1 near t = 0.42.
constexpr double kBackOvershoot = 1.70158;

}  // namespace

// At t = 0.5 and rate 2 this gives 0.25, a slow start, where out gives about 0.71.
double in(double t, double rate) { return std::pow(t, rate); }

double out(double t, double rate) { return std::pow(t, 1 / rate); }

// Two half-size curves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
double inOut(double t, double rate) {
  t *= 2;
  if (t < 1) return 0.5 * std::pow(t, rate);
  return 1.0 - 0.5 * std::pow(2 - t, rate);
}

double sineIn(double t) { return 1 - std::cos(t * kPi / 2); }

double sineOut(double t) { return std::sin(t * kPi / 2); }

double sineInOut(double t) { return (1 - std::cos(kPi * t)) / 2; }

// The power alone gives about 0.001 at t = 0, so the start is set to exactly 0. exponentialOut
// does the same for its end.
double exponentialIn(double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }

double exponentialOut(double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }

double exponentialInOut(double t) {
  if (t == 0 || t == 1) return t;
  if (t < 0.5) return 0.5 * std::pow(2, 10 * (t * 2 - 1));
  return 0.5 * (2 - std::pow(2, -10 * (t * 2 - 1)));
}

double backIn(double t) {
  const double s = kBackOvershoot;
  return t * t * ((s + 1) * t - s);
}

// The mirror of backIn, 1 - backIn(1 - t), so it rises to about 1.1 before settling at 1.
double backOut(double t) {
  const double s = kBackOvershoot;
  double u = t - 1;
  return u * u * ((s + 1) * u + s) + 1;
}

double backInOut(double t) {
  // Each half is drawn at half height, so a larger factor is needed to keep the overshoot near
  // 0.1.
  const double s = kBackOvershoot * 1.525;
  t *= 2;
  if (t < 1) return t * t * ((s + 1) * t - s) / 2;
  t -= 2;
  return t * t * ((s + 1) * t + s) / 2 + 1;
}

// A sine wave that grows towards the end. The shift by a quarter period makes the wave arrive at 1
// when t is 1; the ends are returned as they are so that they stay exact.
double elasticIn(double t, double period) {
  if (t == 0 || t == 1) return t;
  double u = t - 1;
  return -std::pow(2, 10 * u) * std::sin((u - period / 4) * 2 * kPi / period);
}

double elasticOut(double t, double period) {
  if (t == 0 || t == 1) return t;
  return std::pow(2, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

// Both halves give 0.5 at the middle, where u is 0 and wave is -1, so there is no jump between
// them.
double elasticInOut(double t, double period) {
  if (t == 0 || t == 1) return t;
  double u = t * 2 - 1;
  double wave = std::sin((u - period / 4) * 2 * kPi / period);
  if (u < 0) return -0.5 * std::pow(2, 10 * u) * wave;
  return 0.5 * std::pow(2, -10 * u) * wave + 1;
}

// Four parabolas, each shifted to its own low point. 7.5625 is 2.75 squared, so the first reaches
// exactly 1 at t = 1 / 2.75. In the second, t = 0.5 becomes about -0.045 and gives 0.765625. The
// added constants are the low points of the later bounces and must change together with the
// shifts.
double bounceOut(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}

double bounceIn(double t) { return 1 - bounceOut(1 - t); }

// bounceIn squeezed into the first half, bounceOut into the second.
double bounceInOut(double t) {
  if (t < 0.5) return (1 - bounceOut(1 - t * 2)) * 0.5;
  return bounceOut(t * 2 - 1) * 0.5 + 0.5;
}

}  // namespace engine::ease

namespace engine::act {
namespace {

using Curve = double (*)(double t, double parameter);

// Runs on its own clock, with the inner action's duration. The inner action is started, updated
// and stopped but never stepped, so its own elapsed time stays at 0 and its isDone plays no part.
class Ease : public FiniteAction {
 public:
  Ease(FiniteAction* inner, Curve curve, double parameter)
      : FiniteAction(inner->duration()), inner_(inner), curve_(curve), parameter_(parameter) {}
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    inner_->start(target);
  }
  // Back and elastic curves send values below 0 or above 1, so an inner update has to cope with
  // both.
  void update(double t) override { inner_->update(curve_(t, parameter_)); }
  void stop() override {
    inner_->stop();
    FiniteAction::stop();
  }

 private:
  Ptr<FiniteAction> inner_;
  Curve curve_;
  double parameter_;
};

// Null in gives null out, which lets an eased null be skipped by a composite like any other null
// entry.
FiniteAction* eased(FiniteAction* inner, Curve curve, double parameter = 0) {
  return inner ? makeAutoreleased<Ease>(inner, curve, parameter) : nullptr;
}

// A curve without a parameter in the shape that Ease takes.
template <double (*F)(double)>
double plain(double t, double /*parameter*/) {
  // F is fixed at compile time, so each curve gets a plain function that fits the Curve pointer.
  return F(t);
}

}  // namespace

// The curves with a rate or period go to Ease directly and receive it as the parameter.
FiniteAction* easeIn(FiniteAction* a, float rate) { return eased(a, ease::in, rate); }
FiniteAction* easeOut(FiniteAction* a, float rate) { return eased(a, ease::out, rate); }
FiniteAction* easeInOut(FiniteAction* a, float rate) { return eased(a, ease::inOut, rate); }
// The others go through plain, which ignores the default parameter of 0.
FiniteAction* easeSineIn(FiniteAction* a) { return eased(a, plain<ease::sineIn>); }
FiniteAction* easeSineOut(FiniteAction* a) { return eased(a, plain<ease::sineOut>); }
FiniteAction* easeSineInOut(FiniteAction* a) { return eased(a, plain<ease::sineInOut>); }
FiniteAction* easeExponentialIn(FiniteAction* a) { return eased(a, plain<ease::exponentialIn>); }
FiniteAction* easeExponentialOut(FiniteAction* a) { return eased(a, plain<ease::exponentialOut>); }
FiniteAction* easeExponentialInOut(FiniteAction* a) {
  return eased(a, plain<ease::exponentialInOut>);
}
FiniteAction* easeBackIn(FiniteAction* a) { return eased(a, plain<ease::backIn>); }
FiniteAction* easeBackOut(FiniteAction* a) { return eased(a, plain<ease::backOut>); }
FiniteAction* easeBackInOut(FiniteAction* a) { return eased(a, plain<ease::backInOut>); }
FiniteAction* easeElasticIn(FiniteAction* a, float period) {
  return eased(a, ease::elasticIn, period);
}
FiniteAction* easeElasticOut(FiniteAction* a, float period) {
  return eased(a, ease::elasticOut, period);
}
FiniteAction* easeElasticInOut(FiniteAction* a, float period) {
  return eased(a, ease::elasticInOut, period);
}
FiniteAction* easeBounceIn(FiniteAction* a) { return eased(a, plain<ease::bounceIn>); }
FiniteAction* easeBounceOut(FiniteAction* a) { return eased(a, plain<ease::bounceOut>); }
FiniteAction* easeBounceInOut(FiniteAction* a) { return eased(a, plain<ease::bounceInOut>); }

}  // namespace engine::act
