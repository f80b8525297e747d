/*
 * Shows one of up to three pictures, chosen from the enabled and highlighted flags, and enlarges
 * itself while highlighted. The constructor only stores the file names; init loads the sprites
 * through loadTextures. Widget's touch handling changes the highlight and calls
 * onPressStateChanged for the zoom, while draw picks the picture afresh each time.
 */
#include "engine/ui/button.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/sprite.h"

namespace engine::ui {

namespace {

Ptr<Sprite> pictureOrNone(const std::string& file) {
  if (file.empty()) return {};
  return Sprite::create(file);
}

}  // namespace

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
  return autoreleasedOrNull(new Button(normal, pressed, disabled));
}

Button::Button(std::string normal, std::string pressed, std::string disabled)
    : normal_(std::move(normal)), pressed_(std::move(pressed)), disabled_(std::move(disabled)) {}

bool Button::init() {
  if (!Widget::init()) return false;
  touchEnabled_ = true;
  loadTextures(normal_, pressed_, disabled_);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
  // init passes these very members as arguments, so the assignments must tolerate self-assignment,
  // which std::string does.
  normal_ = normal;
  pressed_ = pressed;
  disabled_ = disabled;
  normalSprite_ = pictureOrNone(normal);
  pressedSprite_ = pictureOrNone(pressed);
  disabledSprite_ = pictureOrNone(disabled);
  setContentSize(normalSprite_ ? normalSprite_->contentSize() : Size());
}

void Button::onPressStateChanged() {
  // zoomed_ makes sure the base scale is taken once per press: 2 becomes 2.2 with a zoom of 0.1
  // and returns to 2. The way back ignores pressedAction_ and zoom_, so switching the zoom off
  // during a press still restores the scale.
  if (highlighted_ && pressedAction_ && zoom_ != 0 && !zoomed_) {
    baseScaleX_ = scaleX();
    baseScaleY_ = scaleY();
    setScale(baseScaleX_ * (1 + zoom_), baseScaleY_ * (1 + zoom_));
    zoomed_ = true;
  } else if (!highlighted_ && zoomed_) {
    setScale(baseScaleX_, baseScaleY_);
    zoomed_ = false;
  }
}

void Button::describe(nlohmann::json& out) const {
  Widget::describe(out);
  out["file"] = normal_;
}

void Button::draw(Renderer& renderer, const Transform& world) const {
  Sprite* shown = normalSprite_.get();
  if (!enabled_ && disabledSprite_) {
    shown = disabledSprite_.get();
  } else if (highlighted_ && pressedSprite_) {
    shown = pressedSprite_.get();
  }
  if (shown == nullptr) return;
  // The pictures are the button's own look, so they take its opacity and colour.
  shown->setOpacity(opacity());
  shown->setColor(color());
  const Size size = contentSize();
  const Size picture = shown->contentSize();
  // Centres a picture whose size differs from the box: 80 wide in a box of 100 is shifted by 10,
  // and a larger one overhangs equally on both sides.
  const Transform centred{
      1, 0, 0, 1, (size.width - picture.width) / 2, (size.height - picture.height) / 2};
  shown->draw(renderer, world * centred);
}

}  // namespace engine::ui
