// What the media tests share: a headless backend as the current platform, the
// media fixtures as the asset folder, a running scene, and a renderer that
// records what it is asked to draw.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/platform/platform.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"

namespace engine::testing {

inline constexpr float kMediaFrame = 1.0F / 60;

struct RecordingRenderer : Renderer {
  struct Batch {
    const Texture* texture;
    std::vector<Vertex> vertices;
  };
  std::vector<Batch> batches;
  std::vector<Rect> clips;

  // Clears the batches alone; `clips` goes on growing from frame to frame.
  void begin(Color4 /*clear*/, Size /*design*/) override { batches.clear(); }
  void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices) override {
    batches.push_back({texture, vertices});
  }
  void drawQuad(const Texture* texture, const Transform& world, Size size, Color4 color,
                bool /*flipX*/, bool /*flipY*/) override {
    // A quad is kept as two opposite corners, not as triangles: vertex 0 is the transformed origin
    // and vertex 1 the far corner. Tests that read positions depend on that order. Flips and
    // texture coordinates are not recorded.
    const Vec2 a = world.apply(Vec2(0, 0));
    const Vec2 c = world.apply(Vec2(size.width, size.height));
    batches.push_back({texture, {{a, {}, color}, {c, {}, color}}});
  }
  void pushClip(const Rect& world) override { clips.push_back(world); }
  void popClip() override {}
  void end() override {}
};

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = platform::makeHeadless();
    backend_->open("media", {768, 1024});
    platform::setCurrent(backend_.get());
    Assets::instance().setRoot(std::string(BRINLOFT_TEST_DATA) + "/media");
    // A fixed seed gives each test the same random numbers, whichever tests ran before it.
    Random::instance().seed(7);
    Director::instance().reset();
    // Cleared so that tests can count trace events from zero.
    Trace::instance().clear();
    scene_ = Scene::create("Media");
    Director::instance().runWithScene(scene_);
    // A frame of no length lets the director take up the new scene without using any time.
    Director::instance().frame(0);
  }
  void TearDown() override {
    // Nodes and assets go while the platform still exists, and the current platform is unset
    // before the backend it points to is destroyed.
    Director::instance().reset();
    Trace::instance().clear();
    Assets::instance().reset();
    platform::setCurrent(nullptr);
    backend_.reset();
  }
  static void advance(float seconds) {
    // Rounds to the nearest frame. A quotient such as 0.6 / (1/60) may come out just below 36, and
    // plain truncation would then drop a frame.
    const int count = static_cast<int>(seconds / kMediaFrame + 0.5F);
    for (int i = 0; i < count; ++i) Director::instance().frame(kMediaFrame);
  }
  // Counts the lines of standard error that `body` writes containing `text`.
  template <class Body>
  static int warningsWith(const std::string& text, Body body) {
    ::testing::internal::CaptureStderr();
    body();
    const std::string err = ::testing::internal::GetCapturedStderr();
    int count = 0;
    // Steps on by one character from each match, so a text that appears twice in one warning
    // counts twice.
    for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) ++count;
    return count;
  }

  std::unique_ptr<platform::Backend> backend_;
  Scene* scene_ = nullptr;
};

}  // namespace engine::testing
