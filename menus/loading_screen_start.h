// The first scene after start-up: a progress bar counts to 100, slowly until an
// interstitial has loaded, then makes the app-open call and opens the title.
#pragma once

#include "engine/scene.h"

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

class LoadingScreenStart : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static LoadingScreenStart* create();
  bool init() override;

  // One step of the count.
  void progress_done();
  // Polls the interstitial; once one has loaded the count runs fast.
  void AdLoad();

 private:
  LoadingScreenStart() = default;
  void stopCounting();

  engine::Sprite* barBack_ = nullptr;
  engine::ProgressTimer* bar_ = nullptr;
  engine::Label* number_ = nullptr;
  int count_ = 0;
};
