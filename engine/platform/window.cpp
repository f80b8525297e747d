// The window backend: an SDL2 window with the design space stretched onto it,
// the mouse as the one finger, SDL2_mixer for sound and the real clock.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <memory>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_media.h"
#include "engine/platform/sdl_renderer.h"

namespace engine::platform {

namespace {

constexpr int kChannels = 32;

int mixerVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0F, 1.0F) * MIX_MAX_VOLUME);
}

// Sounds are played as chunks on mixer channels. A handle keeps its channel
// only while the channel still plays it: channels are reused once free.
class MixerSink final : public AudioSink {
 public:
  ~MixerSink() override { close(); }

  void openDevice() {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      warn(std::string("no sound: ") + Mix_GetError());
      return;
    }
    ready_ = true;
    Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, -1);
  }

  void close() {
    if (!ready_) return;
    uncacheAll();
    Mix_CloseAudio();
    ready_ = false;
  }

  int start(const std::string& path, bool loop, float volume) override {
    if (!ready_) return -1;
    Mix_Chunk* chunk = load(path);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;
    Mix_Volume(channel, mixerVolume(volume));
    const int handle = next_++;
    owner_[static_cast<size_t>(channel)] = handle;
    channels_[handle] = channel;
    return handle;
  }

  void stop(int handle) override {
    if (const int channel = channelOf(handle); channel >= 0) Mix_HaltChannel(channel);
    channels_.erase(handle);
  }
  void pause(int handle) override {
    if (const int channel = channelOf(handle); channel >= 0) Mix_Pause(channel);
  }
  void resume(int handle) override {
    if (const int channel = channelOf(handle); channel >= 0) Mix_Resume(channel);
  }
  void setVolume(int handle, float volume) override {
    if (const int channel = channelOf(handle); channel >= 0)
      Mix_Volume(channel, mixerVolume(volume));
  }
  bool finished(int handle) override {
    const int channel = channelOf(handle);
    return channel < 0 || Mix_Playing(channel) == 0;
  }
  void uncacheAll() override {
    if (!ready_) return;
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    channels_.clear();
    owner_.assign(kChannels, -1);
  }

 private:
  Mix_Chunk* load(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      warn("cannot play " + path + ": " + Mix_GetError());
      return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
  }

  [[nodiscard]] int channelOf(int handle) const {
    auto it = channels_.find(handle);
    if (it == channels_.end() || owner_[static_cast<size_t>(it->second)] != handle) return -1;
    return it->second;
  }

  bool ready_ = false;
  int next_ = 0;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<int, int> channels_;  // handle -> channel
  std::vector<int> owner_;       // channel -> handle
};

class WindowBackend final : public Backend {
 public:
  WindowBackend() = default;
  ~WindowBackend() override {
    renderer_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    audio_.close();
    if (sdlReady_) SDL_Quit();
  }
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  bool open(const std::string& title, Size frame) override {
    frame_ = frame;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      warn(std::string("no window: ") + SDL_GetError());
      return false;
    }
    sdlReady_ = true;
    const int w = static_cast<int>(frame.width);
    const int h = static_cast<int>(frame.height);
    title_ = title;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (window_) {
      sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    if (sdlRenderer_) {
      // The frame is drawn into a texture of the frame's size and stretched onto
      // the window, so a resized window keeps the exact fit and a screenshot
      // reads the frame at its own size.
      target_ =
          SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    if (!target_) {
      warn(std::string("no window: ") + SDL_GetError());
      return false;
    }
    SDL_SetRenderTarget(sdlRenderer_, target_);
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

  void present() override {
    if (!target_) return;
    // The window carries the name of the game's view, which the game may set after start.
    if (const RenderView* view = Director::instance().renderView();
        view && view->name() != title_) {
      title_ = view->name();
      SDL_SetWindowTitle(window_, title_.c_str());
    }
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    SDL_RenderSetClipRect(sdlRenderer_, nullptr);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    SDL_RenderCopy(sdlRenderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
    SDL_SetRenderTarget(sdlRenderer_, target_);
  }

  bool screenshot(const std::string& path) override {
    if (!target_) return false;
    const int w = static_cast<int>(frame_.width);
    const int h = static_cast<int>(frame_.height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool written = SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                        shot->pixels, shot->pitch) == 0 &&
                   IMG_SavePNG(shot, path.c_str()) == 0;
    if (!written) warn("cannot write " + path + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return written;
  }

  [[nodiscard]] Size frameSize() const override { return frame_; }

 private:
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
  std::string title_;
  bool sdlReady_ = false;
  bool minimised_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  SdlMedia media_;
  MixerSink audio_;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace

std::unique_ptr<Backend> makeWindow() { return std::make_unique<WindowBackend>(); }

}  // namespace engine::platform
