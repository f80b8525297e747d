/*
 * Small helpers the front-end scenes build on, with no state of their own: they wrap a layer in
 * its scene, route touches and keys to callbacks and make endless button motions. A touch passes
 * from the listener through `touchIn` to `hits`, which together tell a scene whether one of its
 * direct children was tapped.
 */
#include "menus/menu_kit.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "shell/bridges.h"
#include "shell/globals.h"

namespace menus {

namespace act = engine::act;

engine::Scene* sceneHolding(const std::string& className, engine::Node* layer) {
  if (layer == nullptr) return nullptr;
  engine::Scene* scene = engine::Scene::create(className);
  if (scene != nullptr) scene->addChild(layer);
  return scene;
}

void listenTouches(engine::Node* layer, std::function<bool(const engine::Touch&)> began) {
  auto* listener = engine::TouchListener::create();
  listener->onBegan = std::move(began);
  listener->swallow = true;
  engine::Director::instance().events().addTouchListener(listener, layer);
}

void listenKeys(engine::Node* layer, std::function<void(int keyCode)> released) {
  auto* listener = engine::KeyListener::create();
  listener->onReleased = std::move(released);
  engine::Director::instance().events().addKeyListener(listener, layer);
}

engine::Action* pulseForever(float to, float back) {
  return act::repeatForever(act::sequence(act::scaleTo(0.5, to), act::scaleTo(0.5, back)));
}

engine::FiniteAction* rock(float a, float b, float c, float d) {
  // A round takes 2 s, so 4294967295 rounds last some 272 years. Counting them keeps the result a
  // finite action, which can still be placed inside a sequence.
  return act::repeat(act::sequence(act::rotateTo(0.5, a), act::rotateTo(0.5, b),
                                   act::rotateTo(0.5, c), act::rotateTo(0.5, d)),
                     kForever);
}

void showIconAdOver(engine::Node* frame, engine::Vec2 framePosition, float x, float y, float width,
                    float height) {
  // The frame moves only when an ad is there to fill it, so a scene can create the frame off
  // screen and leave it there otherwise.
  if (Vessora::isIconADLoaded()) {
    frame->setPosition(framePosition);
    Vessora::showIconAd(x, y, width, height);
  } else {
    Vessora::hideIconAd();
  }
}

void pressPopupSponsor(engine::Node* sponsor) {
  playSound("tapbutton.mp3", static_cast<float>(MUSIC));
  sponsor->runAction(act::sequence(act::scaleTo(0.2, 0.9F), act::scaleTo(0.2, 1)));
  AdSponsor::showVideoSponsorAds();
}

void playSound(const char* file, float volume) {
  engine::Audio::instance().play(file, false, volume);
}

engine::Vec2 backgroundPosition() {
  const engine::Size visible = engine::Director::instance().visibleSize();
  // A visible size of 1024 by 768 gives (512, 384); a square one counts as portrait and gives
  // (384, 512).
  return visible.width > visible.height ? engine::Vec2{512, 384} : engine::Vec2{384, 512};
}

engine::Vec2 touchIn(const engine::Node* layer, const engine::Touch& touch) {
  return layer->convertToNodeSpace(touch.location);
}

bool hits(const engine::Node* node, engine::Vec2 point) {
  // The box is in the parent's space, so a point from `touchIn` fits only nodes added directly to
  // that layer.
  return node->boundingBox().containsPoint(point);
}

}  // namespace menus
