/*
 * Draws one picture as a node: setTexture takes it from the shared cache and sizes the node by it,
 * and draw hands it to the renderer, or for a placeholder a caption box fitted to the scale on the
 * frame.
 */
#include "engine/sprite.h"

#include <nlohmann/json.hpp>

#include "engine/render.h"
#include "engine/texture_cache.h"

namespace engine {

Sprite::Sprite(std::string file) : file_(std::move(file)) { setAnchorPoint({0.5F, 0.5F}); }

Sprite::~Sprite() = default;

Sprite* Sprite::create(const std::string& file) { return autoreleasedOrNull(new Sprite(file)); }

Sprite* Sprite::create() { return create(std::string()); }

bool Sprite::init() {
  if (!file_.empty()) setTexture(file_);
  return true;
}

void Sprite::setTexture(const std::string& file) {
  file_ = file;
  // With an empty name the texture is null, so the size below becomes zero and draw returns early.
  texture_ = file.empty() ? nullptr : TextureCache::instance().get(file);
  setContentSize(texture_ ? texture_->size() : Size{});
}

void Sprite::draw(Renderer& renderer, const Transform& world) const {
  if (!texture_) return;
  const Texture* shown = texture_.get();
  if (texture_->isPlaceholder()) {
    shown = standIn_.at(world, contentSize(), texture_->name(), texture_->caption(), false);
  }
  const Color3 c = color();
  renderer.drawQuad(shown, world, contentSize(), Color4{c.r, c.g, c.b, opacity()}, flippedX_,
                    flippedY_);
}

void Sprite::describe(nlohmann::json& out) const { out["file"] = file_; }

}  // namespace engine
