// Whole numbers as files store them, a byte at a time: the most significant
// byte first (big-endian) or last (little-endian). The caller has checked that
// `count` bytes (at most 4) lie at `at`.
#pragma once

#include <cstdint>

namespace engine {

[[nodiscard]] inline uint32_t bigEndian(const unsigned char* at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | at[i];
  return value;
}

[[nodiscard]] inline uint32_t littleEndian(const unsigned char* at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

}  // namespace engine
