// A plain container widget of a size.
#pragma once

#include "engine/ui/widget.h"

namespace engine::ui {

class Layout : public Widget {
 public:
  static Layout* create();
  bool init() override;
  // Clips children (and their touches) to the layout's box.
  void setClippingEnabled(bool on) { clipping_ = on; }
  [[nodiscard]] bool isClippingEnabled() const { return clipping_; }
  void setBackgroundColor(Color3 color, uint8_t opacity = 255);
  [[nodiscard]] const char* typeName() const override { return "layout"; }
  void draw(Renderer& renderer, const Transform& world) const override;
  void visit(Renderer& renderer, const Transform& parentWorld) const override;

 protected:
  Layout();
  // A solid rectangle given in the space `world` maps from.
  static void fillRect(Renderer& renderer, const Transform& world, const Rect& rect, Color4 color);

 private:
  bool clipping_ = false;
  bool hasBackground_ = false;
  Color3 background_;
  uint8_t backgroundOpacity_ = 255;
};

}  // namespace engine::ui
