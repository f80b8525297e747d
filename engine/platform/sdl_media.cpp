/*
 * Decodes pictures and renders text into SDL surfaces, and keeps the named ones for drawing.
 * Pictures from files and from memory meet in loadPicture, which checks size and header before
 * decode picks a decoder by the format found. Fonts are opened on demand and cached by path and
 * point size, failures included, so a broken font file is not tried again at the same size.
 * SdlMedia owns the surfaces and fonts it keeps, while the free functions hand their surfaces to
 * the caller.
 */
#include "engine/platform/sdl_media.h"

#include <SDL_image.h>
#include <stb_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>

#include "engine/assets.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture_header.h"

namespace engine::platform {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) lines.push_back(line);
  // getline reports nothing after a final newline, so "a\n" would count as one line; the empty
  // line added here makes it two. An empty text counts as one line.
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
  // A wrap width of 0, which negative widths become too, breaks lines only at newlines. Fractions
  // of a pixel are dropped.
  return TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), toSdl(color),
                                        static_cast<Uint32>(std::max(0.0F, wrapWidth)));
}

// Files are read whole before they are judged: pictures up to this size.
constexpr size_t kLargestPictureFile = size_t{64} << 20;
// A font is read as it is drawn and stays open; one for many alphabets fits
// this.
constexpr size_t kLargestFontFile = size_t{64} << 20;

// A GIF's first image, through stb_image: the image library's own GIF
// decoder crashes on coded data that is well formed in structure but wrong,
// which no header check can see.
SDL_Surface* decodeGif(std::string_view bytes) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height,
                                          &channels, STBI_rgb_alpha);
  // Nothing has been allocated yet on this path; past it, the pixels are freed whether or not a
  // surface could be made.
  if (!pixels) return nullptr;
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (picture) {
    for (int y = 0; y < height; ++y) {
      // Copied row by row, because the surface's pitch may be larger than the width * 4 bytes that
      // stb_image packs a row into.
      std::memcpy(static_cast<Uint8*>(picture->pixels) + static_cast<ptrdiff_t>(y) * picture->pitch,
                  pixels + static_cast<ptrdiff_t>(y) * width * 4, static_cast<size_t>(width) * 4);
    }
  }
  stbi_image_free(pixels);
  return picture;
}

SDL_Surface* decode(PictureFormat format, std::string_view bytes) {
  if (format == PictureFormat::Gif) return decodeGif(bytes);
  // The stream reads the caller's bytes in place, so they must outlive the decoding. The cast to
  // int cannot overflow, since loadPicture lets through at most 64 MiB.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) return nullptr;
  SDL_Surface* picture = nullptr;
  switch (format) {
    case PictureFormat::Png:
      picture = IMG_LoadPNG_RW(source);
      break;
    case PictureFormat::Jpeg:
      picture = IMG_LoadJPG_RW(source);
      break;
    case PictureFormat::Bmp:
      picture = IMG_LoadBMP_RW(source);
      break;
    case PictureFormat::Gif:
      break;
  }
  // The loaders leave the stream open, so it is closed here whether or not they gave a picture.
  SDL_RWclose(source);
  return picture;
}

// The font file at `path`, or null with `problem` saying why.
TTF_Font* openFont(const std::string& path, int points, std::string& problem) {
  std::optional<OpenFile> file = openRegularFile(path, kLargestFontFile, problem);
  SDL_RWops* source = file ? streamOf(std::move(*file), problem) : nullptr;
  if (!source) return nullptr;
  // SDL_ttf reads glyphs from the stream for as long as the font is open. The 1 makes it close the
  // stream with the font, or at once when opening fails.
  TTF_Font* font = TTF_OpenFontRW(source, 1, points);
  if (!font) problem = TTF_GetError();
  return font;
}

}  // namespace

SDL_RWops* streamOf(OpenFile file, std::string& problem) {
  // Until release below, the descriptor still belongs to `file`, so a failure here leaves the
  // closing to it.
  FILE* stream = fdopen(file.fd(), "rb");
  if (!stream) {
    problem = std::strerror(errno);
    return nullptr;
  }
  // The FILE owns the descriptor from here on; without this it would be closed twice. SDL_TRUE
  // then passes the FILE to the SDL stream in the same way.
  file.release();
  SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
  if (!source) {
    std::fclose(stream);
    problem = SDL_GetError();
  }
  return source;
}

bool isOpaque(SDL_Surface* picture) {
  const SDL_PixelFormat* format = picture->format;
  // Pixels of the key colour are skipped when drawn, so what is behind them shows.
  if (SDL_HasColorKey(picture) == SDL_TRUE) return false;
  // Without alpha bits only a palette could hold see-through colours. Its entries are not looked
  // at: a palette picture simply counts as not opaque.
  if (format->Amask == 0) return format->palette == nullptr;
  // Only 32-bit pixels are scanned. For other sizes, or when the lock fails, the answer is false,
  // which costs some blending but still draws correctly.
  if (format->BytesPerPixel != 4 || SDL_LockSurface(picture) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < picture->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                      static_cast<ptrdiff_t>(y) * picture->pitch);
    // With a mask of 0xFF000000, a pixel 0xFE102030 leaves 0xFE000000, which differs from the
    // mask, and the scan ends there.
    opaque = std::all_of(row, row + picture->w,
                         [&](Uint32 pixel) { return (pixel & format->Amask) == format->Amask; });
  }
  SDL_UnlockSurface(picture);
  return opaque;
}

SDL_Surface* loadPicture(std::string_view bytes, const std::string& name) {
  if (bytes.size() > kLargestPictureFile) {
    warn("picture \"" + name + "\" holds " + std::to_string(bytes.size()) + " bytes, more than " +
         std::to_string(kLargestPictureFile) + ": not read");
    return nullptr;
  }
  const PictureHeader header = readPictureHeader(bytes);
  if (!header.problem.empty()) {
    warn("picture \"" + name + "\" " + header.problem + ": not read");
    return nullptr;
  }
  // An empty problem is taken to mean that the format is set, so it is used without a further
  // check.
  return decode(*header.format, bytes);
}

SDL_Surface* loadPictureFile(const std::string& path) {
  std::string problem;
  const std::optional<std::string> bytes = readRegularFile(path, kLargestPictureFile, problem);
  if (!bytes) {
    warn("picture \"" + path + "\" cannot be read (" + problem + ")");
    return nullptr;
  }
  return loadPicture(*bytes, path);
}

SdlMedia::SdlMedia(std::string fallbackFont) : fallbackFont_(std::move(fallbackFont)) {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  // When this fails, font answers null from then on and text is neither measured nor drawn, while
  // pictures keep working.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) warn(std::string("text cannot be drawn: ") + TTF_GetError());
}

SdlMedia::~SdlMedia() {
  for (auto& [name, surface] : images_) SDL_FreeSurface(surface);
  // A font that stood in for several files is listed under each of them.
  std::set<TTF_Font*> open;
  for (auto& [key, font] : fonts_) {
    if (font) open.insert(font);
  }
  // Fonts must be closed before TTF_Quit shuts the library down, and each one only once, which the
  // set sees to.
  for (TTF_Font* font : open) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

std::optional<Size> SdlMedia::imageSize(const std::string& path) {
  // The whole picture is decoded just for its size and then dropped. Nothing is kept, so each call
  // reads the file again.
  SDL_Surface* surface = loadPictureFile(path);
  if (!surface) return std::nullopt;
  const Size size(static_cast<float>(surface->w), static_cast<float>(surface->h));
  SDL_FreeSurface(surface);
  return size;
}

TTF_Font* SdlMedia::font(const std::string& path, float pointSize) {
  if (!ttfReady_) return nullptr;
  // Sizes are rounded to whole points, so 11.6 and 12.4 share the entry for 12, and 0.3 becomes 1
  // rather than 0.
  const int points = std::max(1, static_cast<int>(std::lround(pointSize)));
  const auto key = std::make_pair(path, points);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  std::string problem;
  TTF_Font* opened = openFont(path, points, problem);
  if (!opened && path != fallbackFont_) {
    Assets::instance().warnUnreadable(path, "font");
    // This recurses at most once: the inner call's path is the fallback itself, so it cannot enter
    // this branch.
    opened = font(fallbackFont_, pointSize);
  } else if (!opened && !fallbackMissingSaid_) {
    // Each point size fails under its own key, so this flag holds the warning to one for all of
    // them.
    fallbackMissingSaid_ = true;
    warn("text cannot be drawn: the fallback font \"" + path + "\" cannot be read (" + problem +
         "); Debian's package fonts-dejavu-core provides it");
  }
  // Stored under the path that was asked for, even when it is the fallback or null. One font can
  // therefore sit under several keys.
  fonts_[key] = opened;
  return opened;
}

std::optional<Size> SdlMedia::textSize(const std::string& fontPath, float pointSize,
                                       const std::string& text) {
  TTF_Font* f = font(fontPath, pointSize);
  if (!f) return std::nullopt;
  // Style and outline are state of the cached font, which addText also changes, so measuring first
  // sets them back to plain.
  TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
  TTF_SetFontOutline(f, 0);
  int widest = 0;
  const auto lines = splitLines(text);
  for (const auto& line : lines) {
    int w = 0;
    int h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
  }
  // The first line takes the font's height and each further one a line skip: with a height of 20
  // and a skip of 24, three lines take 20 + 2 * 24 = 68.
  const int height = TTF_FontHeight(f) + TTF_FontLineSkip(f) * static_cast<int>(lines.size() - 1);
  return Size(static_cast<float>(widest), static_cast<float>(height));
}

void SdlMedia::keep(const std::string& name, SDL_Surface* surface) {
  // Frees the surface already under this name, so a pointer that image gave out for it must not be
  // used afterwards.
  removeImage(name);
  images_[name] = surface;
}

std::optional<Size> SdlMedia::addImage(const std::string& name,
                                       const std::vector<unsigned char>& encoded) {
  SDL_Surface* surface = loadPicture(
      std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()), name);
  // A picture that fails to load leaves the one already under this name in place.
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
  if (fill && text.outlineWidth > 0) {
    // The outlined rendering becomes the bottom layer and, having room for the outline on all
    // sides, the final size.
    TTF_SetFontOutline(f, text.outlineWidth);
    SDL_Surface* outline = renderLines(f, text.text, text.outlineColor, text.wrapWidth);
    TTF_SetFontOutline(f, 0);
    if (outline) {
      // The outline widens the picture on each side, so the fill is set in by that much: with a
      // width of 2 it lands at (2, 2), centred in its outline.
      SDL_Rect at{text.outlineWidth, text.outlineWidth, fill->w, fill->h};
      SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(fill, nullptr, outline, &at);
      SDL_FreeSurface(fill);
      // When the outline cannot be rendered, the plain fill stays the result.
      result = outline;
    }
  }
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
