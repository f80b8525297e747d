// A fresh headless run of the whole game for each test: seed 1, an empty data
// folder, the game's tables and Java side declared, the application launched.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/platform/platform.h"
#include "engine/registry.h"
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
  // The player's hand, in design points.
  void tap(float x, float y) { session_->tap({x, y}); }
  void drag(float x1, float y1, float x2, float y2, double seconds) {
    session_->drag({x1, y1}, {x2, y2}, seconds);
  }
  void back() { session_->back(); }
  // A tap on the k-th (from 1) node showing `file`; one that is missing or
  // out of a finger's reach fails the test.
  void tapOn(const std::string& file, int k = 1) {
    std::string message;
    EXPECT_TRUE(session_->tapOn(file, k, message)) << message;
  }
  // Replaces the running scene with a new one of that class and lets it enter.
  void open(const std::string& scene) { EXPECT_TRUE(session_->open(scene)) << scene; }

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

  // Nodes of the running scene showing `file`, in creation order, as a
  // finger finds them.
  static std::vector<engine::Node*> nodesWithFile(const std::string& file) {
    return engine::nodesShowing(file);
  }
  // The k-th (from 1) node showing `file`, or null.
  static engine::Node* nodeWithFile(const std::string& file, int k = 1) {
    return engine::nodeShowing(file, k);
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
