// Checks of what comes from outside the program (asset files, the store file,
// Java answers, scripts) before it is trusted: its text encoding, how deep it
// nests, and whether a number is one the reader can use.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Readers refuse JSON and XML nested deeper than this: no asset of the game
// comes near it, and reading stays within a small stack.
inline constexpr size_t kMostNesting = 64;
// The largest number an asset file may give where no tighter bound applies:
// far past any coordinate, angle, scale or speed a scene uses, yet small
// enough that the sums and products of them stay finite as floats.
inline constexpr double kLargestAssetNumber = 1e6;

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
[[nodiscard]] bool isValidUtf8(std::string_view text);
// The text with every byte that is not part of a well-formed UTF-8 sequence
// replaced by U+FFFD.
[[nodiscard]] std::string validUtf8(std::string_view text);

// How deep the arrays and objects of a JSON text nest, strings skipped; read
// without recursion, so any text can be measured before it is parsed.
[[nodiscard]] size_t jsonNesting(std::string_view text);

// A finite number within [lowest, highest].
[[nodiscard]] inline bool within(double value, double lowest, double highest) {
  return std::isfinite(value) && value >= lowest && value <= highest;
}

}  // namespace engine
