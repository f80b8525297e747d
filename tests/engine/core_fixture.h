// What the engine-core tests share: a running scene on a clean director, and
// the headless frame of exactly 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/trace.h"

namespace engine::testing {

inline constexpr double kFrame = 1.0 / 60;

// A scene that reports when it is freed.
class ProbeScene : public Scene {
 public:
  static ProbeScene* create(const std::string& name, bool* freed = nullptr) {
    auto* scene = new ProbeScene(name, freed);
    scene->autorelease();
    return scene;
  }
  ~ProbeScene() override {
    if (freed_) *freed_ = true;
  }

 private:
  ProbeScene(const std::string& name, bool* freed) : Scene(name), freed_(freed) {}
  bool* freed_;
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::instance().reset();
    Trace::instance().clear();
    scene_ = Scene::create("Main");
    Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    Director::instance().reset();
    Trace::instance().clear();
  }

  static void frames(int count = 1) {
    for (int i = 0; i < count; ++i) Director::instance().frame(kFrame);
  }
  // Frames since the director's clock started.
  static int frameNumber() { return static_cast<int>(Director::instance().time() / kFrame + 0.5); }

  Scene* scene_ = nullptr;
};

}  // namespace engine::testing
