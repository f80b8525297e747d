#include "engine/platform/caption.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace engine::platform {

namespace {

// A stretch of a caption that may end a line: a word (the space before it is
// dropped at a line's start), or the part of one up to and with an underscore,
// or up to where a new word begins inside a name run together ("More|Games",
// "V1|Window", and digits after a word: "Levels|1", "MOLR|080322", not "V|1").
struct Piece {
  std::string text;
  bool spaceBefore = false;
};

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLetter(char c) { return isLower(c) || isUpper(c); }

bool wordStartsAt(const std::string& before, char c) {
  const char last = before.back();
  if (isUpper(c)) return isLower(last) || isDigit(last);
  return isDigit(c) && before.size() >= 2 && isLetter(last) && isLetter(before[before.size() - 2]);
}

std::vector<std::vector<Piece>> paragraphsOf(const std::string& caption) {
  std::vector<std::vector<Piece>> paragraphs(1);
  Piece piece;
  bool space = false;
  const auto flush = [&] {
    if (!piece.text.empty()) paragraphs.back().push_back(piece);
    piece = Piece{};
  };
  for (const char c : caption) {
    if (c == '\n') {
      flush();
      paragraphs.emplace_back();
      space = false;
    } else if (c == ' ') {
      flush();
      space = true;
    } else {
      if (!piece.text.empty() && wordStartsAt(piece.text, c)) flush();
      if (piece.text.empty()) piece.spaceBefore = std::exchange(space, false);
      piece.text += c;
      if (c == '_') flush();
    }
  }
  flush();
  std::erase_if(paragraphs, [](const auto& pieces) { return pieces.empty(); });
  return paragraphs;
}

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The caption in lines no wider than `width`; nothing when a piece is wider
// and words may not break.
std::optional<std::vector<std::string>> wrap(const std::vector<std::vector<Piece>>& paragraphs,
                                             float points, float width, bool breakWords,
                                             const CaptionMetrics& metrics) {
  std::vector<std::string> lines;
  const auto fits = [&](const std::string& text) { return metrics.width(points, text) <= width; };
  for (const auto& pieces : paragraphs) {
    std::string line;
    for (const Piece& piece : pieces) {
      const std::string joined =
          line.empty() ? piece.text : line + (piece.spaceBefore ? " " : "") + piece.text;
      if (fits(joined)) {
        line = joined;
        continue;
      }
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      if (fits(piece.text)) {
        line = piece.text;
        continue;
      }
      if (!breakWords) return std::nullopt;
      for (size_t at = 0; at < piece.text.size();) {
        size_t end = at + 1;
        while (end < piece.text.size() && !startsCharacter(piece.text[end])) ++end;
        const std::string character = piece.text.substr(at, end - at);
        if (!line.empty() && !fits(line + character)) lines.push_back(std::exchange(line, {}));
        line += character;
        at = end;
      }
    }
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Only the last lines that fit in the height stay; the first of them begins
// with an ellipsis, cut from its start until it fits the width again.
void keepLastLines(std::vector<std::string>& lines, size_t count, float points, float width,
                   const CaptionMetrics& metrics) {
  if (lines.size() <= count) return;
  lines.erase(lines.begin(), lines.end() - static_cast<long>(count));
  const std::string ellipsis = "\xE2\x80\xA6";
  std::string& first = lines.front();
  while (first.size() > 1 && metrics.width(points, ellipsis + first) > width) {
    size_t cut = 1;
    while (cut < first.size() && !startsCharacter(first[cut])) ++cut;
    first.erase(0, cut);
  }
  first = ellipsis + first;
}

}  // namespace

CaptionLayout layoutCaption(const std::string& caption, Size box, const CaptionMetrics& metrics) {
  const auto paragraphs = paragraphsOf(caption);
  if (paragraphs.empty()) return {kLargestCaption, {}};
  // Sizes a step of about an eighth apart, so few fonts are opened.
  for (float points = kLargestCaption; points > kSmallestCaption;
       points = std::max(kSmallestCaption, std::round(points * 0.88F))) {
    auto lines = wrap(paragraphs, points, box.width, false, metrics);
    if (lines && static_cast<float>(lines->size()) * metrics.lineHeight(points) <= box.height) {
      return {points, std::move(*lines)};
    }
  }
  CaptionLayout layout{kSmallestCaption,
                       *wrap(paragraphs, kSmallestCaption, box.width, true, metrics)};
  const auto room = static_cast<size_t>(
      std::max(1.0F, std::floor(box.height / metrics.lineHeight(kSmallestCaption))));
  keepLastLines(layout.lines, room, kSmallestCaption, box.width, metrics);
  return layout;
}

}  // namespace engine::platform
