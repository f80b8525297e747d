// The scene-graph node: placement, drawing order, actions, timers and listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
 public:
  static Node* create();
  bool init() { return true; }
  ~Node() override;

  // --- The tree. A child is retained by its parent. ---
  void addChild(Node* child);
  void addChild(Node* child, int z);
  void addChild(Node* child, int z, int tag);
  // cleanup stops the child's actions, timers and listeners (recursively).
  void removeChild(Node* child, bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  [[nodiscard]] Node* getChildByTag(int tag) const;
  [[nodiscard]] Node* getChildByName(const std::string& name) const;
  [[nodiscard]] const std::vector<Node*>& children() const { return children_; }
  [[nodiscard]] Node* parent() const { return parent_; }
  // The scene this node is in, or null.
  [[nodiscard]] Scene* scene() const;

  // --- Placement. Position is where the anchor sits in the parent, except for
  // nodes that ignore the anchor for positioning (scenes, layers): those are
  // placed by their lower-left corner and the anchor is only their pivot. ---
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }
  [[nodiscard]] Vec2 position() const { return position_; }
  [[nodiscard]] float x() const { return position_.x; }
  [[nodiscard]] float y() const { return position_.y; }
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  [[nodiscard]] Vec2 anchorPoint() const { return anchor_; }
  virtual void setContentSize(Size s) { contentSize_ = s; }
  [[nodiscard]] Size contentSize() const { return contentSize_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  [[nodiscard]] float scaleX() const { return scaleX_; }
  [[nodiscard]] float scaleY() const { return scaleY_; }
  // The uniform scale; scaleX when the two differ.
  [[nodiscard]] float scale() const { return scaleX_; }
  // Degrees; positive turns clockwise.
  void setRotation(float degrees) { rotation_ = degrees; }
  [[nodiscard]] float rotation() const { return rotation_; }
  // Horizontal squeeze drawn by the 3-D turn about the vertical axis (1 = none).
  void setTurnSqueeze(float s) { turnSqueeze_ = s; }
  [[nodiscard]] float turnSqueeze() const { return turnSqueeze_; }
  void setIgnoreAnchorForPosition(bool ignore) { ignoreAnchor_ = ignore; }
  [[nodiscard]] bool ignoresAnchorForPosition() const { return ignoreAnchor_; }

  // --- Look. Opacity and colour are this node's own; children keep theirs. ---
  virtual void setVisible(bool v) { visible_ = v; }
  [[nodiscard]] bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  [[nodiscard]] uint8_t opacity() const { return opacity_; }
  virtual void setColor(Color3 c) { color_ = c; }
  [[nodiscard]] Color3 color() const { return color_; }

  // --- Drawing order. Changing z re-stamps the arrival among siblings. ---
  void setLocalZOrder(int z);
  [[nodiscard]] int localZOrder() const { return z_; }
  void setTag(int tag) { tag_ = tag; }
  [[nodiscard]] int tag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& name() const { return name_; }
  // Children in drawing order (negative z first, then by z, then arrival).
  [[nodiscard]] std::vector<Node*> sortedChildren() const;
  // Order in which this node was created, counted from 1 over the whole run.
  [[nodiscard]] uint64_t serial() const { return serial_; }

  // --- Geometry. ---
  [[nodiscard]] Transform nodeToParentTransform() const;
  [[nodiscard]] Transform nodeToWorldTransform() const;
  [[nodiscard]] Transform worldToNodeTransform() const;
  [[nodiscard]] Vec2 convertToNodeSpace(Vec2 world) const;
  [[nodiscard]] Vec2 convertToWorldSpace(Vec2 local) const;
  // The content rectangle through nodeToParentTransform, in the parent's space.
  // Skeletons answer the box of their pose in their own space instead.
  [[nodiscard]] virtual Rect boundingBox() const;

  // --- Actions. ---
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActions();
  [[nodiscard]] Action* getActionByTag(int tag) const;
  [[nodiscard]] int numberOfRunningActions() const;

  // --- Timers, keyed by (this node, key). Scheduling a pending key again re-times it. ---
  using TimerFn = std::function<void(float dt)>;
  void schedule(TimerFn fn, double interval, const std::string& key);
  void scheduleOnce(TimerFn fn, double delay, const std::string& key);
  void unschedule(const std::string& key);
  [[nodiscard]] bool isScheduled(const std::string& key) const;
  void unscheduleAll();
  // Per-frame update() while the node runs.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);

  // --- Life cycle. ---
  [[nodiscard]] bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onExit();
  // Ends actions, timers and listeners of this node and its subtree.
  virtual void cleanup();
  // Freezes or thaws actions, timers, updates and listeners of this node only.
  virtual void pause();
  virtual void resume();
  [[nodiscard]] bool isPaused() const { return paused_; }

  // --- Drawing and inspection. ---
  // Draws this node's own content.
  virtual void draw(Renderer& renderer, const Transform& world) const;
  // Draws the subtree in drawing order: negative-z children, draw(), the rest.
  // Invisible nodes draw nothing. Clipping nodes wrap it in a clip.
  virtual void visit(Renderer& renderer, const Transform& parentWorld) const;
  // "node", "sprite", "label", ...: the dump's `type`.
  [[nodiscard]] virtual const char* typeName() const { return "node"; }
  // The asset this node shows, for the script's *-on commands; empty for none.
  [[nodiscard]] virtual std::string fileName() const { return {}; }
  // Adds the type's own fields to a dump entry.
  virtual void describe(nlohmann::json& out) const;

 protected:
  Node();

 private:
  friend class Director;

  // Tells the action list and the scheduler when this node stops or starts
  // taking time: it runs only while entered and not paused.
  void refreshFrozen();

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, turnSqueeze_ = 1;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3 color_ = colors::white;
  int z_ = 0;
  uint64_t arrival_ = 0;
  int tag_ = -1;
  std::string name_;
  uint64_t serial_ = 0;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  bool running_ = false;
  bool paused_ = false;
  bool updates_ = false;
  bool frozen_ = true;
};

}  // namespace engine
