// How a stand-in's caption is laid out in its box, so a player can read it:
// the largest text size at which the caption fits, broken into lines at spaces,
// after underscores and where a new word starts inside a name run together
// ("MoreGames", "V1Window", "Levels1", "MOLR080322"), and never smaller than
// stays readable.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine::platform {

inline constexpr float kLargestCaption = 28;
inline constexpr float kSmallestCaption = 11;

struct CaptionLayout {
  float points = 0;
  std::vector<std::string> lines;
};

// The width of a line of text at a point size, and the height of one line.
struct CaptionMetrics {
  std::function<float(float points, const std::string& text)> width;
  std::function<float(float points)> lineHeight;
};

// `caption` may hold newlines, which always break. At the smallest size a word
// wider than the box breaks anywhere, and lines that still do not fit are left
// out from the start (a file name's end tells it from its neighbours), the first
// one shown beginning with an ellipsis.
CaptionLayout layoutCaption(const std::string& caption, Size box, const CaptionMetrics& metrics);

}  // namespace engine::platform
