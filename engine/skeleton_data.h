// A skeleton's setup pose, skin and animations read from its JSON file, and
// the texture atlas its region attachments are cut from.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct AtlasRegion {
  std::string page;                     // the page picture's file, relative to the atlas
  float pageWidth = 0, pageHeight = 0;  // 0 when the atlas does not say: the picture's size
  float x = 0, y = 0;                   // top-left corner on the page, in pixels
  float width = 0, height = 0;          // the picture's own size, before any turn
  bool rotated = false;                 // turned a quarter clockwise on the page
};

struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct RegionAttachment {
  std::string region;  // the atlas region's name
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  Color4f color;
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color4f color;
  std::string attachment;  // shown in the setup pose; empty for none
};

struct BoneKey {
  float time = 0;
  float x = 0, y = 0;  // a rotate timeline keeps its angle in x
  bool stepped = false;
};

struct BoneTimeline {
  enum class Kind { Rotate, Translate, Scale };
  int bone = 0;
  Kind kind = Kind::Rotate;
  std::vector<BoneKey> keys;
};

struct AttachmentKey {
  float time = 0;
  std::string name;  // empty hides the slot's attachment
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<AttachmentKey> keys;
};

struct AnimationData {
  float duration = 0;  // the last key's time over every timeline
  std::vector<BoneTimeline> bones;
  std::vector<AttachmentTimeline> attachments;
};

struct SkeletonData {
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  // Per slot: attachments by name.
  std::vector<std::map<std::string, RegionAttachment>> skin;
  std::map<std::string, AnimationData> animations;
  std::map<std::string, AtlasRegion> regions;
};

// Fills `data` from a skeleton file's JSON text; false with a reason when it is not one.
bool parseSkeletonJson(const std::string& text, SkeletonData& data, std::string& problem);
// Reads the regions of a text atlas into `data`; false with a reason when it is not one.
bool parseAtlas(const std::string& text, SkeletonData& data, std::string& problem);

}  // namespace engine
