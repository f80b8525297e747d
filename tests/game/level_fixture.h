// A game run with the test level in the scene table, and the player's hand on
// the level layer: points in the layer's own space, as the level sees them.
#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/runner.h"
#include "engine/scene.h"
#include "engine/skeleton.h"
#include "tests/game/game_fixture.h"
#include "tests/game/test_level.h"

class LevelFixture : public GameTest {
 protected:
  void beforeLaunch() override {
    TestLevel::registerScene();
    // The front end's scenes where the menus are not built in; the level only
    // pushes or opens them by name.
    auto& registry = engine::Registry::instance();
    for (const char* name : {"Ad_Popup", "PopupLevelScreen", "LoadingScreen"}) {
      if (!registry.hasScene(name)) {
        registry.addScene(name, [name] { return engine::Scene::create(name); });
      }
    }
  }

  void open(const std::string& scene) { play("open " + scene); }

  // The running level's layer (tag 1000).
  static engine::Node* layer() {
    auto* scene = engine::Director::instance().runningScene();
    return scene == nullptr ? nullptr : scene->getChildByTag(1000);
  }
  static engine::Vec2 world(engine::Vec2 inLayer) { return layer()->convertToWorldSpace(inLayer); }
  // The centre of a node's box, in the layer's space (a skeleton's box is in
  // its own space).
  static engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Node* space =
        dynamic_cast<const engine::SkeletonNode*>(node) != nullptr ? node : node->parent();
    return layer()->convertToNodeSpace(space->convertToWorldSpace(node->boundingBox().center()));
  }

  void down(engine::Vec2 p) { raw("down", p); }
  void move(engine::Vec2 p) { raw("move", p); }
  void up() { play("up"); }
  void tapAt(engine::Vec2 p) {
    down(p);
    up();
  }
  void tapOn(const std::string& file, size_t k = 1) { tapAt(centreOf(nodeWithFile(file, k))); }

  static double now() { return engine::Director::instance().time(); }

  // Audio events of one op ("play", "stop", ...), for one file when given.
  static std::vector<nlohmann::json> audio(const std::string& op, const std::string& file = {}) {
    std::vector<nlohmann::json> out;
    for (const auto& e : events("audio")) {
      if (e.value("op", "") == op && (file.empty() || e.value("file", "") == file)) {
        out.push_back(e);
      }
    }
    return out;
  }
  static size_t javaCalls(const std::string& method) {
    size_t n = 0;
    for (const auto& e : events("java")) n += e.value("method", "") == method ? 1 : 0;
    return n;
  }
  static std::vector<nlohmann::json> sceneOps(const std::string& op) {
    std::vector<nlohmann::json> out;
    for (const auto& e : events("scene")) {
      if (e.value("op", "") == op) out.push_back(e);
    }
    return out;
  }
  static bool hasHint(engine::Node* parent) { return parent->getChildByTag(101) != nullptr; }

 private:
  void raw(const char* command, engine::Vec2 inLayer) {
    const engine::Vec2 w = world(inLayer);
    play(std::string(command) + " " + std::to_string(w.x) + " " + std::to_string(w.y));
  }
};
