/*
 * Draws the engine's quads and triangles through an SDL_Renderer. A frame runs from begin, which
 * sets up the mapping from design space to pixels, through draws and clips to end. A draw is
 * mapped to frame pixels, dropped when it cannot reach the clip, given its texture's Handle, and
 * reported to the watcher just before it goes to SDL. Handles are made on first use and are known
 * both to the texture and to the renderer's list, so either side can go first.
 */
#include "engine/platform/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/platform/caption.h"
#include "engine/platform/sdl_media.h"
#include "engine/texture_cache.h"

namespace engine::platform {

// A texture's picture on one renderer. It outlives the renderer when the
// texture does (the texture cache is torn down last), so the renderer clears
// its pointer on the way out and the texture's freeHandle deletes it.
struct SdlRenderer::Handle {
  // Null once the renderer has gone, and also when no picture could be made; with an owner set,
  // null records a failure that is not retried.
  SDL_Texture* texture = nullptr;
  SdlRenderer* owner = nullptr;
  // No pixel lets anything behind show, so full-opacity draws need no blending.
  bool opaque = false;
  int width = 0;
  int height = 0;
  // This and `blend` mirror what was last set on the SDL texture, so prepare can skip calls that
  // change nothing. The defaults must match the state handleFor leaves a new texture in.
  Color4 color{255, 255, 255, 255};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

namespace {

constexpr Color4 kWhite{255, 255, 255, 255};

SDL_Color toSdl(Color4 c) { return {c.r, c.g, c.b, c.a}; }

// A light tint per name, so neighbouring placeholders can be told apart.
Color4 tintFor(const std::string& name) {
  const size_t hash = std::hash<std::string>{}(name);
  // Each channel lands between 110 and 229, light enough for the caption's near-black letters.
  return {static_cast<uint8_t>(110 + hash % 120), static_cast<uint8_t>(110 + (hash >> 8) % 120),
          static_cast<uint8_t>(110 + (hash >> 16) % 120), 255};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size frame, SdlMedia& media)
    : renderer_(renderer), frame_(frame), media_(media) {}

SdlRenderer::~SdlRenderer() {
  for (Handle* handle : handles_) {
    // This has to run while the SDL renderer still exists: destroying that takes its textures with
    // it, and these pointers would dangle.
    if (handle->texture) SDL_DestroyTexture(handle->texture);
    handle->texture = nullptr;
    handle->owner = nullptr;
  }
}

void SdlRenderer::freeHandle(void* opaque) {
  auto* handle = static_cast<Handle*>(opaque);
  if (handle->owner) {
    auto& list = handle->owner->handles_;
    // Leaving the owner's list matters as much as freeing the texture: the renderer's destructor
    // would otherwise write into the deleted handle.
    list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    SDL_DestroyTexture(handle->texture);
  }
  delete handle;
}

void SdlRenderer::begin(Color4 clear, Size design) {
  pixels_ = FramePixels(frame_, design);
  // A frame that never reached end may have left clips behind; the new one starts without them.
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  setDrawColor(clear);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::setDrawBlend(SDL_BlendMode blend) {
  // drawBlend_ starts as SDL_BLENDMODE_INVALID, so the first call goes through. Skipping later
  // ones is right only while nothing else changes this renderer's draw blend mode.
  if (blend == drawBlend_) return;
  SDL_SetRenderDrawBlendMode(renderer_, blend);
  drawBlend_ = blend;
}

void SdlRenderer::setDrawColor(Color4 color) {
  setDrawBlend(color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
}

SDL_Surface* SdlRenderer::standInPicture(const Texture& texture) {
  const int w = std::max(1, static_cast<int>(std::lround(texture.size().width)));
  const int h = std::max(1, static_cast<int>(std::lround(texture.size().height)));
  // A see-through figure keeps its edge and its caption's plate solid. A box
  // that hides what is behind it has no alpha at all, so its caption, blended
  // onto it, leaves every pixel as opaque as before and the box is drawn
  // without blending.
  const bool seeThrough = texture.isSeeThrough();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
      0, w, h, 32, seeThrough ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
  if (!surface) return nullptr;
  const Color4 tint = tintFor(texture.name());
  // The edge has half the tint's brightness and full alpha, so the box keeps a visible outline in
  // both variants.
  const Uint32 edge = SDL_MapRGBA(surface->format, tint.r / 2, tint.g / 2, tint.b / 2, 255);
  const Uint32 solid = SDL_MapRGBA(surface->format, tint.r, tint.g, tint.b, 255);
  SDL_FillRect(surface, nullptr, edge);
  // A 32nd of the shorter side, but at least 1: a 256 by 128 box gets 4 pixels, a 20 by 20 one
  // gets 1. The inside may shrink to nothing on tiny boxes.
  const int border = std::max(1, std::min(w, h) / 32);
  SDL_Rect inner{border, border, std::max(0, w - 2 * border), std::max(0, h - 2 * border)};
  SDL_FillRect(surface, &inner,
               seeThrough ? SDL_MapRGBA(surface->format, tint.r, tint.g, tint.b, 90) : solid);

  // Without a fallback font the box is returned without its caption.
  if (!media_.font(media_.fallbackFont(), kSmallestCaption)) return surface;
  const CaptionMetrics metrics{
      [&](float points, const std::string& text) {
        int width = 0;
        TTF_SizeUTF8(media_.font(media_.fallbackFont(), points), text.c_str(), &width, nullptr);
        return static_cast<float>(width);
      },
      [&](float points) {
        return static_cast<float>(TTF_FontLineSkip(media_.font(media_.fallbackFont(), points)));
      }};
  // For a 40 by 40 box the border is 1 and the margin 2, which leaves 36 by 36 for the caption.
  const int margin = border + (std::min(w, h) < 64 ? 1 : 3);
  const Size room(static_cast<float>(w - 2 * margin), static_cast<float>(h - 2 * margin));
  const CaptionLayout layout = layoutCaption(texture.caption(), room, metrics);
  TTF_Font* font = media_.font(media_.fallbackFont(), layout.points);
  TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
  TTF_SetFontOutline(font, 0);
  const int skip = TTF_FontLineSkip(font);
  int widest = 0;
  for (const std::string& line : layout.lines) {
    widest = std::max(widest, static_cast<int>(metrics.width(layout.points, line)));
  }
  // Centres the block of lines: with a height of 100 and three lines of 12, the first starts at
  // (100 - 36) / 2 = 32.
  int y = (h - skip * static_cast<int>(layout.lines.size())) / 2;
  if (seeThrough) {
    // The plate reaches 3 pixels past the widest line on both sides and 2 above and below the
    // block.
    SDL_Rect plate{(w - widest) / 2 - 3, y - 2, widest + 6,
                   skip * static_cast<int>(layout.lines.size()) + 4};
    SDL_FillRect(surface, &plate, solid);
  }
  for (const std::string& line : layout.lines) {
    if (SDL_Surface* text =
            TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{20, 20, 20, 255})) {
      SDL_Rect at{(w - text->w) / 2, y, text->w, text->h};
      SDL_BlitSurface(text, nullptr, surface, &at);
      SDL_FreeSurface(text);
    }
    // Advances even when a line could not be rendered, so the lines after it keep their places.
    y += skip;
  }
  return surface;
}

SdlRenderer::Handle* SdlRenderer::handleFor(const Texture& texture) {
  auto& mutableTexture = const_cast<Texture&>(texture);
  // The freeHandle address tells whose handle this is. One made by another kind of renderer must
  // not be cast or replaced, so the draw goes on without a picture.
  if (texture.handle && texture.freeHandle != &SdlRenderer::freeHandle) return nullptr;
  auto* handle = static_cast<Handle*>(texture.handle);
  if (handle && handle->owner == this) return handle->texture ? handle : nullptr;
  // The texture was last drawn by another renderer, whose SDL texture cannot be used here. The
  // handle moves over and its picture is rebuilt, so two renderers taking turns with one texture
  // rebuild it at each turn.
  if (handle && handle->owner) {
    auto& list = handle->owner->handles_;
    list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    SDL_DestroyTexture(handle->texture);
  }
  if (!handle) {
    handle = new Handle;
    mutableTexture.handle = handle;
    mutableTexture.freeHandle = &SdlRenderer::freeHandle;
  }
  *handle = Handle{};
  handle->owner = this;
  handles_.push_back(handle);

  SDL_Surface* picture = nullptr;
  bool ownPicture = false;
  // A picture kept by the media under the texture's name wins over the file at its path. It still
  // belongs to the media, so only pictures made here are freed below.
  if (SDL_Surface* kept = media_.image(texture.name())) {
    picture = kept;
  } else {
    if (!texture.path().empty()) {
      picture = loadPictureFile(texture.path());
    }
    if (!picture) picture = standInPicture(texture);
    ownPicture = true;
  }
  if (picture) {
    handle->texture = SDL_CreateTextureFromSurface(renderer_, picture);
    // Opacity and size are taken from the surface, which may be freed a few lines on.
    handle->opaque = isOpaque(picture);
    handle->width = picture->w;
    handle->height = picture->h;
    if (ownPicture) SDL_FreeSurface(picture);
  }
  if (!handle->texture) return nullptr;
  // SDL chooses a new texture's blend mode from the surface. Setting it here makes it agree with
  // the handle's default, which prepare trusts.
  SDL_SetTextureBlendMode(handle->texture, SDL_BLENDMODE_BLEND);
  return handle;
}

void SdlRenderer::prepare(Handle& handle, Color4 color, bool blend) {
  if (color != handle.color) {
    SDL_SetTextureColorMod(handle.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(handle.texture, color.a);
    handle.color = color;
  }
  const SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  if (mode != handle.blend) {
    SDL_SetTextureBlendMode(handle.texture, mode);
    handle.blend = mode;
  }
}

bool SdlRenderer::reaches(const Rect& pixels) const {
  return pixels_.reaches(pixels, clips_.empty() ? nullptr : &clips_.back());
}

void SdlRenderer::sent(const Rect& pixels, bool blended) const {
  if (watcher_) watcher_({pixels, blended});
}

void SdlRenderer::drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices) {
  if (vertices.size() < 3) return;
  vertices_.clear();
  corners_.clear();
  // Triangles carry their colour, and any translucency, in their corners.
  bool translucent = false;
  // Every three vertices make one triangle, and leftovers are dropped: 7 vertices give two
  // triangles.
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    for (size_t k = i; k < i + 3; ++k) {
      const Vertex& v = vertices[k];
      const Vec2 at = pixels_.toPixel(v.position);
      corners_.push_back(at);
      vertices_.push_back({{at.x, at.y}, toSdl(v.color), {v.uv.x, v.uv.y}});
      translucent = translucent || v.color.a != 255;
    }
  }
  const Rect bounds = boundsOf(corners_.data(), corners_.size());
  // Checked before handleFor, so a texture that stays out of view is not loaded for it.
  if (!reaches(bounds)) return;
  Handle* handle = texture ? handleFor(*texture) : nullptr;
  const bool blend = translucent || (handle && !handle->opaque);
  if (handle) {
    prepare(*handle, kWhite, blend);
  } else {
    // Geometry without a texture takes its blending from the renderer's draw mode.
    setDrawBlend(blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  }
  sent(bounds, blend);
  SDL_RenderGeometry(renderer_, handle ? handle->texture : nullptr, vertices_.data(),
                     static_cast<int>(vertices_.size()), nullptr, 0);
}

void SdlRenderer::drawQuad(const Texture* texture, const Transform& world, Size size, Color4 color,
                           bool flipX, bool flipY) {
  const QuadOnFrame quad = pixels_.place(world, size, flipX, flipY);
  if (!quad.upright) {
    // A copy to an upright rectangle cannot show this quad, so it is drawn as triangles.
    drawTriangles(texture, quadTriangles(world, size, color, flipX, flipY));
    return;
  }
  // An upright quad is a copy, which the software renderer blits rather than
  // rasterising two triangles.
  Rect to = quad.to;
  if (to.size.width <= 0 || to.size.height <= 0 || !reaches(to)) return;
  Handle* handle = texture ? handleFor(*texture) : nullptr;
  // This covers quads without a texture and those whose picture could not be made; both become a
  // plain fill in `color`.
  if (!handle) {
    setDrawColor(color);
    sent(to, color.a != 255);
    const SDL_FRect fill{to.origin.x, to.origin.y, to.size.width, to.size.height};
    SDL_RenderFillRectF(renderer_, &fill);
    return;
  }
  const bool blend = !handle->opaque || color.a != 255;
  prepare(*handle, color, blend);
  // Done before `sent`, so the watcher is told the destination that SDL really gets.
  to = atPictureSize(to, handle->width, handle->height);
  sent(to, blend);
  const SDL_FRect copy{to.origin.x, to.origin.y, to.size.width, to.size.height};
  const auto flip = static_cast<SDL_RendererFlip>((quad.mirrorX ? SDL_FLIP_HORIZONTAL : 0) |
                                                  (quad.mirrorY ? SDL_FLIP_VERTICAL : 0));
  SDL_RenderCopyExF(renderer_, handle->texture, nullptr, &copy, 0, nullptr, flip);
}

void SdlRenderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    const PixelRect& clip = clips_.back();
    const SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(renderer_, &rect);
  }
}

void SdlRenderer::pushClip(const Rect& world) {
  // The clip around it goes into working out the new one, so applyClip and reaches need only look
  // at the top of the stack.
  clips_.push_back(pixels_.clip(world, clips_.empty() ? nullptr : &clips_.back()));
  applyClip();
}

void SdlRenderer::popClip() {
  // A pop too many is harmless: the stack stays empty and the whole frame is open to drawing.
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlRenderer::end() {
  clips_.clear();
  applyClip();
  // SDL may queue draws; the flush hands them on before anyone uses the target directly.
  SDL_RenderFlush(renderer_);
}

}  // namespace engine::platform
