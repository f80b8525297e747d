/*
 * Hands out one shared Texture per file name; only the picture's size is read here, and a file
 * that is missing or gives no size becomes a placeholder.
 */
#include "engine/texture_cache.h"

#include "engine/assets.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {

std::string withoutExtension(const std::string& file) {
  const size_t dot = file.rfind('.');
  const size_t slash = file.rfind('/');
  // A dot in a folder's name or at the start of the file's own is no extension: "a.b/c" and "a/.b"
  // stay whole, while "ui/x.png" gives "ui/x".
  if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash + 2))
    return file;
  return file.substr(0, dot);
}

}  // namespace

// caption_ reads name_, not the moved-from name, and is declared after it, so name_ is already
// set.
Texture::Texture(std::string name, Size size, bool placeholder, std::string path)
    : name_(std::move(name)),
      size_(size),
      placeholder_(placeholder),
      path_(std::move(path)),
      caption_(withoutExtension(name_)) {}

void Texture::setStandIn(std::string caption, bool seeThrough) {
  caption_ = std::move(caption);
  seeThrough_ = seeThrough;
}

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
  const std::optional<std::string> path = assets.find(file);
  if (path) {
    if (platform::Backend* backend = platform::current()) size = backend->media().imageSize(*path);
  }
  if (!path) {
    assets.warnMissing(file, "picture");
  } else if (!size) {
    assets.warnUnreadable(file, "picture");
  }
  auto* texture = size ? new Texture(file, *size, false, *path)
                       : new Texture(file, assets.placeholderSize(file), true);
  // Placeholders are kept too, so a missing file is not looked up again until removeAll.
  textures_.emplace(file, texture);
  // The map's Ptr now holds the texture; a caller that keeps it past removeAll needs its own.
  texture->release();
  return texture;
}

void TextureCache::removeAll() { textures_.clear(); }

}  // namespace engine
