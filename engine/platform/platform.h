// The platform edge: clock, input source, audio sink, renderer and pictures.
// The headless and the window backend fill in the same short interface; nothing
// above this folder knows which one runs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class Renderer;
}

namespace engine::platform {

enum class EventKind { TouchDown, TouchMove, TouchUp, Back, Background, Foreground, Quit };

struct Event {
  EventKind kind;
  Vec2 pixel;  // frame pixels, y down (touches only)
};

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Starts a file (full path); returns a handle, or -1 when it cannot play.
  virtual int start(const std::string& path, bool loop, float volume) = 0;
  virtual void stop(int handle) = 0;
  virtual void pause(int handle) = 0;
  virtual void resume(int handle) = 0;
  virtual void setVolume(int handle, float volume) = 0;
  // Whether a one-shot has played to its end.
  virtual bool finished(int handle) = 0;
  virtual void uncacheAll() = 0;
};

// The font the project installs, for text whose font is missing.
inline constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class TextAlign { Left, Center, Right };

// Text to be rendered into a picture.
struct TextImage {
  std::string fontPath;
  float pointSize = 12;
  std::string text;
  Color4 color;
  bool bold = false;
  Color4 outlineColor{0, 0, 0, 0};
  int outlineWidth = 0;
  float wrapWidth = 0;  // 0: lines break only at newlines
  TextAlign align = TextAlign::Left;
};

// Reads the facts of asset files that the engine lays out by.
class Media {
 public:
  virtual ~Media() = default;
  // Pixel size of a picture file, or nothing when it cannot be read.
  virtual std::optional<Size> imageSize(const std::string& path) = 0;
  // Width and height of a line of text in a font file at a point size.
  virtual std::optional<Size> textSize(const std::string& fontPath, float pointSize,
                                       const std::string& text) = 0;
  // Pictures that are not files (an embedded PNG, rendered text) are kept under
  // a name; a texture of that name then draws them. Each answers the pixel
  // size, or nothing when the picture cannot be made.
  virtual std::optional<Size> addImage(const std::string& /*name*/,
                                       const std::vector<unsigned char>& /*encoded*/) {
    return std::nullopt;
  }
  virtual std::optional<Size> addText(const std::string& /*name*/, const TextImage& /*text*/) {
    return std::nullopt;
  }
  virtual void removeImage(const std::string& /*name*/) {}
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the frame: a window titled `title` (the name of the game's view), or an
  // offscreen frame.
  virtual bool open(const std::string& title, Size frame) = 0;
  [[nodiscard]] virtual bool headless() const = 0;
  // Seconds since some fixed point.
  virtual double now() = 0;
  virtual void poll(std::vector<Event>& out) = 0;
  virtual AudioSink& audio() = 0;
  virtual Media& media() = 0;
  // Null when this backend cannot draw.
  virtual Renderer* renderer() = 0;
  virtual void present() = 0;
  // Holds the loop to one frame each `interval` seconds of the real clock; a
  // backend on a virtual clock does not wait.
  virtual void waitForFrame(double interval) = 0;
  // Writes the last drawn frame as a PNG.
  virtual bool screenshot(const std::string& path) = 0;
  [[nodiscard]] virtual Size frameSize() const = 0;
};

// The fallback font can be another file, to see the game without one.
std::unique_ptr<Backend> makeHeadless(const std::string& fallbackFont = kFallbackFont);
std::unique_ptr<Backend> makeWindow();

// The backend in use, for the engine's media lookups; null before start.
Backend* current();
void setCurrent(Backend* backend);

}  // namespace engine::platform
