// A button of three pictures (normal, pressed, disabled; empty names allowed)
// that zooms while pressed.
#pragma once

#include <string>

#include "engine/ref.h"
#include "engine/ui/widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Button : public Widget {
 public:
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "");
  bool init() override;
  // Missing pressed or disabled pictures show the normal one; the content size
  // follows the normal picture.
  void loadTextures(const std::string& normal, const std::string& pressed = "",
                    const std::string& disabled = "");
  // Extra scale while pressed (0.1 grows it by a tenth); 0 for none.
  void setZoomScale(float zoom) { zoom_ = zoom; }
  [[nodiscard]] float zoomScale() const { return zoom_; }
  void setPressedActionEnabled(bool on) { pressedAction_ = on; }
  [[nodiscard]] const std::string& normalFile() const { return normal_; }

  void draw(Renderer& renderer, const Transform& world) const override;
  [[nodiscard]] const char* typeName() const override { return "button"; }
  [[nodiscard]] std::string fileName() const override { return normal_; }
  // The normal picture as `file`, as a sprite's, so a dump shows which picture each button shows.
  void describe(nlohmann::json& out) const override;

 protected:
  Button(std::string normal, std::string pressed, std::string disabled);
  void onPressStateChanged() override;

 private:
  std::string normal_, pressed_, disabled_;
  Ptr<Sprite> normalSprite_, pressedSprite_, disabledSprite_;
  float zoom_ = 0.1F;
  bool pressedAction_ = true;
  // The scale to return to when the press ends.
  float baseScaleX_ = 1, baseScaleY_ = 1;
  bool zoomed_ = false;
};

}  // namespace engine::ui
