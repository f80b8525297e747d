/*
 * Finds or makes the caption box for a placeholder at the pixel size it covers on the frame,
 * keeping a short list of sizes ordered by use.
 */
#include "engine/stand_in.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

constexpr size_t kSizesKept = 4;

// Frame pixels per box point along one edge, in eighths, so small changes of
// scale draw the same picture.
float pixelsPerPoint(float designX, float designY, float viewX, float viewY) {
  // The axis is scaled by the view before its length is taken, so a turned node counts too: 1.3
  // rounds to 10 eighths, and a box 100 points wide gets 125 pixels.
  const float length = std::hypot(designX * viewX, designY * viewY);
  return std::clamp(std::round(length * 8) / 8, 0.125F, 4.0F);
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
  const Size pixels(
      std::max(1.0F, std::round(box.width * pixelsPerPoint(world.a, world.b, viewX, viewY))),
      std::max(1.0F, std::round(box.height * pixelsPerPoint(world.c, world.d, viewX, viewY))));
  auto found = std::find_if(sizes_.begin(), sizes_.end(),
                            [&](const Ptr<Texture>& t) { return t->size() == pixels; });
  if (found == sizes_.end()) {
    // The front is the size drawn longest ago, since a hit below moves its picture to the back.
    if (sizes_.size() == kSizesKept) sizes_.erase(sizes_.begin());
    auto* picture = new Texture(name, pixels, true);
    picture->setStandIn(caption, seeThrough);
    sizes_.emplace_back(picture);
    // The list's Ptr keeps its own reference, so the one from new is given up.
    picture->release();
  } else {
    std::rotate(found, found + 1, sizes_.end());
  }
  return sizes_.back().get();
}

}  // namespace engine
