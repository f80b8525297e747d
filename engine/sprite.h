// A picture node. A missing picture is a placeholder of the asset folder's
// placeholder size (64 x 64 unless the folder's table says otherwise), drawn
// as a box carrying the file's name.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/stand_in.h"

namespace engine {

class Texture;

class Sprite : public Node {
 public:
  static Sprite* create(const std::string& file);
  // An empty sprite: no picture, content size zero.
  static Sprite* create();
  bool init();
  ~Sprite() override;

  // Shows another picture; the content size follows it.
  void setTexture(const std::string& file);
  [[nodiscard]] Texture* texture() const { return texture_.get(); }
  [[nodiscard]] const std::string& file() const { return file_; }
  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }
  [[nodiscard]] bool isFlippedX() const { return flippedX_; }
  [[nodiscard]] bool isFlippedY() const { return flippedY_; }

  void draw(Renderer& renderer, const Transform& world) const override;
  [[nodiscard]] const char* typeName() const override { return "sprite"; }
  [[nodiscard]] std::string fileName() const override { return file_; }
  void describe(nlohmann::json& out) const override;

 protected:
  explicit Sprite(std::string file);

 private:
  std::string file_;
  Ptr<Texture> texture_;
  bool flippedX_ = false;
  bool flippedY_ = false;
  mutable StandInPicture standIn_;
};

}  // namespace engine
