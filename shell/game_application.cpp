#include "shell/game_application.h"

#include "engine/director.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "shell/bridges.h"
#include "shell/globals.h"
#include "shell/music.h"

namespace {

constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
// Below this the squeezed layer would be crushed by a banner height that cannot be real.
constexpr float kLowestBannerScale = 0.4F;

}  // namespace

void GameApplication::initRenderAttributes() {
  engine::RenderAttributes attributes;
  attributes.red = 8;
  attributes.green = 8;
  attributes.blue = 8;
  attributes.alpha = 8;
  attributes.depth = 24;
  attributes.stencil = 8;
  attributes.multisampling = 0;
  setRenderAttributes(attributes);
}

bool GameApplication::applicationDidFinishLaunching() {
  auto& director = engine::Director::instance();
  if (!director.renderView()) director.setRenderView(engine::RenderView::create("Brinloft"));
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60);

  // Read before the design resolution, so these hold the frame in pixels.
  WinSize = director.visibleSize();
  ResolutionSize = WinSize;
  Device_Resosultion_Height = ResolutionSize.height;
  director.renderView()->setDesignResolution(kDesignWidth, kDesignHeight,
                                             engine::FitPolicy::ExactFit);
  iPhone5 = true;

  shell::startMusicUnlessLooping();

  if (auto* first = engine::Registry::instance().makeScene("LoadingScreenStart")) {
    director.runWithScene(first);
  }
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  engine::Director::instance().stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
  engine::Director::instance().startAnimation();
}

void GameApplication::GetBannerHeight(engine::Node* layer) {
  if (!layer) return;
  const float scale = layer->scaleY();
  const double wide = scale;
  if (wide < 0.8 || wide > 0.81) return;
  layer->setAnchorPoint({0.5F, 0});
  layer->setPositionY(100);
  const int height = Vessora::getBannerHeight();
  // The height is outside input: a scale it would crush, or a screen height of
  // none, leaves the layer as the squeeze made it.
  if (height < 0 || Device_Resosultion_Height <= 0) return;
  const float lowered = scale - static_cast<float>(height) / Device_Resosultion_Height;
  if (lowered <= kLowestBannerScale) return;
  layer->setScaleY(lowered);
}
