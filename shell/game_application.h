// The start-up object the engine launches: render attributes, the launch
// steps, background and foreground, and the banner fit of level layers.
#pragma once

#include "engine/application.h"

namespace engine {
class Node;
}

class GameApplication : public engine::Application {
 public:
  GameApplication() = default;
  ~GameApplication() override = default;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void initRenderAttributes() override;

  // Lowers a squeezed level layer by the top banner's height. Level scenes call
  // it at creation and every second.
  static void GetBannerHeight(engine::Node* layer);
};
