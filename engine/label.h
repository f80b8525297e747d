// Text in a system font by name or from a TrueType file. Its content size comes
// from the font's metrics (DejaVu Sans stands in for a missing font); with box
// dimensions set, the box is the content size and the text is aligned in it.
#pragma once

#include <string>

#include "engine/node.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Label : public Node {
 public:
  static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                     Size dimensions = {}, HAlign h = HAlign::Left,
                                     VAlign v = VAlign::Top);
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                              Size dimensions = {}, HAlign h = HAlign::Left,
                              VAlign v = VAlign::Top);
  bool init();
  ~Label() override;

  void setString(const std::string& text);
  [[nodiscard]] const std::string& string() const { return text_; }
  void setTextColor(Color4 color);
  [[nodiscard]] Color4 textColor() const { return textColor_; }
  void setDimensions(Size dimensions);
  void setAlignment(HAlign h, VAlign v);
  void enableBold();
  void enableOutline(Color4 color, int width);
  [[nodiscard]] bool isBold() const { return bold_; }
  [[nodiscard]] int outlineWidth() const { return outlineWidth_; }
  [[nodiscard]] const std::string& font() const { return font_; }
  [[nodiscard]] float fontSize() const { return size_; }

  void draw(Renderer& renderer, const Transform& world) const override;
  [[nodiscard]] const char* typeName() const override { return "label"; }
  [[nodiscard]] std::string fileName() const override { return font_; }
  void describe(nlohmann::json& out) const override;

 protected:
  Label(std::string text, std::string font, float size, Size dimensions, HAlign h, VAlign v,
        bool ttf);

 private:
  void layout();
  void dropPicture() const;
  std::string text_;
  std::string font_;
  std::string fontPath_;  // the file the font resolved to, or the fallback
  float size_;
  Size dimensions_;
  HAlign h_;
  VAlign v_;
  bool ttf_;
  Color4 textColor_{255, 255, 255, 255};
  bool bold_ = false;
  Color4 outlineColor_{0, 0, 0, 0};
  int outlineWidth_ = 0;
  mutable void* cache_ = nullptr;  // the renderer's text picture
};

}  // namespace engine
