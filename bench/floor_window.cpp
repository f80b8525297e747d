/*
 * Turns a recorded frame into SDL textures, rectangles and one shared vertex list, then replays
 * them. The costly work happens once, in show: it makes one picture per texture and settles each
 * draw's kind, blending, flip and clip. After that, frame walks the prepared steps and changes
 * only the remembered tint and blend modes. A renderer must exist before show, and show must come
 * before frame, which uses the prepared data without checking for it.
 */
#include "bench/floor_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/platform/sdl_media.h"
#include "engine/texture_cache.h"

namespace bench {

using engine::Color4;

namespace {

constexpr Color4 kWhite{255, 255, 255, 255};
// The inside of a see-through stand-in, as the game's renderer paints it.
constexpr Uint8 kSeeThroughAlpha = 90;

// The picture the game's renderer makes for a texture, in the same order:
// one the media keeps by name, the texture's file, else a stand-in of the
// texture's size. A stand-in is a solid edge round an inside that is solid
// or, where it is see-through, translucent; its caption changes next to
// nothing of what a copy costs and is left out. Null only when SDL cannot
// make a surface.
// A picture with an alpha channel is kept as ARGB8888, one without as RGB888,
// as a bare program would upload them.
Uint32 formatFor(const SDL_Surface* picture) {
  return picture->format->Amask == 0 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
}

// The caller frees the result, whichever branch made it. The media's surface stays the media's and
// is only converted into a new one; the file's surface is freed here after its conversion.
SDL_Surface* pictureFor(const engine::Texture& texture, engine::platform::SdlMedia* media) {
  SDL_Surface* found = media ? media->image(texture.name()) : nullptr;
  if (found) return SDL_ConvertSurfaceFormat(found, formatFor(found), 0);
  if (!texture.path().empty()) {
    SDL_Surface* file = engine::platform::loadPictureFile(texture.path());
    if (file) {
      SDL_Surface* picture = SDL_ConvertSurfaceFormat(file, formatFor(file), 0);
      SDL_FreeSurface(file);
      return picture;
    }
  }
  // A side that rounds to 0, such as 0.4, is raised to 1 so that the surface has pixels.
  const int w = std::max(1, static_cast<int>(std::lround(texture.size().width)));
  const int h = std::max(1, static_cast<int>(std::lround(texture.size().height)));
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(
      0, w, h, 32, texture.isSeeThrough() ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
  if (!picture) return nullptr;
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 90, 90, 90, 255));
  // The edge is a 32nd of the shorter side, at least 1: 256 x 64 gives 2 and an inside of 252 x
  // 60. For 1 x 1 the inside would be -1 wide, so it is held at 0 and the edge colour fills the
  // picture.
  const int border = std::max(1, std::min(w, h) / 32);
  const SDL_Rect inside{border, border, std::max(0, w - 2 * border), std::max(0, h - 2 * border)};
  const Uint8 alpha = texture.isSeeThrough() ? kSeeThroughAlpha : 255;
  // SDL_FillRect overwrites pixels without blending, so the inside takes this alpha instead of
  // mixing with the solid fill below it.
  SDL_FillRect(picture, &inside, SDL_MapRGBA(picture->format, 180, 180, 180, alpha));
  return picture;
}

SDL_BlendMode blendIf(bool blend) { return blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; }

}  // namespace

struct FloorWindow::Shown {
  struct Picture {
    SDL_Texture* texture = nullptr;
    bool opaque = true;
    int width = 0;
    int height = 0;
    // The tint and blend mode last given to the texture. The tint method skips SDL calls when
    // these match, so they must change only together with the texture's real state.
    Color4 color = kWhite;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  };
  struct Step {
    Draw::Kind kind = Draw::Kind::Copy;
    // Into pictures, or -1 for solid colour.
    int picture = -1;
    SDL_FRect to{};
    Color4 color;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    bool blend = false;
    // Triangles: a run of `vertices`.
    size_t first = 0;
    int count = 0;
    int clip = -1;
  };

  Color4 clear;
  std::vector<Picture> pictures;
  std::vector<SDL_Rect> clips;
  std::vector<Step> steps;
  std::vector<SDL_Vertex> vertices;
  // Matches neither mode blendIf returns, so the first setDrawColor always sends a blend mode.
  SDL_BlendMode drawBlend = SDL_BLENDMODE_INVALID;

  // The textures belong to this struct, and the renderer that made them must still exist when it
  // goes.
  ~Shown() {
    for (const Picture& picture : pictures) SDL_DestroyTexture(picture.texture);
  }

  void setDrawColor(SDL_Renderer* renderer, Color4 color, bool blend) {
    if (blendIf(blend) != drawBlend) {
      drawBlend = blendIf(blend);
      SDL_SetRenderDrawBlendMode(renderer, drawBlend);
    }
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  }

  static void tint(Picture& picture, Color4 color, bool blend) {
    if (color != picture.color) {
      SDL_SetTextureColorMod(picture.texture, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(picture.texture, color.a);
      picture.color = color;
    }
    if (blendIf(blend) != picture.blend) {
      picture.blend = blendIf(blend);
      SDL_SetTextureBlendMode(picture.texture, picture.blend);
    }
  }
};

FloorWindow::FloorWindow(engine::Size size) {
  window_ = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(size.width), static_cast<int>(size.height),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // With vsync off, presenting does not wait for the display, so pacing is left to whoever calls
  // frame.
  if (renderer_) SDL_RenderSetVSync(renderer_, 0);
}

FloorWindow::~FloorWindow() {
  // The textures must go first: destroying the renderer frees them too, and shown_, which as a
  // member outlives this body, would then destroy them a second time.
  shown_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

std::string FloorWindow::driver() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
  return info.name;
}

void FloorWindow::show(const FrameRecord& record, engine::platform::Media& media) {
  // Null when the media is of another kind; pictureFor then starts from the texture's file.
  auto* kept = dynamic_cast<engine::platform::SdlMedia*>(&media);
  shown_ = std::make_unique<Shown>();
  Shown& shown = *shown_;
  shown.clear = record.clear();
  for (const PixelClip& clip : record.clips())
    shown.clips.push_back({clip.x, clip.y, clip.w, clip.h});
  std::map<const engine::Texture*, int> made;
  for (const Draw& draw : record.draws()) {
    Shown::Step step;
    step.kind = draw.kind;
    step.clip = draw.clip;
    if (draw.texture) {
      // The index is taken before the push below, so it is the slot the new picture lands in:
      // draws using A, B, A get 0, 1, 0. A picture that fails still takes its slot with a null
      // texture, so later draws do not try it again.
      auto [at, fresh] = made.try_emplace(draw.texture, static_cast<int>(shown.pictures.size()));
      if (fresh) {
        Shown::Picture picture;
        if (SDL_Surface* surface = pictureFor(*draw.texture, kept)) {
          picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
          picture.opaque = engine::platform::isOpaque(surface);
          picture.width = surface->w;
          picture.height = surface->h;
          SDL_FreeSurface(surface);
        }
        if (picture.texture) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        shown.pictures.push_back(picture);
      }
      if (shown.pictures[static_cast<size_t>(at->second)].texture) step.picture = at->second;
    }
    // Solid colour counts as opaque, so only the draw's own alpha can make it blend.
    const bool opaque =
        step.picture < 0 || shown.pictures[static_cast<size_t>(step.picture)].opaque;
    if (draw.kind == Draw::Kind::Triangles) {
      // An index, not a pointer, because the vector may move as it grows. Lists of 6 and 3
      // vertices start at 0 and 6.
      step.first = shown.vertices.size();
      step.count = static_cast<int>(draw.vertices.size());
      bool translucent = false;
      for (const engine::Vertex& v : draw.vertices) {
        shown.vertices.push_back({{v.position.x, v.position.y},
                                  {v.color.r, v.color.g, v.color.b, v.color.a},
                                  {v.uv.x, v.uv.y}});
        translucent = translucent || v.color.a != 255;
      }
      step.blend = translucent || !opaque;
    } else {
      // A picture that cannot be made is a solid rectangle, as the game draws it.
      if (step.picture < 0) step.kind = Draw::Kind::Fill;
      // A copy is made at the picture's own size where the game makes it so.
      const engine::Rect to =
          step.picture < 0 ? draw.to
                           : engine::platform::atPictureSize(
                                 draw.to, shown.pictures[static_cast<size_t>(step.picture)].width,
                                 shown.pictures[static_cast<size_t>(step.picture)].height);
      step.to = {to.minX(), to.minY(), to.size.width, to.size.height};
      step.color = draw.color;
      step.flip = static_cast<SDL_RendererFlip>((draw.mirrorX ? SDL_FLIP_HORIZONTAL : 0) |
                                                (draw.mirrorY ? SDL_FLIP_VERTICAL : 0));
      step.blend = draw.color.a != 255 || !opaque;
    }
    shown.steps.push_back(step);
  }
  SDL_ShowWindow(window_);
}

void FloorWindow::frame() {
  Shown& shown = *shown_;
  // The previous frame's last clip is still set on the renderer. Clearing it makes the renderer
  // agree with the -1 below; otherwise leading steps without a clip would be cut by the old one.
  SDL_RenderSetClipRect(renderer_, nullptr);
  shown.setDrawColor(renderer_, shown.clear, shown.clear.a != 255);
  SDL_RenderClear(renderer_);
  int clip = -1;
  for (const Shown::Step& step : shown.steps) {
    if (step.clip != clip) {
      clip = step.clip;
      SDL_RenderSetClipRect(renderer_,
                            clip < 0 ? nullptr : &shown.clips[static_cast<size_t>(clip)]);
    }
    Shown::Picture* picture =
        step.picture < 0 ? nullptr : &shown.pictures[static_cast<size_t>(step.picture)];
    switch (step.kind) {
      case Draw::Kind::Copy:
        // The picture cannot be null here: show turns each copy without one into a Fill.
        Shown::tint(*picture, step.color, step.blend);
        if (step.flip == SDL_FLIP_NONE) {
          SDL_RenderCopyF(renderer_, picture->texture, nullptr, &step.to);
        } else {
          SDL_RenderCopyExF(renderer_, picture->texture, nullptr, &step.to, 0, nullptr, step.flip);
        }
        break;
      case Draw::Kind::Fill:
        shown.setDrawColor(renderer_, step.color, step.blend);
        SDL_RenderFillRectF(renderer_, &step.to);
        break;
      case Draw::Kind::Triangles:
        if (picture) {
          Shown::tint(*picture, kWhite, step.blend);
        } else {
          // Without a texture, SDL_RenderGeometry blends by the renderer's draw mode, so that is
          // what must be set; the colours come from the vertices.
          shown.setDrawColor(renderer_, kWhite, step.blend);
        }
        SDL_RenderGeometry(renderer_, picture ? picture->texture : nullptr,
                           &shown.vertices[step.first], step.count, nullptr, 0);
        break;
    }
  }
  SDL_RenderPresent(renderer_);
}

void FloorWindow::hide() {
  SDL_HideWindow(window_);
  shown_.reset();
}

}  // namespace bench
