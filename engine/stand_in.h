// The picture a stand-in node draws in place of a missing file: a box carrying
// a caption, made at the pixel size the box covers on the frame, so the caption
// stays sharp and readable however the node and its parents scale it, and the
// picture is copied as it is, not scaled. The last few sizes are kept; while
// the size changes from frame to frame, as a node pulses or bounces, the kept
// picture nearest to it is drawn, so none is made frame after frame.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Texture;

class StandInPicture {
 public:
  StandInPicture();
  ~StandInPicture();
  StandInPicture(const StandInPicture&) = delete;
  StandInPicture& operator=(const StandInPicture&) = delete;

  // The picture for a box of `box` points drawn through `world`; `name` picks
  // its tint. A see-through one lets what is behind it show.
  Texture* at(const Transform& world, Size box, const std::string& name, const std::string& caption,
              bool seeThrough);

 private:
  std::string caption_;
  Size asked_;                       // the box in frame pixels at the last draw
  std::vector<Ptr<Texture>> sizes_;  // the most recently drawn last
};

}  // namespace engine
