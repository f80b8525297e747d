// The picture a stand-in node draws in place of a missing file: a box carrying
// a caption, made at the size the box shows on the frame, so the caption stays
// sharp and readable however the node and its parents scale it. The last few
// sizes are kept, so a node that pulses or bounces does not have its picture
// made again frame after frame.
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
  std::vector<Ptr<Texture>> sizes_;  // the most recently drawn last
};

}  // namespace engine
