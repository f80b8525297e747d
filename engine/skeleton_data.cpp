/*
 * Turns the text of a skeleton JSON and of its atlas into one SkeletonData. The JSON is read as
 * bones, slots, skins and then animations, because later parts name earlier ones and are stored by
 * index; an unknown bone or slot name throws, and the parser turns that into false with a reason.
 * The atlas is read line by line into the regions that attachments refer to by name. Both parsers
 * add to the object they are given and may leave it half filled on failure, so it should start
 * empty and be dropped when either returns false.
 */
#include "engine/skeleton_data.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/checks.h"

namespace engine {

namespace {

using nlohmann::json;

// A key time past an hour is no animation the game plays.
constexpr double kLatestTime = 3600;
// The largest page side a renderer takes.
constexpr double kLargestPage = 16384;

// The number under `key` (the fallback when there is none); a number out of
// the bounds makes the whole file unusable.
float number(const json& object, const char* key, float fallback,
             double lowest = -kLargestAssetNumber, double highest = kLargestAssetNumber) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  // A value of another type, such as a string or null, counts as absent; only a number out of
  // bounds throws.
  if (it == object.end() || !it->is_number()) return fallback;
  const auto value = it->get<double>();
  if (!within(value, lowest, highest))
    throw std::runtime_error(std::string(key) + " of " + it->dump() +
                             " is not a number it can use");
  return static_cast<float>(value);
}

// Zero when absent. A negative size throws, while plain numbers may have either sign.
float size(const json& object, const char* key) {
  return number(object, key, 0, 0, kLargestAssetNumber);
}

// A key without a time sits at 0, the start of the animation.
float keyTime(const json& object) { return number(object, "time", 0, 0, kLatestTime); }

Color4f hexColor(const std::string& text) {
  Color4f color;
  float* channels[] = {&color.r, &color.g, &color.b, &color.a};
  // Takes whole pairs of hex digits as red, green, blue and alpha. "ff8000" gives 1, 128/255 and
  // 0, and alpha keeps its default; an odd last digit is ignored.
  for (size_t i = 0; i < 4 && i * 2 + 2 <= text.size(); ++i) {
    // Starts at 0 because a pair that is not hex leaves the value untouched.
    unsigned value = 0;
    std::from_chars(text.data() + i * 2, text.data() + i * 2 + 2, value, 16);
    *channels[i] = static_cast<float>(value) / 255;
  }
  return color;
}

// The place of the bone or slot of a name, or -1.
template <class Named>
int indexOf(const std::vector<Named>& list, const std::string& name) {
  // With duplicate names the first one is found.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Every timeline of every kind counts towards the length, applied or not.
float lastKeyTime(const json& value) {
  float last = 0;
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      // Read through keyTime() so the time bounds apply here too. A member of this name that holds
      // no number, such as a bone called "time", adds 0.
      if (it.key() == "time") last = std::max(last, keyTime(value));
      // Goes down to any depth, so an event key at 1.5 s makes the animation 1.5 s long even when
      // its last bone key is at 1.2 s.
      last = std::max(last, lastKeyTime(*it));
    }
  } else if (value.is_array()) {
    for (const json& item : value) last = std::max(last, lastKeyTime(item));
  }
  return last;
}

void readSkin(const json& attachmentsBySlot, SkeletonData& data) {
  for (auto slot = attachmentsBySlot.begin(); slot != attachmentsBySlot.end(); ++slot) {
    const int index = indexOf(data.slots, slot.key());
    if (index < 0) throw std::runtime_error("skin names an unknown slot " + slot.key());
    for (auto entry = slot->begin(); entry != slot->end(); ++entry) {
      const json& a = *entry;
      // Other attachment types are left out, so a slot that names one finds nothing in the skin
      // and draws nothing.
      if (a.value("type", std::string("region")) != "region") continue;
      RegionAttachment region;
      // The atlas region is named by "path", else "name", else the entry's own key: an entry
      // "head" with neither uses region "head".
      region.region = a.value("path", a.value("name", entry.key()));
      region.x = number(a, "x", 0);
      region.y = number(a, "y", 0);
      region.rotation = number(a, "rotation", 0);
      region.scaleX = number(a, "scaleX", 1);
      region.scaleY = number(a, "scaleY", 1);
      region.width = size(a, "width");
      region.height = size(a, "height");
      if (a.contains("color")) region.color = hexColor(a.at("color").get<std::string>());
      // Stored under the entry's key, not the region's name, since slots and attachment keys refer
      // to it that way. The skin must already have one place per slot.
      data.skin[static_cast<size_t>(index)][entry.key()] = region;
    }
  }
}

std::vector<BoneKey> readBoneKeys(const json& keys, BoneTimeline::Kind kind) {
  std::vector<BoneKey> out;
  // A missing x or y means no change from the setup pose: 1 for scale, which pose() multiplies,
  // and 0 for the offsets it adds.
  const float rest = kind == BoneTimeline::Kind::Scale ? 1.0F : 0.0F;
  for (const json& k : keys) {
    BoneKey key;
    key.time = keyTime(k);
    if (kind == BoneTimeline::Kind::Rotate) {
      // The turn is read from "angle", or from "value" when there is no such number.
      key.x = number(k, "angle", number(k, "value", 0));
    } else {
      key.x = number(k, "x", rest);
      key.y = number(k, "y", rest);
    }
    // Only the word "stepped" changes playback; a key with any other curve is played as a straight
    // line by sample().
    key.stepped = k.contains("curve") && k.at("curve").is_string() && k.at("curve") == "stepped";
    out.push_back(key);
  }
  return out;
}

AnimationData readAnimation(const json& a, const SkeletonData& data) {
  AnimationData animation;
  animation.duration = lastKeyTime(a);
  if (auto bones = a.find("bones"); bones != a.end()) {
    for (auto bone = bones->begin(); bone != bones->end(); ++bone) {
      const int index = indexOf(data.bones, bone.key());
      if (index < 0) throw std::runtime_error("animation names an unknown bone " + bone.key());
      const std::pair<const char*, BoneTimeline::Kind> kinds[] = {
          {"rotate", BoneTimeline::Kind::Rotate},
          {"translate", BoneTimeline::Kind::Translate},
          {"scale", BoneTimeline::Kind::Scale}};
      // Timelines of other kinds are not applied, though their keys have already counted towards
      // the duration.
      for (const auto& [name, kind] : kinds) {
        if (!bone->contains(name)) continue;
        animation.bones.push_back({index, kind, readBoneKeys(bone->at(name), kind)});
      }
    }
  }
  if (auto slots = a.find("slots"); slots != a.end()) {
    for (auto slot = slots->begin(); slot != slots->end(); ++slot) {
      const int index = indexOf(data.slots, slot.key());
      if (index < 0) throw std::runtime_error("animation names an unknown slot " + slot.key());
      if (!slot->contains("attachment")) continue;
      AttachmentTimeline timeline{index, {}};
      for (const json& k : slot->at("attachment")) {
        const json& name = k.contains("name") ? k.at("name") : json();
        // A null or missing name becomes empty, which hides the slot from that key on.
        timeline.keys.push_back({keyTime(k), name.is_string() ? name.get<std::string>() : ""});
      }
      animation.attachments.push_back(std::move(timeline));
    }
  }
  return animation;
}

std::string trim(const std::string& text) {
  // Lines are split at the line feed alone, so the carriage return of a Windows line end has to be
  // stripped here.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "a, b, c" as numbers from 0 to the largest page side; false when any is not one.
bool numbers(const std::string& text, std::vector<float>& out) {
  out.clear();
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, ',')) {
    const std::string value = trim(part);
    float parsed = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The whole part must be a number: "12px" stops before its end and is refused, as is the gap
    // in "2,,4". On failure the list may hold the parts read so far.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
        !within(parsed, 0, kLargestPage))
      return false;
    out.push_back(parsed);
  }
  return !out.empty();
}

}  // namespace

bool parseSkeletonJson(const std::string& text, SkeletonData& data, std::string& problem) {
  // The key times are gathered recursively.
  if (jsonNesting(text) > kMostNesting) {
    problem = "nested deeper than " + std::to_string(kMostNesting);
    return false;
  }
  try {
    const json root = json::parse(text);
    if (!root.is_object() || !root.contains("bones")) {
      problem = "no bones";
      return false;
    }
    for (const json& b : root.at("bones")) {
      BoneData bone;
      bone.name = b.at("name").get<std::string>();
      if (b.contains("parent")) {
        // Looks only among the bones read so far, so a parent must come before its children and a
        // bone cannot be its own parent. pose() relies on this order.
        bone.parent = indexOf(data.bones, b.at("parent").get<std::string>());
        if (bone.parent < 0)
          throw std::runtime_error("bone " + bone.name + " has an unknown parent");
      }
      bone.x = number(b, "x", 0);
      bone.y = number(b, "y", 0);
      bone.rotation = number(b, "rotation", 0);
      bone.scaleX = number(b, "scaleX", 1);
      bone.scaleY = number(b, "scaleY", 1);
      bone.length = size(b, "length");
      data.bones.push_back(bone);
    }
    // Catches a "bones" list that is there but empty.
    if (data.bones.empty()) throw std::runtime_error("no bones");
    for (const json& s : root.value("slots", json::array())) {
      SlotData slot;
      slot.name = s.at("name").get<std::string>();
      slot.bone = indexOf(data.bones, s.at("bone").get<std::string>());
      if (slot.bone < 0) throw std::runtime_error("slot " + slot.name + " has an unknown bone");
      if (s.contains("color")) slot.color = hexColor(s.at("color").get<std::string>());
      // A null attachment is allowed and leaves the slot empty in the setup pose.
      if (s.contains("attachment") && s.at("attachment").is_string()) {
        slot.attachment = s.at("attachment").get<std::string>();
      }
      data.slots.push_back(slot);
    }
    // One place per slot, made before readSkin() indexes into it; slots without attachments keep
    // an empty one.
    data.skin.assign(data.slots.size(), {});
    if (auto skins = root.find("skins"); skins != root.end()) {
      // Two layouts are accepted: a list of skins with a name and attachments, or an object keyed
      // by skin name. In both only the default skin is read.
      if (skins->is_array()) {
        for (const json& skin : *skins) {
          if (skin.value("name", std::string()) == "default" && skin.contains("attachments")) {
            readSkin(skin.at("attachments"), data);
          }
        }
      } else if (skins->contains("default")) {
        readSkin(skins->at("default"), data);
      }
    }
    if (auto animations = root.find("animations"); animations != root.end()) {
      for (auto a = animations->begin(); a != animations->end(); ++a) {
        data.animations[a.key()] = readAnimation(*a, data);
      }
    }
  } catch (const std::exception& error) {
    // Errors from the JSON library, such as bad syntax, a missing required member or a wrong type,
    // end here along with the throws above.
    problem = error.what();
    return false;
  }
  return true;
}

bool parseAtlas(const std::string& text, SkeletonData& data, std::string& problem) {
  std::stringstream stream(text);
  std::string line;
  std::string page;
  float pageWidth = 0;
  float pageHeight = 0;
  // Where property lines go; null while the lines still describe the page.
  AtlasRegion* region = nullptr;
  bool expectPage = true;
  std::vector<float> values;
  int lineNumber = 0;
  while (std::getline(stream, line)) {
    ++lineNumber;
    const std::string content = trim(line);
    if (content.empty()) {
      // A blank line closes the page, so the next line without a colon names a new page, and those
      // after it name regions.
      expectPage = true;
      region = nullptr;
      continue;
    }
    const auto colon = content.find(':');
    if (colon == std::string::npos) {
      if (expectPage) {
        page = content;
        pageWidth = pageHeight = 0;
        expectPage = false;
        region = nullptr;
      } else {
        // The page and its size are copied in now, so the page's size line must come before its
        // regions. A repeated name starts afresh and replaces the earlier region.
        region = &data.regions[content];
        *region = AtlasRegion{page, pageWidth, pageHeight};
      }
      continue;
    }
    if (page.empty()) {
      problem = "line " + std::to_string(lineNumber) + " comes before any page";
      return false;
    }
    const std::string key = trim(content.substr(0, colon));
    const std::string value = trim(content.substr(colon + 1));
    // Only these keys are read as numbers; the values of other properties are not checked.
    const bool numeric = key == "size" || key == "xy" || key == "bounds";
    if (numeric && !numbers(value, values)) {
      problem = "line " + std::to_string(lineNumber) + ": \"" + value +
                "\" is not a list of pixel numbers from 0 to " +
                std::to_string(static_cast<int>(kLargestPage));
      return false;
    }
    if (!region) {
      // Before the first region "size" is the page's, after it the region's: "size: 1024, 512"
      // right under the page name sets 1024 by 512 for the regions that follow.
      if (key == "size" && values.size() >= 2) {
        pageWidth = values[0];
        pageHeight = values[1];
      }
      continue;
    }
    if (key == "rotate") {
      // Both spellings mean the quarter turn that draw() allows for in its uv.
      region->rotated = value == "true" || value == "90";
    } else if (key == "xy" && values.size() >= 2) {
      region->x = values[0];
      region->y = values[1];
    } else if (key == "size" && values.size() >= 2) {
      region->width = values[0];
      region->height = values[1];
    } else if (key == "bounds" && values.size() >= 4) {
      region->x = values[0];
      region->y = values[1];
      region->width = values[2];
      region->height = values[3];
    }
  }
  // Text without a single region line is refused, even when no line in it was bad.
  if (data.regions.empty()) {
    problem = "no regions";
    return false;
  }
  return true;
}

}  // namespace engine
