/*
 * Plays skeleton animations on numbered tracks and draws the result as textured quads. init
 * fetches the parsed files, shared between nodes, and sets up the slots; update and the track
 * calls change what plays, then pose works out the bone transforms and shown attachments that
 * boundingBox and draw read. A change to what a track is playing must therefore be followed by
 * pose. When the files are missing or unreadable, data_ is null: tracks and queues still run, on
 * one-second animations, and a captioned box is drawn instead.
 */
#include "engine/skeleton.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <set>

#include "engine/assets.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/skeleton_data.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

constexpr float kPlaceholderAnimationSeconds = 1;

// Parsed skeletons by the full paths of their two files; null for one that
// could not be read, so a bad file is reported once.
std::shared_ptr<const SkeletonData> loadSkeleton(const std::string& jsonFile,
                                                 const std::string& atlasFile) {
  static std::map<std::string, std::shared_ptr<const SkeletonData>> byPaths;
  Assets& assets = Assets::instance();
  auto jsonPath = assets.find(jsonFile);
  auto atlasPath = assets.find(atlasFile);
  // Missing files are not remembered, since the key needs both paths; the next node to ask looks
  // again.
  if (!jsonPath || !atlasPath) {
    assets.warnMissing(jsonPath ? atlasFile : jsonFile, "skeleton file");
    return nullptr;
  }
  const std::string key = *jsonPath + "\n" + *atlasPath;
  if (auto it = byPaths.find(key); it != byPaths.end()) return it->second;
  auto data = std::make_shared<SkeletonData>();
  std::string problem;
  auto json = readRegularFile(*jsonPath, kLargestAssetText, problem);
  auto atlas = json ? readRegularFile(*atlasPath, kLargestAssetText, problem) : std::nullopt;
  std::shared_ptr<const SkeletonData> result;
  if (!json || !parseSkeletonJson(*json, *data, problem)) {
    warn("skeleton \"" + jsonFile + "\" cannot be read (" + problem + "): using a stand-in");
  } else if (!atlas || !parseAtlas(*atlas, *data, problem)) {
    warn("atlas \"" + atlasFile + "\" cannot be read (" + problem + "): using a stand-in");
  } else {
    // Page pictures sit beside the atlas.
    const std::filesystem::path folder = std::filesystem::path(atlasFile).parent_path();
    // The page name becomes a path built from the atlas name as asked for, which draw later gives
    // to the texture cache: page "hero.png" of "anim/hero.atlas" becomes "anim/hero.png".
    for (auto& [name, region] : data->regions)
      region.page = (folder / region.page).generic_string();
    result = data;
  }
  byPaths[key] = result;
  return result;
}

// Scales first, then turns, then moves to (x, y): with 90 degrees and sx 2, the point (1, 0) lands
// at (x, y + 2).
Transform rotateScale(float x, float y, float degrees, float sx, float sy) {
  // Skeleton angles turn counter-clockwise, as in y-up space.
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

// The value of a bone timeline at `time`: held before the first key and after the last.
std::pair<float, float> sample(const std::vector<BoneKey>& keys, float time, bool angle) {
  if (keys.empty()) return {0, 0};
  if (time <= keys.front().time) return {keys.front().x, keys.front().y};
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const BoneKey& a = keys[i];
    const BoneKey& b = keys[i + 1];
    if (time >= b.time) continue;
    // A stepped key holds its value until the next key. The second test keeps the divisor below
    // above zero.
    if (a.stepped || b.time <= a.time) return {a.x, a.y};
    const float f = (time - a.time) / (b.time - a.time);
    // Turning from 350 to 10 gives -340, which rounds to -1 turn and becomes +20; halfway is then
    // 360, not 180.
    float dx = b.x - a.x;
    // Angles take the short way round.
    if (angle) dx -= 360 * std::round(dx / 360);
    return {a.x + dx * f, a.y + (b.y - a.y) * f};
  }
  return {keys.back().x, keys.back().y};
}

// An animation playing or waiting on a track. `animation` points into the skeleton data, so an
// entry must not outlive it.
struct TrackEntry {
  std::string name;
  const AnimationData* animation = nullptr;  // null on a placeholder
  bool loop = false;
  float delay = 0;
  double time = 0;  // negative while its delay runs
  // On the clock of the entry before it: when this queued one takes over.
  std::optional<double> startsAt;
};

float entryDuration(const TrackEntry& entry) {
  return entry.animation ? entry.animation->duration : kPlaceholderAnimationSeconds;
}

// Nothing, with a warning, when a real skeleton has no such animation.
std::optional<TrackEntry> makeEntry(const SkeletonData* data, const std::string& skeleton,
                                    const std::string& name, bool loop, float delay) {
  TrackEntry entry{name, nullptr, loop, delay, 0, std::nullopt};
  if (data) {
    auto it = data->animations.find(name);
    if (it == data->animations.end()) {
      warn("skeleton \"" + skeleton + "\" has no animation \"" + name + "\"");
      return std::nullopt;
    }
    entry.animation = &it->second;
  }
  return entry;
}

// A standing figure, origin at the feet.
Rect placeholderBox(float scale) { return {-100 * scale, 0, 200 * scale, 400 * scale}; }

}  // namespace

struct SkeletonNode::State {
  struct Track {
    std::optional<TrackEntry> current;
    std::deque<TrackEntry> queue;
  };
  // Ordered by number, so pose lets a higher track override a lower one on the same bone or slot.
  std::map<int, Track> tracks;
  // Deque: Slot pointers handed to the game stay valid as slots are added.
  std::deque<Slot> slots;
  mutable std::vector<Slot> slotList;
  // This list and, on a real skeleton, `slots` follow the order of the data's slots; one index
  // serves all three.
  std::vector<std::string> attachments;  // shown per slot
  std::vector<Transform> world;          // per bone, in the node's own space
};

SkeletonNode::SkeletonNode(std::string jsonFile, std::string atlasFile, float scale)
    : jsonFile_(std::move(jsonFile)),
      atlasFile_(std::move(atlasFile)),
      scale_(scale),
      state_(std::make_unique<State>()) {
  name_ = jsonFile_.ends_with(".json") ? jsonFile_.substr(0, jsonFile_.size() - 5) : jsonFile_;
}

// Defined here because deleting the unique_ptr's State needs the whole type, which is known only
// from its definition above.
SkeletonNode::~SkeletonNode() = default;

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                   float skeletonScale) {
  return autoreleasedOrNull(new SkeletonNode(jsonFile, atlasFile, skeletonScale));
}

bool SkeletonNode::init() {
  data_ = loadSkeleton(jsonFile_, atlasFile_);
  if (data_) {
    for (const SlotData& slot : data_->slots) {
      state_->slots.push_back({slot.name, slot.color});
      state_->attachments.push_back(slot.attachment);
    }
  }
  pose();
  return true;
}

bool SkeletonNode::isPlaceholder() const { return !data_; }

float SkeletonNode::animationDuration(const std::string& name) const {
  if (!data_) return kPlaceholderAnimationSeconds;
  auto it = data_->animations.find(name);
  return it == data_->animations.end() ? 0 : it->second.duration;
}

void SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  auto entry = makeEntry(data_.get(), name_, name, loop, 0);
  // An unknown name on a real skeleton leaves the track as it was, its queue included.
  if (!entry) return;
  State::Track& t = state_->tracks[track];
  t.queue.clear();
  t.current = *entry;
  pose();
}

void SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
  auto entry = makeEntry(data_.get(), name_, name, loop, delay);
  if (!entry) return;
  State::Track& t = state_->tracks[track];
  if (!t.current) {
    // Time starts below zero and counts up: a delay of 2 starts at -2. Until it reaches 0 pose
    // holds the animation's first moment, and currentAnimation already names it.
    entry->time = -static_cast<double>(delay);
    t.current = *entry;
    pose();
    return;
  }
  // Its start is worked out in update, once it is at the front of the queue, because it depends on
  // the entry playing then.
  t.queue.push_back(*entry);
}

void SkeletonNode::clearTracks() {
  state_->tracks.clear();
  pose();
}

std::string SkeletonNode::currentAnimation(int track) const {
  auto it = state_->tracks.find(track);
  if (it == state_->tracks.end() || !it->second.current) return {};
  return it->second.current->name;
}

Slot* SkeletonNode::findSlot(const std::string& name) {
  for (Slot& slot : state_->slots) {
    if (slot.name == name) return &slot;
  }
  // On a real skeleton an unknown slot gives null and none is added, which keeps slot indexes in
  // step with the data.
  if (data_) return nullptr;
  // A placeholder has every slot the game asks for.
  state_->slots.push_back({name, Color4f{}});
  return &state_->slots.back();
}

const std::vector<Slot>& SkeletonNode::slots() const {
  state_->slotList.assign(state_->slots.begin(), state_->slots.end());
  return state_->slotList;
}

void SkeletonNode::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void SkeletonNode::update(float dt) {
  const float step = dt * timeScale_;
  for (auto& [index, track] : state_->tracks) {
    if (!track.current) continue;
    TrackEntry& current = *track.current;
    const double before = current.time;
    current.time += step;
    if (track.queue.empty()) continue;
    TrackEntry& waiting = track.queue.front();
    // Worked out once and kept. If it were worked out again after a loop's end, the boundary would
    // move on by a loop each time and a delayed entry might never start.
    if (!waiting.startsAt) {
      // It gives way at its end, or at the end of the loop it is in.
      const double length = entryDuration(current);
      double boundary = length;
      // With a length of 2 and 5 seconds played, floor(5 / 2 + 1) = 3 loops, so it gives way at 6.
      // Time still below zero counts as 0, and a length of 0 must not be divided by.
      if (current.loop && length > 0)
        boundary = length * std::floor(std::max(0.0, before) / length + 1);
      waiting.startsAt = boundary + waiting.delay;
    }
    // The tolerance keeps rounding in the summed steps from costing an extra frame.
    if (current.time < *waiting.startsAt - 1e-6) continue;
    TrackEntry next = track.queue.front();
    track.queue.pop_front();
    // Carries the overshoot over: due at 6 and reached at 6.01, the next starts at 0.01, so no
    // time is lost. This must come before `track.current` is replaced, because `current` refers to
    // it.
    next.time = current.time - *next.startsAt;
    track.current = next;
  }
  pose();
}

// Rebuilds the whole pose from the setup values instead of changing the last one, so nothing stays
// behind from an animation that has gone. Timelines first change the local values, which are then
// chained into transforms. A placeholder has nothing to pose.
void SkeletonNode::pose() {
  State& s = *state_;
  if (!data_) return;
  const SkeletonData& d = *data_;
  struct Local {
    float x, y, rotation, scaleX, scaleY;
  };
  std::vector<Local> local;
  local.reserve(d.bones.size());
  for (const BoneData& b : d.bones) local.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
  for (size_t i = 0; i < d.slots.size(); ++i) s.attachments[i] = d.slots[i].attachment;

  for (const auto& [index, track] : s.tracks) {
    if (!track.current || !track.current->animation) continue;
    const TrackEntry& entry = *track.current;
    const AnimationData& animation = *entry.animation;
    auto time = static_cast<float>(std::max(0.0, entry.time));
    if (entry.loop && animation.duration > 0) {
      time = std::fmod(time, animation.duration);
    } else {
      time = std::min(time, animation.duration);
    }
    for (const BoneTimeline& timeline : animation.bones) {
      Local& bone = local[static_cast<size_t>(timeline.bone)];
      const BoneData& setup = d.bones[static_cast<size_t>(timeline.bone)];
      const bool angle = timeline.kind == BoneTimeline::Kind::Rotate;
      auto [x, y] = sample(timeline.keys, time, angle);
      switch (timeline.kind) {
        case BoneTimeline::Kind::Rotate:
          // Rotate and translate keys are added to the setup value, scale keys multiply it: setup
          // 30 and key 15 give 45. Since the sum starts from setup, a later track replaces an
          // earlier one here rather than adding to it.
          bone.rotation = setup.rotation + x;
          break;
        case BoneTimeline::Kind::Translate:
          bone.x = setup.x + x;
          bone.y = setup.y + y;
          break;
        case BoneTimeline::Kind::Scale:
          bone.scaleX = setup.scaleX * x;
          bone.scaleY = setup.scaleY * y;
          break;
      }
    }
    for (const AttachmentTimeline& timeline : animation.attachments) {
      const AttachmentKey* shown = nullptr;
      for (const AttachmentKey& key : timeline.keys) {
        // Keys must be in time order: the last one not after `time` wins. Before the first key the
        // slot keeps what the setup or an earlier track gave it.
        if (key.time <= time) shown = &key;
      }
      if (shown) s.attachments[static_cast<size_t>(timeline.slot)] = shown->name;
    }
  }

  s.world.assign(d.bones.size(), Transform{});
  const Transform root{scale_, 0, 0, scale_, 0, 0};
  for (size_t i = 0; i < d.bones.size(); ++i) {
    const Local& l = local[i];
    const int parent = d.bones[i].parent;
    // A parent must come before its children in the data, or its transform would still be the
    // default here.
    const Transform& above = parent < 0 ? root : s.world[static_cast<size_t>(parent)];
    s.world[i] = above * rotateScale(l.x, l.y, l.rotation, l.scaleX, l.scaleY);
  }
}

const RegionAttachment* SkeletonNode::shownAttachment(size_t slot) const {
  const std::string& name = state_->attachments[slot];
  if (name.empty()) return nullptr;
  const auto& bySlot = data_->skin[slot];
  auto it = bySlot.find(name);
  return it == bySlot.end() ? nullptr : &it->second;
}

// Corners in the node's own space: lower-left, lower-right, upper-right, upper-left, the order
// draw's uv follows. The picture is centred on its attachment point, hence the halves.
std::array<Vec2, 4> SkeletonNode::corners(size_t slot, const RegionAttachment& a) const {
  const Transform& bone = state_->world[static_cast<size_t>(data_->slots[slot].bone)];
  const Transform place = bone * rotateScale(a.x, a.y, a.rotation, a.scaleX, a.scaleY);
  const float w = a.width / 2;
  const float h = a.height / 2;
  return {place.apply(Vec2(-w, -h)), place.apply(Vec2(w, -h)), place.apply(Vec2(w, h)),
          place.apply(Vec2(-w, h))};
}

Rect SkeletonNode::boundingBox() const {
  if (!data_) return placeholderBox(scale_);
  std::optional<Rect> box;
  for (size_t i = 0; i < data_->slots.size(); ++i) {
    const RegionAttachment* a = shownAttachment(i);
    if (!a) continue;
    for (Vec2 p : corners(i, *a)) {
      const Rect point(p, Size{});
      box = box ? box->unionWith(point) : point;
    }
  }
  return box.value_or(Rect{});
}

void SkeletonNode::draw(Renderer& renderer, const Transform& world) const {
  if (!data_) {
    drawStandIn(renderer, world);
    return;
  }
  const float alpha = static_cast<float>(opacity()) / 255;
  const Color3 tint = color();
  // Clamps before scaling, so products above 1 do not wrap in the byte; 0.5 of 255 gives 128.
  auto byte = [](float f, uint8_t scale) {
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0F, 1.0F) * static_cast<float>(scale)));
  };
  for (size_t i = 0; i < data_->slots.size(); ++i) {
    const RegionAttachment* a = shownAttachment(i);
    if (!a) continue;
    const Color4f& slot = state_->slots[i].color;
    const Color4 c{byte(slot.r * a->color.r, tint.r), byte(slot.g * a->color.g, tint.g),
                   byte(slot.b * a->color.b, tint.b), byte(slot.a * a->color.a * alpha, 255)};
    if (c.a == 0) continue;
    // A region the atlas lacks leaves the texture null and the uv over the full square; the quad
    // still goes to the renderer.
    auto region = data_->regions.find(a->region);
    Texture* texture = nullptr;
    // uv per corner: lower-left, lower-right, upper-right, upper-left.
    std::array<Vec2, 4> uv{Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
    if (region != data_->regions.end()) {
      const AtlasRegion& r = region->second;
      texture = TextureCache::instance().get(r.page);
      const float pw = r.pageWidth > 0 ? r.pageWidth : texture->size().width;
      const float ph = r.pageHeight > 0 ? r.pageHeight : texture->size().height;
      // On the page a rotated region lies on its side: 100 by 40 takes up 40 by 100.
      const float footW = r.rotated ? r.height : r.width;
      const float footH = r.rotated ? r.width : r.height;
      const float u0 = r.x / pw;
      const float v0 = r.y / ph;
      const float u1 = (r.x + footW) / pw;
      const float v1 = (r.y + footH) / ph;
      if (r.rotated) {
        // v grows downwards from the top of the page. The region lies a quarter turn clockwise
        // there, so its lower-left corner is at the top left (u0, v0) and its upper-left at the
        // top right (u1, v0).
        uv = {Vec2(u0, v0), Vec2(u0, v1), Vec2(u1, v1), Vec2(u1, v0)};
      } else {
        uv = {Vec2(u0, v1), Vec2(u1, v1), Vec2(u1, v0), Vec2(u0, v0)};
      }
    }
    const auto p = corners(i, *a);
    std::array<Vertex, 4> v;
    for (size_t k = 0; k < 4; ++k) v[k] = {world.apply(p[k]), uv[k], c};
    renderer.drawTriangles(texture, {v[0], v[1], v[2], v[0], v[2], v[3]});
  }
}

void SkeletonNode::drawStandIn(Renderer& renderer, const Transform& world) const {
  const Rect box = placeholderBox(scale_);
  const std::string animation = currentAnimation(1);
  const std::string caption = animation.empty() ? name_ : name_ + "\n" + animation;
  const Transform atBox = world * Transform{1, 0, 0, 1, box.origin.x, box.origin.y};
  const Color3 tint = color();
  renderer.drawQuad(standIn_.at(atBox, box.size, jsonFile_, caption, true), atBox, box.size,
                    Color4{tint.r, tint.g, tint.b, opacity()});
}

void SkeletonNode::describe(nlohmann::json& out) const {
  out["file"] = name_;
  out["animation"] = currentAnimation(1);
  nlohmann::json slots = nlohmann::json::object();
  // Just the alpha of each slot. A placeholder lists the slots the game has asked for.
  for (const Slot& slot : state_->slots) slots[slot.name] = slot.color.a;
  out["slots"] = slots;
}

}  // namespace engine
