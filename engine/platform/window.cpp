// The window backend: an SDL2 window with the design space stretched onto it,
// the mouse as the one finger, SDL2_mixer for sound and the real clock.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/log.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/mixer_sink.h"
#include "engine/platform/platform.h"
#include "engine/platform/png_file.h"
#include "engine/platform/sdl_media.h"
#include "engine/platform/sdl_renderer.h"

namespace engine::platform {

namespace {

class WindowBackend final : public Backend {
 public:
  WindowBackend() = default;
  ~WindowBackend() override {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    audio_.close();
    if (sdlReady_) SDL_Quit();
  }
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  bool open(const std::string& title, Size frame) override {
    frame_ = frame;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      warn(std::string("no window: ") + SDL_GetError());
      return false;
    }
    sdlReady_ = true;
    const int w = static_cast<int>(frame.width);
    const int h = static_cast<int>(frame.height);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    // The software renderer hands its frames to the window system directly, not
    // through a second renderer that would copy each one again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (window_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!sdlRenderer_) {
      warn(std::string("no window: ") + SDL_GetError());
      return false;
    }
    // Drawn straight into the window: a frame of its own to copy from would
    // cost a full-screen pass every frame.
    fitToWindow();
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, frame_, media_);
    audio_.openDevice();
    return true;
  }

  [[nodiscard]] bool headless() const override { return false; }

  double now() override {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  }

  void poll(std::vector<Event>& out) override {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT) {
            out.push_back({EventKind::TouchDown, toFrame(event.button.x, event.button.y)});
          }
          break;
        case SDL_MOUSEMOTION:
          if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
            out.push_back({EventKind::TouchMove, toFrame(event.motion.x, event.motion.y)});
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT) {
            out.push_back({EventKind::TouchUp, toFrame(event.button.x, event.button.y)});
          }
          break;
        case SDL_KEYUP:
          if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
              event.key.keysym.sym == SDLK_AC_BACK) {
            out.push_back({EventKind::Back, {}});
          }
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitToWindow();
          if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
            minimised_ = true;
            out.push_back({EventKind::Background, {}});
          } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && minimised_) {
            minimised_ = false;
            out.push_back({EventKind::Foreground, {}});
          }
          break;
        case SDL_QUIT:
          out.push_back({EventKind::Quit, {}});
          break;
        default:
          break;
      }
    }
  }

  AudioSink& audio() override { return audio_; }
  Media& media() override { return media_; }
  Renderer* renderer() override { return renderer_.get(); }

  // Shown when the loop waits for the next frame, so a screenshot taken first
  // still reads the frame from the window.
  void present() override { shown_ = false; }

  void waitForFrame(double interval) override {
    if (interval != interval_) followDisplay(interval);
    if (!shown_) SDL_RenderPresent(sdlRenderer_);
    shown_ = true;
    const bool vsync = pacer_.vsync();
    const double until = pacer_.next(now(), interval);
    // Presenting turned out not to wait for the display.
    if (vsync && !pacer_.vsync()) SDL_RenderSetVSync(sdlRenderer_, 0);
    const double left = until - now();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }

  bool screenshot(const std::string& path) override {
    if (!sdlRenderer_) return false;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(frame_.width),
                                                       static_cast<int>(frame_.height), 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    // A resized window holds the frame stretched: it is read back at the frame's size.
    const SDL_Rect all{0, 0, w, h};
    const bool read = window && shot &&
                      SDL_RenderReadPixels(sdlRenderer_, &all, SDL_PIXELFORMAT_ARGB8888,
                                           window->pixels, window->pitch) == 0 &&
                      SDL_BlitScaled(window, nullptr, shot, nullptr) == 0;
    if (!read) warn("cannot write " + path + ": " + SDL_GetError());
    const bool written = read && writePng(*shot, path);
    SDL_FreeSurface(window);
    SDL_FreeSurface(shot);
    return written;
  }

  [[nodiscard]] Size frameSize() const override { return frame_; }

 private:
  // The display's vsync paces the frames when the display refreshes at the
  // frame rate and the renderer can wait for it; else the clock does.
  void followDisplay(double interval) {
    interval_ = interval;
    SDL_DisplayMode mode{};
    const bool sameRate =
        interval > 0 && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0 && std::abs(mode.refresh_rate - 1 / interval) < 1.5;
    const bool vsync = sameRate && SDL_RenderSetVSync(sdlRenderer_, 1) == 0;
    if (!vsync) SDL_RenderSetVSync(sdlRenderer_, 0);
    pacer_.start(now(), vsync);
  }

  // The frame is stretched onto the whole window, whatever its size now.
  void fitToWindow() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    SDL_RenderSetViewport(sdlRenderer_, nullptr);
    SDL_RenderSetScale(sdlRenderer_, static_cast<float>(w) / frame_.width,
                       static_cast<float>(h) / frame_.height);
  }

  // Window pixels to frame pixels: the window may have been resized.
  [[nodiscard]] Vec2 toFrame(int x, int y) const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const float sx = w > 0 ? frame_.width / static_cast<float>(w) : 1;
    const float sy = h > 0 ? frame_.height / static_cast<float>(h) : 1;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
  }

  Size frame_{768, 1024};
  bool sdlReady_ = false;
  double interval_ = 0;
  FramePacer pacer_;
  bool shown_ = true;
  bool minimised_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SdlMedia media_;
  MixerSink audio_;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace

std::unique_ptr<Backend> makeWindow() { return std::make_unique<WindowBackend>(); }

}  // namespace engine::platform
