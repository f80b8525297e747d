// engine::Renderer on an SDL_Renderer, shared by the window and the offscreen frame.
#pragma once

#include <SDL.h>

#include <vector>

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

  void begin(Color4 clear) override;
  void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices) override;
  void drawQuad(const Texture* texture, const Transform& world, Size size, Color4 color, bool flipX,
                bool flipY) override;
  void pushClip(const Rect& world) override;
  void popClip() override;
  void end() override;

  struct Handle;

 private:
  static void freeHandle(void* handle);
  [[nodiscard]] SDL_FPoint toPixel(Vec2 design) const;
  SDL_Texture* textureFor(const Texture& texture);
  SDL_Surface* placeholderPicture(const Texture& texture);
  void applyClip();

  SDL_Renderer* renderer_;
  Size frame_;
  SdlMedia& media_;
  float scaleX_ = 1;
  float scaleY_ = 1;
  std::vector<SDL_Rect> clips_;
  std::vector<Handle*> handles_;
};

}  // namespace engine::platform
