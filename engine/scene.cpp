#include "engine/scene.h"

#include "engine/director.h"

namespace engine {
namespace {

// Scenes and layers fill the visible size and turn and scale about its centre.
void makeFullScreen(Node& node) {
  node.setIgnoreAnchorForPosition(true);
  node.setAnchorPoint({0.5F, 0.5F});
  node.setContentSize(Director::instance().visibleSize());
}

}  // namespace

Scene::Scene(std::string className) : className_(std::move(className)) { makeFullScreen(*this); }

Scene* Scene::create(const std::string& className) {
  return autoreleasedOrNull(new Scene(className));
}

bool Scene::init() { return true; }

Layer::Layer() { makeFullScreen(*this); }

Layer* Layer::create() { return autoreleasedOrNull(new Layer()); }

bool Layer::init() { return true; }

}  // namespace engine
