#include "engine/random.h"

namespace engine {

Random& Random::instance() {
  static Random random;
  return random;
}

int Random::uniformInt(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(generator_);
}

float Random::uniform01() {
  // The top 24 bits scaled by 2^-24: every value is exact and 1 is never reached.
  return static_cast<float>(generator_() >> 40) * 0x1p-24F;
}

}  // namespace engine
