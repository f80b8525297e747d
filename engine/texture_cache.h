// Pictures by name, reference counted. Nodes keep the textures they hold.
#pragma once

#include <map>
#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

// A picture: a file (`path`), one the media keeps under `name` (rendered
// text, an embedded image), or a stand-in for a missing file.
class Texture : public Ref {
 public:
  Texture(std::string name, Size size, bool placeholder, std::string path = {});
  ~Texture() override;
  [[nodiscard]] const std::string& name() const { return name_; }
  // Pixel size, which is the content size in points.
  [[nodiscard]] Size size() const { return size_; }
  [[nodiscard]] bool isPlaceholder() const { return placeholder_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  // What a stand-in shows: its file name without the extension, unless set.
  [[nodiscard]] const std::string& caption() const { return caption_; }
  // A see-through stand-in lets what is behind it show, as a figure over its scene should.
  [[nodiscard]] bool isSeeThrough() const { return seeThrough_; }
  // Before the stand-in is first drawn: the renderer makes its picture once.
  void setStandIn(std::string caption, bool seeThrough);
  // The renderer's handle, made when the texture is first drawn.
  void* handle = nullptr;
  void (*freeHandle)(void*) = nullptr;

 private:
  std::string name_;
  Size size_;
  bool placeholder_;
  std::string path_;
  std::string caption_;
  bool seeThrough_ = false;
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
