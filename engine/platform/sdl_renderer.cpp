#include "engine/platform/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/application.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/platform/sdl_media.h"
#include "engine/texture_cache.h"

namespace engine::platform {

// A texture's picture on one renderer. It outlives the renderer when the
// texture does (the texture cache is torn down last), so the renderer clears
// its pointer on the way out and the texture's freeHandle deletes it.
struct SdlRenderer::Handle {
  SDL_Texture* texture = nullptr;
  SdlRenderer* owner = nullptr;
};

namespace {

SDL_Color toSdl(Color4 c) { return {c.r, c.g, c.b, c.a}; }

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (SDL_IntersectRect(&a, &b, &out) == SDL_FALSE) return {a.x, a.y, 0, 0};
  return out;
}

// A light tint per name, so neighbouring placeholders can be told apart.
Color4 tintFor(const std::string& name) {
  const size_t hash = std::hash<std::string>{}(name);
  return {static_cast<uint8_t>(110 + hash % 120), static_cast<uint8_t>(110 + (hash >> 8) % 120),
          static_cast<uint8_t>(110 + (hash >> 16) % 120), 255};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size frame, SdlMedia& media)
    : renderer_(renderer), frame_(frame), media_(media) {}

SdlRenderer::~SdlRenderer() {
  for (Handle* handle : handles_) {
    if (handle->texture) SDL_DestroyTexture(handle->texture);
    handle->texture = nullptr;
    handle->owner = nullptr;
  }
}

void SdlRenderer::freeHandle(void* opaque) {
  auto* handle = static_cast<Handle*>(opaque);
  if (handle->owner) {
    auto& list = handle->owner->handles_;
    list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    SDL_DestroyTexture(handle->texture);
  }
  delete handle;
}

void SdlRenderer::begin(Color4 clear) {
  Size design = frame_;
  if (RenderView* view = Director::instance().renderView(); view && view->hasDesignResolution()) {
    design = view->designResolution();
  }
  scaleX_ = design.width > 0 ? frame_.width / design.width : 1;
  scaleY_ = design.height > 0 ? frame_.height / design.height : 1;
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

SDL_FPoint SdlRenderer::toPixel(Vec2 design) const {
  return {design.x * scaleX_, frame_.height - design.y * scaleY_};
}

SDL_Surface* SdlRenderer::placeholderPicture(const Texture& texture) {
  const int w = std::max(1, static_cast<int>(std::lround(texture.size().width)));
  const int h = std::max(1, static_cast<int>(std::lround(texture.size().height)));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  const Color4 tint = tintFor(texture.name());
  SDL_FillRect(surface, nullptr,
               SDL_MapRGBA(surface->format, tint.r / 2, tint.g / 2, tint.b / 2, 255));
  const int border = std::max(1, std::min(w, h) / 32);
  SDL_Rect inner{border, border, std::max(0, w - 2 * border), std::max(0, h - 2 * border)};
  SDL_FillRect(surface, &inner, SDL_MapRGBA(surface->format, tint.r, tint.g, tint.b, 255));
  const float points = std::clamp(static_cast<float>(std::min(w / 6, h / 3)), 6.0F, 28.0F);
  if (TTF_Font* font = media_.font(kFallbackFont, points)) {
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    TTF_SetFontOutline(font, 0);
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* name = TTF_RenderUTF8_Blended_Wrapped(
        font, texture.name().c_str(), SDL_Color{20, 20, 20, 255}, static_cast<Uint32>(w));
    if (name) {
      SDL_Rect at{(w - name->w) / 2, (h - name->h) / 2, name->w, name->h};
      SDL_BlitSurface(name, nullptr, surface, &at);
      SDL_FreeSurface(name);
    }
  }
  return surface;
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
  auto& mutableTexture = const_cast<Texture&>(texture);
  if (texture.handle && texture.freeHandle != &SdlRenderer::freeHandle) return nullptr;
  auto* handle = static_cast<Handle*>(texture.handle);
  if (handle && handle->owner == this) return handle->texture;
  if (handle && handle->owner) {
    auto& list = handle->owner->handles_;
    list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    SDL_DestroyTexture(handle->texture);
    handle->texture = nullptr;
  }
  if (!handle) {
    handle = new Handle;
    mutableTexture.handle = handle;
    mutableTexture.freeHandle = &SdlRenderer::freeHandle;
  }
  handle->owner = this;
  handles_.push_back(handle);

  SDL_Surface* picture = nullptr;
  bool ownPicture = false;
  if (SDL_Surface* kept = media_.image(texture.name())) {
    picture = kept;
  } else {
    if (!texture.isPlaceholder()) {
      if (auto path = Assets::instance().find(texture.name())) picture = IMG_Load(path->c_str());
    }
    if (!picture) picture = placeholderPicture(texture);
    ownPicture = true;
  }
  if (picture) {
    handle->texture = SDL_CreateTextureFromSurface(renderer_, picture);
    if (ownPicture) SDL_FreeSurface(picture);
  }
  if (handle->texture) SDL_SetTextureBlendMode(handle->texture, SDL_BLENDMODE_BLEND);
  return handle->texture;
}

void SdlRenderer::drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices) {
  if (vertices.size() < 3) return;
  if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
  SDL_Texture* sdlTexture = texture ? textureFor(*texture) : nullptr;
  std::vector<SDL_Vertex> out;
  out.reserve(vertices.size() - vertices.size() % 3);
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    for (size_t k = i; k < i + 3; ++k) {
      const Vertex& v = vertices[k];
      out.push_back({toPixel(v.position), toSdl(v.color), {v.uv.x, v.uv.y}});
    }
  }
  SDL_RenderGeometry(renderer_, sdlTexture, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

void SdlRenderer::drawQuad(const Texture* texture, const Transform& world, Size size, Color4 color,
                           bool flipX, bool flipY) {
  // uv runs down the picture, as its rows do: the quad's lower edge is v = 1.
  const float u0 = flipX ? 1.0F : 0.0F;
  const float u1 = 1.0F - u0;
  const float vBottom = flipY ? 0.0F : 1.0F;
  const float vTop = 1.0F - vBottom;
  const Vertex lowerLeft{world.apply(Vec2(0, 0)), {u0, vBottom}, color};
  const Vertex lowerRight{world.apply(Vec2(size.width, 0)), {u1, vBottom}, color};
  const Vertex upperRight{world.apply(Vec2(size.width, size.height)), {u1, vTop}, color};
  const Vertex upperLeft{world.apply(Vec2(0, size.height)), {u0, vTop}, color};
  drawTriangles(texture, {lowerLeft, lowerRight, upperRight, lowerLeft, upperRight, upperLeft});
}

void SdlRenderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    SDL_RenderSetClipRect(renderer_, &clips_.back());
  }
}

void SdlRenderer::pushClip(const Rect& world) {
  const SDL_FPoint topLeft = toPixel(Vec2(world.minX(), world.maxY()));
  const SDL_FPoint bottomRight = toPixel(Vec2(world.maxX(), world.minY()));
  const int x0 = static_cast<int>(std::floor(topLeft.x));
  const int y0 = static_cast<int>(std::floor(topLeft.y));
  SDL_Rect rect{x0, y0, std::max(0, static_cast<int>(std::ceil(bottomRight.x)) - x0),
                std::max(0, static_cast<int>(std::ceil(bottomRight.y)) - y0)};
  if (!clips_.empty()) rect = intersect(rect, clips_.back());
  clips_.push_back(rect);
  applyClip();
}

void SdlRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlRenderer::end() {
  clips_.clear();
  applyClip();
  SDL_RenderFlush(renderer_);
}

}  // namespace engine::platform
