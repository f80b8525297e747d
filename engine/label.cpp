/*
 * Measures text when it is laid out, but makes its picture only at the first draw that needs one.
 * The picture is kept in cache_ and reused until a setter changes something baked into it; then
 * dropPicture discards it and the next draw makes another. Setters that can affect the content
 * size go through layout, which drops the picture too.
 */
#include "engine/label.h"

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/platform/platform.h"
#include "engine/render.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// A system font is looked for among the assets under a few usual spellings.
std::string resolveFont(const std::string& font, bool ttf) {
  Assets& assets = Assets::instance();
  std::vector<std::string> candidates{font};
  if (!ttf) {
    // For a system font "Arial" this tries Arial, fonts/Arial, Arial.ttf and fonts/Arial.ttf in
    // that order; a TTF name is tried only as given.
    candidates = {font, "fonts/" + font, font + ".ttf", "fonts/" + font + ".ttf"};
  }
  for (const auto& name : candidates) {
    if (auto path = assets.find(name)) return *path;
  }
  if (!font.empty()) assets.warnMissing(font, "font");
  return platform::kFallbackFont;
}

// Null while there is no backend, so callers must test it before measuring or making pictures.
platform::Media* media() {
  platform::Backend* backend = platform::current();
  return backend ? &backend->media() : nullptr;
}

// The media's picture names must not collide across labels or their versions.
std::string nextPictureName() {
  // The counter is shared by all labels and never reset, so a remade picture also gets a new name:
  // label-text#1, label-text#2 and so on.
  static uint64_t counter = 0;
  return "label-text#" + std::to_string(++counter);
}

}  // namespace

Label::Label(std::string text, std::string font, float size, Size dimensions, HAlign h, VAlign v,
             bool ttf)
    : text_(std::move(text)),
      font_(std::move(font)),
      size_(size),
      dimensions_(dimensions),
      h_(h),
      v_(v),
      ttf_(ttf) {
  setAnchorPoint({0.5F, 0.5F});
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   Size dimensions, HAlign h, VAlign v) {
  return autoreleasedOrNull(new Label(text, font, size, dimensions, h, v, false));
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                            Size dimensions, HAlign h, VAlign v) {
  return autoreleasedOrNull(new Label(text, fontFile, size, dimensions, h, v, true));
}

bool Label::init() {
  // The font must be resolved before layout, which measures with fontPath_.
  fontPath_ = resolveFont(font_, ttf_);
  layout();
  return true;
}

Label::~Label() { dropPicture(); }

void Label::dropPicture() const {
  auto* picture = static_cast<Texture*>(cache_);
  if (!picture) return;
  // The image goes first because its name is read from the texture, which the release may destroy.
  // Without a backend only the texture is released.
  if (platform::Media* m = media()) m->removeImage(picture->name());
  picture->release();
  cache_ = nullptr;
}

void Label::layout() {
  dropPicture();
  Size measured;
  if (platform::Media* m = media()) {
    measured = m->textSize(fontPath_, size_, text_).value_or(Size{});
  } else {
    // Without a backend there are no metrics; a rough average glyph keeps layout sane.
    measured = Size(0.55F * size_ * static_cast<float>(text_.size()), 1.2F * size_);
  }
  // Each axis is decided on its own: a width of 200 with height 0 fixes the width and takes the
  // height from the measurement.
  setContentSize({dimensions_.width > 0 ? dimensions_.width : measured.width,
                  dimensions_.height > 0 ? dimensions_.height : measured.height});
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  layout();
}

void Label::setTextColor(Color4 color) {
  textColor_ = color;
  // The colour is part of the picture but not of the metrics, so no new layout is needed.
  dropPicture();
}

void Label::setDimensions(Size dimensions) {
  dimensions_ = dimensions;
  layout();
}

void Label::setAlignment(HAlign h, VAlign v) {
  h_ = h;
  v_ = v;
  dropPicture();
}

void Label::enableBold() {
  bold_ = true;
  layout();
}

void Label::enableOutline(Color4 color, int width) {
  outlineColor_ = color;
  outlineWidth_ = width;
  dropPicture();
}

void Label::draw(Renderer& renderer, const Transform& world) const {
  if (text_.empty()) return;
  if (!cache_) {
    platform::Media* m = media();
    if (!m) return;
    platform::TextImage image;
    image.fontPath = fontPath_;
    image.pointSize = size_;
    image.text = text_;
    image.color = textColor_;
    image.bold = bold_;
    image.outlineColor = outlineColor_;
    image.outlineWidth = outlineWidth_;
    image.wrapWidth = dimensions_.width;
    image.align = h_ == HAlign::Center  ? platform::TextAlign::Center
                  : h_ == HAlign::Right ? platform::TextAlign::Right
                                        : platform::TextAlign::Left;
    const std::string name = nextPictureName();
    auto size = m->addText(name, image);
    // cache_ stays null after a failure, so the next draw tries again.
    if (!size) return;
    cache_ = new Texture(name, *size, false);
  }
  auto* picture = static_cast<Texture*>(cache_);
  const Size box = contentSize();
  const Size shown = picture->size();
  float x = 0;
  if (h_ == HAlign::Center) x = (box.width - shown.width) / 2;
  if (h_ == HAlign::Right) x = box.width - shown.width;
  // Offsets count from the box's lower-left corner with y up, so top alignment is the default
  // here. A 60 by 20 picture in a 100 by 40 box gets x 20 when centred, and y 20 at the top, 10 in
  // the centre and 0 at the bottom.
  float y = box.height - shown.height;
  if (v_ == VAlign::Center) y = (box.height - shown.height) / 2;
  if (v_ == VAlign::Bottom) y = 0;
  const Transform at = world * Transform{1, 0, 0, 1, x, y};
  const Color3 c = color();
  // The node's own colour and opacity are applied at drawing time, apart from the text colour in
  // the picture, so changing them keeps the cache.
  renderer.drawQuad(picture, at, shown, Color4{c.r, c.g, c.b, opacity()});
}

void Label::describe(nlohmann::json& out) const { out["text"] = text_; }

}  // namespace engine
