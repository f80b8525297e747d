// Level 3, the bath, in three sub-scenes chosen by `RSCENE_NO` at creation:
// the bathroom the child walks into (steps 0 to 2), the tub repair (3 to 8)
// and washing the child (9 to 19). Each sub-scene is a new `View3` that the
// one before opens through a fade; the step numbers run on across them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "levels/level_scene.h"
#include "levels/level_tools.h"

namespace engine {
class ParticleSystem;
class SkeletonNode;
class Sprite;
}  // namespace engine

class View3 : public levels::LevelScene {
 public:
  static engine::Scene* createScene();
  static View3* create();

 private:
  friend class levels::LevelScene;
  View3();

  void buildContent() override;
  void buildAfterCorners() override;
  void onAudioResumed() override;
  void AllTouchSet() override;
  void stepTouchBegan(engine::Vec2 point) override;
  void stepTouchMoved(engine::Vec2 point) override;
  void stepTouchEnded(engine::Vec2 point) override;

  // --- Sub-scene 1, the bathroom (view3.cpp). ---
  void buildBathroom();
  void armBathroom();
  void bathroomTouch(engine::Vec2 point);

  // --- Sub-scene 2, the tub repair (view3_repair.cpp). ---
  void buildRepair();
  void armRepair();
  void repairTouch(engine::Vec2 point);
  void repairMove(engine::Vec2 point);
  void repairRelease();
  void glue();
  void setGlue();
  void squeezeCream();
  void swapToHandShower();
  void towelOut();

  // --- Sub-scene 3, washing the child (view3_wash.cpp). ---
  void buildWashing();
  void armWashing();
  void washingTouch(engine::Vec2 point);
  void washingMove(engine::Vec2 point);
  void washingRelease();
  void shampoo();
  // Opens the tap; the foam of `slots` drains in 0.6 s and `then` follows.
  void rinse(std::initializer_list<const char*> slots, std::function<void()> then);
  void closeTap();
  // The tap armed with `code`; the target box only marks where its reward plays.
  void armTap(uint8_t code);
  // The tub child's slot follows the rubbing amount.
  void showAmount(const char* slot);

  // The `RSCENE_NO` this layer was built for; touches keep to its nodes even
  // once the switch has set the next number.
  int subScene_;

  engine::Sprite* tub_ = nullptr;
  engine::Sprite* showerHead_ = nullptr;
  engine::Sprite* tap_ = nullptr;
  engine::Sprite* curtain1_ = nullptr;
  engine::Sprite* curtain2_ = nullptr;
  engine::Sprite* puddle_ = nullptr;
  engine::Sprite* dirt_ = nullptr;
  engine::Sprite* crack_ = nullptr;
  engine::Sprite* glueTrace_ = nullptr;
  engine::Sprite* cream_ = nullptr;
  engine::Sprite* creamFilm_ = nullptr;
  engine::Sprite* bubbles_ = nullptr;
  engine::Sprite* tray_ = nullptr;
  std::array<engine::Sprite*, 4> tools_{};
  engine::Sprite* tubeDrop_ = nullptr;
  engine::Sprite* shampooDrop_ = nullptr;
  engine::Sprite* backdrop_ = nullptr;
  engine::Sprite* clock_ = nullptr;
  engine::Sprite* clockHand2_ = nullptr;
  std::array<engine::Sprite*, 16> showerDrops_{};
  std::array<engine::Sprite*, 30> bodyDrops_{};
  engine::SkeletonNode* standingChild_ = nullptr;
  engine::SkeletonNode* walkingChild_ = nullptr;
  engine::SkeletonNode* tubChild_ = nullptr;
  engine::ParticleSystem* showerParticles_ = nullptr;
  engine::ParticleSystem* handShowerParticles_ = nullptr;
  engine::Sprite* targetBox_ = nullptr;
  engine::Sprite* probe_ = nullptr;

  // The tub repair: glue (flag A), cream (B), soap (D), hand shower (E), and
  // the towel dragged itself (F). Washing: shampoo (A), soap (C), towel (D).
  // The finger rubs (repair C, washing B) use the rubbing state's flag.
  std::array<levels::DragTool, 4> drags_{};
  levels::DragTool towel_;
  levels::Rubbing rubbing_;
  // The tub repair's rubs: cream in, soap, rinse, the floor dried.
  levels::RubStep creamRub_;
  levels::RubStep soapRub_;
  levels::RubStep rinseRub_;
  levels::RubStep floorRub_;
  // Washing: the shampoo foam, the soap, the towel on the wet child.
  levels::RubStep foamRub_;
  levels::RubStep latherRub_;
  levels::RubStep dryRub_;
  float shampooAmount_ = 0;
  // The walk's loop, then the shower's, the glue's or the clock's.
  int loopSound_ = 0;
  int showerSound_ = 0;
};
