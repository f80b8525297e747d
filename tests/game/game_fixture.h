// A fresh headless run of the whole game for each test: seed 1, an empty data
// folder, the game's tables and Java side declared, the application launched.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/platform/platform.h"
#include "engine/runner.h"
#include "engine/scene.h"
#include "engine/trace.h"
#include "shell/globals.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brinloft-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir_ = pattern;
    shell::resetGameState();
    engine::RunOptions options;
    options.headless = true;
    options.data = dataDir_;
    options.seed = 1;
    options.frame = frame_;
    options.java = java_;
    session_ = std::make_unique<engine::Session>(options);
    engine::Registry::instance().clear();
    app::registerGame();
    app::declareJavaSide();
    beforeLaunch();
    app_ = app::makeApplication();
    session_->launch(*app_);
  }

  void TearDown() override {
    session_.reset();
    app_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  // Runs before the launch, for tests that set the stage first.
  virtual void beforeLaunch() {}

  // Script lines as the runner takes them; a failing line fails the test.
  void play(const std::string& script) {
    std::string message;
    EXPECT_EQ(session_->runScript(script, message), 0) << message;
  }
  void wait(double seconds) { session_->advance(seconds); }
  void tap(float x, float y) { play("tap " + std::to_string(x) + " " + std::to_string(y)); }
  void drag(float x1, float y1, float x2, float y2, double seconds) {
    play("drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
         std::to_string(y2) + " " + std::to_string(seconds));
  }
  void back() { play("key back"); }

  // The trace events of one kind ("audio", "java", "scene", ...), in order.
  static std::vector<nlohmann::json> events(const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& e : engine::Trace::instance().events()) {
      if (e.value("ev", "") == ev) out.push_back(e);
    }
    return out;
  }
  static void clearTrace() { engine::Trace::instance().clear(); }

  static std::string sceneName() {
    auto* scene = engine::Director::instance().runningScene();
    return scene ? scene->className() : std::string();
  }

  // Nodes of the running scene showing `file`, in creation order.
  static std::vector<engine::Node*> nodesWithFile(const std::string& file) {
    std::vector<engine::Node*> out;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
      if (node->fileName() == file) out.push_back(node);
      for (auto* child : node->children()) walk(child);
    };
    if (auto* scene = engine::Director::instance().runningScene()) walk(scene);
    std::sort(out.begin(), out.end(),
              [](engine::Node* a, engine::Node* b) { return a->serial() < b->serial(); });
    return out;
  }
  // The k-th (from 1) node showing `file`, or null.
  static engine::Node* nodeWithFile(const std::string& file, size_t k = 1) {
    auto nodes = nodesWithFile(file);
    return k >= 1 && k <= nodes.size() ? nodes[k - 1] : nullptr;
  }

  engine::Session& session() { return *session_; }
  engine::Application& application() { return *app_; }

  // Replaces the running scene with an empty one of that class and lets it
  // enter, for tests of the toolkit on a scene of their own.
  engine::Scene* runEmptyScene(const std::string& className) {
    auto* scene = engine::Scene::create(className);
    engine::Director::instance().replaceScene(scene);
    session_->frames(1);
    return scene;
  }

  // Set in a derived fixture's constructor to change the run.
  engine::Size frame_{768, 1024};
  std::vector<std::pair<std::string, std::string>> java_;

 private:
  std::string dataDir_;
  std::unique_ptr<engine::Session> session_;
  std::unique_ptr<engine::Application> app_;
};
