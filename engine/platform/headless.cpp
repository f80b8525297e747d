// The headless backend: no window and no sound device. The runner steps the
// frames; drawing goes into an offscreen surface through SDL's software
// renderer, made only when a renderer is asked for (a screenshot).
#include <SDL.h>

#include <chrono>
#include <memory>

#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/png_file.h"
#include "engine/platform/sdl_media.h"
#include "engine/platform/sdl_renderer.h"

namespace engine::platform {

namespace {

// Plays nothing. One-shots never report their end: the engine's own clock
// ends them, so headless runs keep to the virtual time.
class SilentSink final : public AudioSink {
 public:
  int start(const std::string& /*path*/, bool /*loop*/, float /*volume*/) override {
    return next_++;
  }
  void stop(int /*handle*/) override {}
  void pause(int /*handle*/) override {}
  void resume(int /*handle*/) override {}
  void setVolume(int /*handle*/, float /*volume*/) override {}
  bool finished(int /*handle*/) override { return false; }
  void uncacheAll() override {}

 private:
  int next_ = 0;
};

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const std::string& fallbackFont)
      : start_(std::chrono::steady_clock::now()), media_(fallbackFont) {}
  ~HeadlessBackend() override {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  bool open(const std::string& /*title*/, Size frame) override {
    frame_ = frame;
    return true;
  }
  [[nodiscard]] bool headless() const override { return true; }
  double now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  void poll(std::vector<Event>& /*out*/) override {}
  AudioSink& audio() override { return audio_; }
  Media& media() override { return media_; }

  Renderer* renderer() override {
    if (renderer_) return renderer_.get();
    const int w = static_cast<int>(frame_.width);
    const int h = static_cast<int>(frame_.height);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdlRenderer_) {
      warn(std::string("no offscreen renderer: ") + SDL_GetError());
      return nullptr;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, frame_, media_);
    return renderer_.get();
  }

  void present() override {}
  void waitForFrame(double /*interval*/) override {}

  bool screenshot(const std::string& path) override {
    return surface_ && writePng(*surface_, path);
  }

  [[nodiscard]] Size frameSize() const override { return frame_; }

 private:
  std::chrono::steady_clock::time_point start_;
  Size frame_{768, 1024};
  SilentSink audio_;
  SdlMedia media_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace

std::unique_ptr<Backend> makeHeadless(const std::string& fallbackFont) {
  return std::make_unique<HeadlessBackend>(fallbackFont);
}

}  // namespace engine::platform
