// A skeleton-animation node from a skeleton JSON file and its texture atlas.
// Parsed data is cached by file name. A missing or malformed file gives a
// placeholder: a standing-figure box in its own space (origin at the feet),
// every named animation lasting 1 s, and slots that exist by any name. The box
// is drawn see-through, captioned with the skeleton's name and its animation.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/stand_in.h"

namespace engine {

struct RegionAttachment;
struct SkeletonData;

struct Slot {
  std::string name;
  Color4f color;  // what the game sets stays until the game changes it
};

class SkeletonNode : public Node {
 public:
  static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile,
                              float skeletonScale = 1);
  bool init();
  ~SkeletonNode() override;

  void setAnimation(int track, const std::string& name, bool loop);
  // Starts when the current one ends (at the end of its loop when it loops), after `delay`.
  void addAnimation(int track, const std::string& name, bool loop, float delay = 0);
  void clearTracks();
  // Seconds; 0 when the skeleton has no such animation.
  [[nodiscard]] float animationDuration(const std::string& name) const;
  [[nodiscard]] std::string currentAnimation(int track) const;
  // Null only when a real skeleton has no such slot.
  Slot* findSlot(const std::string& name);
  [[nodiscard]] const std::vector<Slot>& slots() const;
  void setTimeScale(float scale) { timeScale_ = scale; }
  [[nodiscard]] float timeScale() const { return timeScale_; }
  // The skeleton's file name without ".json".
  [[nodiscard]] const std::string& skeletonName() const { return name_; }
  [[nodiscard]] bool isPlaceholder() const;

  // The box of the current pose in the skeleton's own space.
  [[nodiscard]] Rect boundingBox() const override;
  void update(float dt) override;
  void onEnter() override;
  void draw(Renderer& renderer, const Transform& world) const override;
  [[nodiscard]] const char* typeName() const override { return "skeleton"; }
  [[nodiscard]] std::string fileName() const override { return name_; }
  void describe(nlohmann::json& out) const override;

 protected:
  SkeletonNode(std::string jsonFile, std::string atlasFile, float scale);

 private:
  struct State;
  // Lays the bones out for the tracks' current times.
  void pose();
  [[nodiscard]] const RegionAttachment* shownAttachment(size_t slot) const;
  // The attachment's quad in the node's own space: lower-left, lower-right, upper-right,
  // upper-left.
  [[nodiscard]] std::array<Vec2, 4> corners(size_t slot, const RegionAttachment& attachment) const;
  void drawStandIn(Renderer& renderer, const Transform& world) const;
  std::string jsonFile_;
  std::string atlasFile_;
  std::string name_;
  float scale_;
  float timeScale_ = 1;
  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<State> state_;
  // A stand-in's picture, captioned with the skeleton and its current animation.
  mutable StandInPicture standIn_;
};

}  // namespace engine
