// What a picture file's own bytes say before it is decoded: its format, told
// from its first bytes whatever its name, and the size each of its frames
// claims. A decoder allocates a picture whole from these claims, so a picture
// is judged by them, and only a picture judged sound reaches a decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A picture that claims more than this a side is never decoded.
inline constexpr uint32_t kLargestPictureSide = 8192;

// The formats the game decodes; every other one stands in unread.
enum class PictureFormat { Png, Jpeg, Gif, Bmp };

struct PictureSize {
  uint32_t width;
  uint32_t height;
};

struct PictureHeader {
  // Set for the formats that are decoded.
  std::optional<PictureFormat> format;
  // What each frame claims, in file order: a PNG's or a BMP's one size, each
  // of a JPEG's frame headers, a GIF's screen and then each image on it.
  std::vector<PictureSize> frames;
  // Why the picture must not be decoded, in words that follow its name ("is
  // SVG, not PNG, JPEG, GIF or BMP"); empty when it may be.
  std::string problem;
};

[[nodiscard]] PictureHeader readPictureHeader(std::string_view bytes);

}  // namespace engine
