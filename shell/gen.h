// The shared scene toolkit every scene builds with: sprites, labels, progress
// bars, skeletons, particles, the pointing hints, the step reward, entry and
// exit effects and two stored counters. One object, `Gen`, for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "engine/geometry.h"
#include "engine/scene.h"

namespace engine {
class Label;
class ProgressTimer;
class SkeletonNode;
class Sprite;
}  // namespace engine

// A point in world space, for callers that hold one (a button's world centre)
// rather than a point in the parent's space.
struct WorldPoint {
  engine::Vec2 point;
};

class GeneratorClass2 : public engine::Layer {
 public:
  // Tag of the one hint the levels show and clear.
  static constexpr int kHintTag = 101;
  static constexpr int kParAnyTag = 369;
  // Far outside the 768 x 1024 design space.
  static constexpr engine::Vec2 kParked{100000, 100000};

  GeneratorClass2() = default;
  ~GeneratorClass2() override = default;

  // --- Sprites: each adds the sprite to `parent`, then sets scale and position. ---
  engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& file,
                            engine::Vec2 pos);
  engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& file,
                            engine::Vec2 pos, int z);
  engine::Sprite* GetSprite(engine::Node* parent);
  engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& file);
  engine::Sprite* GetSprite(engine::Node* parent, const std::string& file);
  engine::Sprite* GetSprite(engine::Node* parent, float scale);
  engine::Sprite* GetSprite(engine::Node* parent, float scale, engine::Vec2 pos);
  engine::Sprite* GetSprite(engine::Node* parent, float scale, engine::Vec2 pos, int z);
  engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& file,
                            engine::Vec2 pos, int z, uint8_t opacity);

  // The node's centre in its own space.
  [[nodiscard]] engine::Vec2 GetCenter(const engine::Node* node) const;

  engine::Label* createLabelSystem(engine::Node* parent, const std::string& text,
                                   const std::string& font, engine::Vec2 pos, float size,
                                   engine::Color3 color, int z);
  engine::Label* createLabel(engine::Node* parent, const std::string& text,
                             const std::string& fontFile, engine::Vec2 pos, float size,
                             engine::Color3 color, int z);

  // Bars at 0 %: horizontal fills from the left, vertical from the bottom.
  engine::ProgressTimer* GetHorizontalProgress(engine::Node* parent, float scale,
                                               const std::string& file, engine::Vec2 pos);
  engine::ProgressTimer* GetVerticalProgress(engine::Node* parent, float scale,
                                             const std::string& file, engine::Vec2 pos);
  // The same over `fill`, with `back` centred behind it.
  engine::ProgressTimer* GetHorizontalProgress(engine::Node* parent, float scale,
                                               const std::string& back, const std::string& fill,
                                               engine::Vec2 pos);
  engine::ProgressTimer* GetVerticalProgress(engine::Node* parent, float scale,
                                             const std::string& back, const std::string& fill,
                                             engine::Vec2 pos);

  // `name`.json with `name`.atlas, `animation` looping on track 1.
  engine::SkeletonNode* GetSpineAnimation(engine::Node* parent, float scale,
                                          const std::string& name, engine::Vec2 pos,
                                          const std::string& animation);

  // A one-shot burst, tag 369; removes itself once it has finished.
  void PlayParAny(engine::Node* parent, const std::string& plist, engine::Vec2 pos, bool relative,
                  int z, float duration, int rotation);

  void HideSlot(engine::SkeletonNode* skeleton, const std::string& slot);
  void ShowSlot(engine::SkeletonNode* skeleton, const std::string& slot);

  // --- Hints: "Indication.png" and kin, at order 100, first parked. An earlier
  // hint on the same parent stays; callers clear it when they need to. ---
  void SetScaleInstruction(engine::Node* parent, engine::Vec2 pos, float delay);
  void SetMoveInstruction(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, float delay);
  void SetDoubleMoveInstruction(engine::Node* parent, engine::Vec2 a, engine::Vec2 b,
                                engine::Vec2 c, float delay);
  void SetMoveInstruction(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, int tag,
                          int ignored);
  void SetScaleInstruction(engine::Node* parent, engine::Vec2 pos, int tag, int ignored);
  void SetArrowInstruction(engine::Node* parent, engine::Vec2 pos, int tag, float delay);
  void SetRoundInstruction(engine::Node* parent, engine::Vec2 pos, int tag, int ignored);
  void SetJumpInstruction(engine::Node* parent, engine::Vec2 pos, float delay);
  void ClearInstruction(engine::Node* parent);
  void ClearInstruction(engine::Node* parent, int tag);
  void hide_indication(engine::Node* parent);
  void show_indication(engine::Node* parent);

  // --- The step reward: particles at `pos` (in the parent's space), a step
  // sound, and with `voice` a praise voice at most once per 3 s of the parent. ---
  void PlayCompPar(engine::Node* parent, engine::Vec2 pos, bool voice);
  void PlayCompPar(engine::Node* parent, WorldPoint pos, bool voice);

  // --- Other effects. ---
  void PlayNOSound();
  engine::Sprite* DefaultValue(engine::Sprite* sprite);
  engine::Sprite* ENTRY_EFFECT(engine::Sprite* sprite, float delay);
  // dir: 1 left, 2 right, 3 above, 4 below.
  void ObjEntryEffect(engine::Node* node, engine::Vec2 pos, int dir, float duration, float delay,
                      bool flag);
  void ObjExitEffect(engine::Node* node, int dir, float duration, float delay, bool flag);

  // --- Stored counters. ---
  [[nodiscard]] int getTotalCoin() const;
  void setTotalCoin(int delta);
  [[nodiscard]] int getBoosterValue(int n) const;
  void setBoosterValue(int n, int delta);

 private:
  void addStoredDelta(const std::string& key, int delta);
  engine::Sprite* makeHint(engine::Node* parent, const std::string& file, int tag,
                           engine::Vec2 anchor);

  bool effectFlag_ = false;
};

extern GeneratorClass2 Gen;
