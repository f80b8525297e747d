// Pictures through SDL2_image and text through SDL2_ttf, shared by both backends.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/files.h"
#include "engine/platform/platform.h"

namespace engine::platform {

// An SDL stream that reads a file opened and checked by openRegularFile, and
// closes it; null, with why in `problem`, when SDL cannot make one (the file
// is closed then too).
SDL_RWops* streamOf(OpenFile file, std::string& problem);

// Whether no pixel of the picture lets anything behind it show, so drawing it
// at full opacity needs no blending.
[[nodiscard]] bool isOpaque(SDL_Surface* picture);

// The picture in `bytes`, or null when it cannot be read or its header says
// it must not be decoded (engine/picture_header.h), which a warning naming
// `name` then says.
SDL_Surface* loadPicture(std::string_view bytes, const std::string& name);
// The same for the picture file at `path`.
SDL_Surface* loadPictureFile(const std::string& path);

class SdlMedia final : public Media {
 public:
  // Text in a font that cannot be read is drawn in `fallbackFont`.
  explicit SdlMedia(std::string fallbackFont = kFallbackFont);
  ~SdlMedia() override;
  SdlMedia(const SdlMedia&) = delete;
  SdlMedia& operator=(const SdlMedia&) = delete;

  std::optional<Size> imageSize(const std::string& path) override;
  std::optional<Size> textSize(const std::string& fontPath, float pointSize,
                               const std::string& text) override;
  std::optional<Size> addImage(const std::string& name,
                               const std::vector<unsigned char>& encoded) override;
  std::optional<Size> addText(const std::string& name, const TextImage& text) override;
  void removeImage(const std::string& name) override;

  // A picture kept under `name`, or null; the media keeps ownership.
  [[nodiscard]] SDL_Surface* image(const std::string& name) const;
  // The font at a point size, the fallback font when the file cannot be opened,
  // or null when not even that opens. Each is said once. The media keeps
  // ownership.
  TTF_Font* font(const std::string& path, float pointSize);
  // The font that stands in for one that cannot be read, and draws captions.
  [[nodiscard]] const std::string& fallbackFont() const { return fallbackFont_; }

 private:
  void keep(const std::string& name, SDL_Surface* surface);
  std::string fallbackFont_;
  bool ttfReady_ = false;
  bool fallbackMissingSaid_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::string, SDL_Surface*> images_;
};

}  // namespace engine::platform
