#include "engine/stand_in.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

constexpr size_t kSizesKept = 4;

// Frame pixels per box point along one edge, so the picture is copied at its
// own size; kept between an eighth and four, so neither a node shrunk to
// nothing nor one blown up far makes an empty or an outsize picture.
float pixelsPerPoint(float designX, float designY, float viewX, float viewY) {
  return std::clamp(std::hypot(designX * viewX, designY * viewY), 0.125F, 4.0F);
}

// The kept picture closest in size to `pixels`, within an eighth of it on each
// side; the end when there is none.
std::vector<Ptr<Texture>>::iterator nearest(std::vector<Ptr<Texture>>& kept, Size pixels) {
  auto best = kept.end();
  float bestOff = 0;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    const float offX = std::abs((*it)->size().width - pixels.width);
    const float offY = std::abs((*it)->size().height - pixels.height);
    if (offX > pixels.width / 8 || offY > pixels.height / 8) continue;
    if (best == kept.end() || offX + offY < bestOff) {
      best = it;
      bestOff = offX + offY;
    }
  }
  return best;
}

}  // namespace

StandInPicture::StandInPicture() = default;
StandInPicture::~StandInPicture() = default;

Texture* StandInPicture::at(const Transform& world, Size box, const std::string& name,
                            const std::string& caption, bool seeThrough) {
  if (caption != caption_) {
    caption_ = caption;
    sizes_.clear();
  }
  const RenderView* view = Director::instance().renderView();
  const float viewX = view ? view->scaleX() : 1;
  const float viewY = view ? view->scaleY() : 1;
  const Size asked(box.width * pixelsPerPoint(world.a, world.b, viewX, viewY),
                   box.height * pixelsPerPoint(world.c, world.d, viewX, viewY));
  const Size pixels(std::max(1.0F, std::round(asked.width)),
                    std::max(1.0F, std::round(asked.height)));
  // A node that pulses or turns asks a slightly different size every frame;
  // one that holds its size is worth a picture of its own.
  const bool held = asked == asked_;
  asked_ = asked;
  auto found = std::find_if(sizes_.begin(), sizes_.end(),
                            [&](const Ptr<Texture>& t) { return t->size() == pixels; });
  if (found == sizes_.end() && !held) found = nearest(sizes_, pixels);
  if (found == sizes_.end()) {
    if (sizes_.size() == kSizesKept) sizes_.erase(sizes_.begin());
    auto* picture = new Texture(name, pixels, true);
    picture->setStandIn(caption, seeThrough);
    sizes_.emplace_back(picture);
    picture->release();
  } else {
    std::rotate(found, found + 1, sizes_.end());
  }
  return sizes_.back().get();
}

}  // namespace engine
