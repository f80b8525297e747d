// Pictures by name, reference counted. Nodes keep the textures they hold.
#pragma once

#include <map>
#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Texture : public Ref {
 public:
  Texture(std::string name, Size size, bool placeholder)
      : name_(std::move(name)), size_(size), placeholder_(placeholder) {}
  ~Texture() override;
  [[nodiscard]] const std::string& name() const { return name_; }
  // Pixel size, which is the content size in points.
  [[nodiscard]] Size size() const { return size_; }
  [[nodiscard]] bool isPlaceholder() const { return placeholder_; }
  // The renderer's handle, made when the texture is first drawn.
  void* handle = nullptr;
  void (*freeHandle)(void*) = nullptr;

 private:
  std::string name_;
  Size size_;
  bool placeholder_;
};

class TextureCache {
 public:
  static TextureCache& instance();
  // Never null: a missing file gives a placeholder texture.
  Texture* get(const std::string& file);
  void removeAll();

 private:
  std::map<std::string, Ptr<Texture>> textures_;
};

}  // namespace engine
