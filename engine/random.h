// The one shared random generator.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static Random& instance();
  void seed(uint64_t seed) { generator_.seed(seed); }
  // Uniform over the closed range [low, high].
  int uniformInt(int low, int high);
  // Uniform in [0, 1).
  float uniform01();

 private:
  std::mt19937_64 generator_{std::random_device{}()};
};

}  // namespace engine
