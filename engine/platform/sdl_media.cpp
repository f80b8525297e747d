/*
 * Decodes pictures, measures and renders text, and keeps finished pictures under names. Picture
 * decoding here goes through loadPicture(), which checks the size claimed in the header and
 * rewinds before the decoder reads the stream. Text goes through font(), which caches by path and
 * whole point size. Those fonts are shared and carry their style and outline with them, so
 * textSize() and addText() set both before using one. Surfaces handed to keep() belong to the
 * object until they are replaced, removed or destroyed with it.
 */
#include "engine/platform/sdl_media.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>

#include "engine/log.h"

namespace engine::platform {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) lines.push_back(line);
  // getline gives no line after a final newline, so "a\n" would count as one line instead of two.
  // Empty text also becomes one empty line, which keeps the count at least 1 for the height sum in
  // textSize().
  if (lines.empty() || (!text.empty() && text.back() == '\n')) lines.emplace_back();
  return lines;
}

SDL_Color toSdl(Color4 c) { return {c.r, c.g, c.b, c.a}; }

int wrapAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Left:
      break;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

SDL_Surface* renderLines(TTF_Font* font, const std::string& text, Color4 color, float wrapWidth) {
  // An empty line renders to nothing; a space keeps the line's height.
  const std::string shown = text.empty() ? " " : text;
  // A wrap width of 0 makes SDL_ttf break only at newlines. Negative widths are raised to 0 first,
  // because converting a negative float to an unsigned integer is undefined.
  return TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), toSdl(color),
                                        static_cast<Uint32>(std::max(0.0F, wrapWidth)));
}

// Folds at most four bytes, the first the most significant: 01 02 gives 258.
uint32_t bigEndian(const unsigned char* at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
  return value;
}

// Walks from the last byte back, so the first is the least significant: 01 02 gives 513.
uint32_t littleEndian(const unsigned char* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

struct Claimed {
  uint32_t width;
  uint32_t height;
};

// A JPEG gives its size in its first frame header, after any number of other
// segments.
std::optional<Claimed> jpegSize(SDL_RWops* source) {
  // Two marker bytes, then the segment's two-byte length.
  unsigned char marker[4];
  while (SDL_RWread(source, marker, 1, 4) == 4) {
    if (marker[0] != 0xFF) return std::nullopt;
    const unsigned char kind = marker[1];
    const uint32_t length = bigEndian(marker + 2, 2);
    // C4, C8 and CC lie within the range of frame markers but do not start a frame, so their
    // segments are skipped like the others.
    const bool frame = kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
    if (frame) {
      unsigned char header[5];
      if (SDL_RWread(source, header, 1, 5) != 5) return std::nullopt;
      // After one byte of sample precision the header gives the height before the width.
      return Claimed{bigEndian(header + 3, 2), bigEndian(header + 1, 2)};
    }
    // The length counts its own two bytes, which are already read: a length of 16 leaves 14 to
    // skip. Below 2 the subtraction would wrap round.
    if (length < 2 || SDL_RWseek(source, length - 2, RW_SEEK_CUR) < 0) return std::nullopt;
  }
  return std::nullopt;
}

// The size a picture's header claims, for the formats that say it up front;
// nothing for the others, which the decoder judges alone.
std::optional<Claimed> claimedSize(SDL_RWops* source) {
  // 26 bytes reach the end of the furthest field read here, the BMP height at offset 22.
  unsigned char head[26] = {};
  const size_t got = SDL_RWread(source, head, 1, sizeof head);
  if (got >= 24 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) {
    return Claimed{bigEndian(head + 16, 4), bigEndian(head + 20, 4)};
  }
  if (got >= 10 && std::memcmp(head, "GIF8", 4) == 0) {
    return Claimed{littleEndian(head + 6, 2), littleEndian(head + 8, 2)};
  }
  if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
    // A height below zero means the rows run top down.
    const auto height = static_cast<int32_t>(littleEndian(head + 22, 4));
    // Widening to 64 bits before negating keeps the lowest 32-bit value from overflowing; a height
    // of -600 becomes 600.
    return Claimed{littleEndian(head + 18, 4),
                   static_cast<uint32_t>(height < 0 ? -static_cast<int64_t>(height) : height)};
  }
  if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
    // Goes back to just after the two-byte start marker, where the first segment begins: after 26
    // bytes read it moves by -24.
    SDL_RWseek(source, -static_cast<Sint64>(got) + 2, RW_SEEK_CUR);
    return jpegSize(source);
  }
  return std::nullopt;
}

}  // namespace

// Takes over `source` on every path: the early exits close it, and otherwise the 1 passed to
// IMG_Load_RW does. A null source, as from a file that did not open, simply gives null.
SDL_Surface* loadPicture(SDL_RWops* source, const std::string& name) {
  if (source == nullptr) return nullptr;
  const Sint64 start = SDL_RWtell(source);
  const std::optional<Claimed> claimed = claimedSize(source);
  // The limit itself is allowed: a side of 8192 passes, 8193 is refused. Formats without a claimed
  // size go straight on to the decoder.
  if (claimed && (claimed->width > kLargestPictureSide || claimed->height > kLargestPictureSide)) {
    warn("picture \"" + name + "\" claims " + std::to_string(claimed->width) + " x " +
         std::to_string(claimed->height) + " pixels, more than " +
         std::to_string(kLargestPictureSide) + " a side: not read");
    SDL_RWclose(source);
    return nullptr;
  }
  // Reading the header moved the position, and the decoder needs the picture from its first byte.
  if (SDL_RWseek(source, start, RW_SEEK_SET) < 0) {
    SDL_RWclose(source);
    return nullptr;
  }
  return IMG_Load_RW(source, 1);
}

SdlMedia::SdlMedia() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) warn(std::string("text cannot be drawn: ") + TTF_GetError());
}

SdlMedia::~SdlMedia() {
  for (auto& [name, surface] : images_) SDL_FreeSurface(surface);
  // A font that stood in for several files is listed under each of them.
  std::set<TTF_Font*> open;
  for (auto& [key, font] : fonts_) {
    // Failed opens are cached as null, so they are left out here.
    if (font) open.insert(font);
  }
  // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
  for (TTF_Font* font : open) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

std::optional<Size> SdlMedia::imageSize(const std::string& path) {
  SDL_Surface* surface = loadPicture(SDL_RWFromFile(path.c_str(), "rb"), path);
  if (!surface) return std::nullopt;
  const Size size(static_cast<float>(surface->w), static_cast<float>(surface->h));
  SDL_FreeSurface(surface);
  return size;
}

TTF_Font* SdlMedia::font(const std::string& path, float pointSize) {
  if (!ttfReady_) return nullptr;
  // Sizes are rounded to whole points, so 11.6 and 12 share one font, and anything below 1 becomes
  // 1.
  const int points = std::max(1, static_cast<int>(std::lround(pointSize)));
  const auto key = std::make_pair(path, points);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* opened = TTF_OpenFont(path.c_str(), points);
  // The call to itself goes one level deep at most, since the fallback path fails this test. Its
  // answer is stored under the asked-for path too, null included, so a missing file is not tried
  // again.
  if (!opened && path != kFallbackFont) {
    fonts_[key] = font(kFallbackFont, pointSize);
    return fonts_[key];
  }
  fonts_[key] = opened;
  return opened;
}

std::optional<Size> SdlMedia::textSize(const std::string& fontPath, float pointSize,
                                       const std::string& text) {
  TTF_Font* f = font(fontPath, pointSize);
  if (!f) return std::nullopt;
  TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
  TTF_SetFontOutline(f, 0);
  int widest = 0;
  const auto lines = splitLines(text);
  for (const auto& line : lines) {
    int w = 0;
    int h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
  }
  // The first line takes the full font height and each further one a line skip: height 20, skip 22
  // and three lines make 64.
  const int height = TTF_FontHeight(f) + TTF_FontLineSkip(f) * static_cast<int>(lines.size() - 1);
  return Size(static_cast<float>(widest), static_cast<float>(height));
}

// Frees the picture already held under the name, so pointers from an earlier image() call for it
// go stale.
void SdlMedia::keep(const std::string& name, SDL_Surface* surface) {
  removeImage(name);
  images_[name] = surface;
}

std::optional<Size> SdlMedia::addImage(const std::string& name,
                                       const std::vector<unsigned char>& encoded) {
  if (encoded.empty()) return std::nullopt;
  // The stream reads the caller's bytes in place; decoding ends before this method returns, so
  // they need not live longer.
  SDL_RWops* source = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
  SDL_Surface* surface = loadPicture(source, name);
  if (!surface) return std::nullopt;
  keep(name, surface);
  return Size(static_cast<float>(surface->w), static_cast<float>(surface->h));
}

std::optional<Size> SdlMedia::addText(const std::string& name, const TextImage& text) {
  TTF_Font* f = font(text.fontPath, text.pointSize);
  if (!f) return std::nullopt;
  TTF_SetFontStyle(f, text.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  TTF_SetFontWrappedAlign(f, wrapAlign(text.align));
  TTF_SetFontOutline(f, 0);
  SDL_Surface* fill = renderLines(f, text.text, text.color, text.wrapWidth);
  SDL_Surface* result = fill;
  // The outline is rendered as a larger surface, and the fill is blended onto it, shifted by the
  // outline width on both axes so that it sits in the middle: a width of 2 puts it at (2, 2). If
  // the outline cannot be rendered, the plain fill is kept.
  if (fill && text.outlineWidth > 0) {
    TTF_SetFontOutline(f, text.outlineWidth);
    SDL_Surface* outline = renderLines(f, text.text, text.outlineColor, text.wrapWidth);
    TTF_SetFontOutline(f, 0);
    if (outline) {
      SDL_Rect at{text.outlineWidth, text.outlineWidth, fill->w, fill->h};
      SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(fill, nullptr, outline, &at);
      SDL_FreeSurface(fill);
      result = outline;
    }
  }
  // Textures and measurements that use this shared font later must not inherit the bold style.
  TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
  if (!result) return std::nullopt;
  keep(name, result);
  return Size(static_cast<float>(result->w), static_cast<float>(result->h));
}

void SdlMedia::removeImage(const std::string& name) {
  if (auto it = images_.find(name); it != images_.end()) {
    SDL_FreeSurface(it->second);
    images_.erase(it);
  }
}

SDL_Surface* SdlMedia::image(const std::string& name) const {
  auto it = images_.find(name);
  return it == images_.end() ? nullptr : it->second;
}

}  // namespace engine::platform
