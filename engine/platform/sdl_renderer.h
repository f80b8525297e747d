// engine::Renderer on an SDL_Renderer, shared by the window and the offscreen frame.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/platform/frame_pixels.h"
#include "engine/render.h"

namespace engine::platform {

class SdlMedia;

class SdlRenderer final : public Renderer {
 public:
  // `frame` is the pixel size of the target the design space is stretched onto.
  SdlRenderer(SDL_Renderer* renderer, Size frame, SdlMedia& media);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void begin(Color4 clear, Size design) override;
  void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices) override;
  void drawQuad(const Texture* texture, const Transform& world, Size size, Color4 color, bool flipX,
                bool flipY) override;
  void pushClip(const Rect& world) override;
  void popClip() override;
  void end() override;

  // A draw as it goes to SDL: the frame pixels it covers (a copy's destination,
  // the bounds of triangles) and whether it blends with what is behind.
  struct Sent {
    Rect pixels;
    bool blended = false;
  };
  // Tests watch what is sent through this; null watches nothing.
  void watch(std::function<void(const Sent&)> watcher) { watcher_ = std::move(watcher); }

  struct Handle;

 private:
  static void freeHandle(void* handle);
  // The texture's picture on this renderer, made the first time it is drawn; null when
  // it cannot be made.
  Handle* handleFor(const Texture& texture);
  SDL_Surface* standInPicture(const Texture& texture);
  // Draws with the picture's colour and blending, changing them only when they differ.
  void prepare(Handle& handle, Color4 color, bool blend);
  void setDrawBlend(SDL_BlendMode blend);
  void setDrawColor(Color4 color);
  // Whether a draw covering `pixels` can change any pixel of the frame inside the clip.
  [[nodiscard]] bool reaches(const Rect& pixels) const;
  void sent(const Rect& pixels, bool blended) const;
  void applyClip();

  SDL_Renderer* renderer_;
  Size frame_;
  SdlMedia& media_;
  FramePixels pixels_;
  std::vector<PixelRect> clips_;
  std::vector<Handle*> handles_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<Vec2> corners_;
  SDL_BlendMode drawBlend_ = SDL_BLENDMODE_INVALID;
  std::function<void(const Sent&)> watcher_;
};

}  // namespace engine::platform
