#include "engine/texture_cache.h"

#include "engine/assets.h"
#include "engine/platform/platform.h"

namespace engine {

Texture::~Texture() {
  if (handle && freeHandle) freeHandle(handle);
}

TextureCache& TextureCache::instance() {
  // Never destroyed: a texture's renderer handle must not be freed after the
  // renderer itself has gone at exit.
  static auto* cache = new TextureCache();
  return *cache;
}

Texture* TextureCache::get(const std::string& file) {
  auto found = textures_.find(file);
  if (found != textures_.end()) return found->second.get();

  Assets& assets = Assets::instance();
  std::optional<Size> size;
  if (auto path = assets.find(file)) {
    if (platform::Backend* backend = platform::current()) size = backend->media().imageSize(*path);
  }
  if (!size) assets.warnMissing(file, "picture");
  auto* texture = new Texture(file, size.value_or(assets.placeholderSize(file)), !size);
  textures_.emplace(file, texture);
  texture->release();
  return texture;
}

void TextureCache::removeAll() { textures_.clear(); }

}  // namespace engine
