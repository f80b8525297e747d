// A game run with the test level in the scene table, and the player's hand on
// the level layer: points in the layer's own space, as the level sees them.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/geometry.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/skeleton.h"
#include "shell/globals.h"
#include "tests/game/game_fixture.h"
#include "tests/game/test_level.h"

// The child's skeleton for a test: one root bone with `slots` on it and
// animations of the given lengths in seconds, so that a wait timed to a
// length cannot pass on a fixed delay.
struct ChildSkeleton {
  std::vector<std::pair<std::string, double>> animations;
  std::vector<std::string> slots{};
  // A 40 x 120 picture standing on the root, to pick the child up by; a
  // skeleton without one has no pictures.
  bool body = false;
};

class LevelFixture : public GameTest {
 protected:
  // One frame of the run's clock.
  static constexpr double kFrame = 1.0 / 60;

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

  void TearDown() override {
    GameTest::TearDown();
    if (!childAssets_.empty()) std::filesystem::remove_all(childAssets_);
  }

  // Opens `view` as sub-scene `n`; the time its first frame ran.
  double openSubScene(const std::string& view, int n) {
    RSCENE_NO = n;
    open(view);
    return now();
  }

  // Assets from a folder of the test's own holding the child's skeleton; the
  // folder goes at TearDown.
  void useChildSkeleton(const ChildSkeleton& skeleton) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brinloft-child-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    childAssets_ = pattern;
    const std::filesystem::path media = BRINLOFT_TEST_DATA "/media";
    std::filesystem::copy_file(media / "figure.atlas", childAssets_ / "MOLR080322_f_Char1.atlas");
    std::filesystem::copy_file(media / "figure.png", childAssets_ / "figure.png");
    std::ofstream(childAssets_ / "MOLR080322_f_Char1.json") << skeletonJson(skeleton).dump();
    engine::Assets::instance().setRoot(childAssets_.string());
  }

  // The k-th (from 1) node showing `file`; a missing one fails the test.
  static engine::Node* node(const std::string& file, int k = 1) {
    engine::Node* found = nodeWithFile(file, k);
    EXPECT_NE(found, nullptr) << file << " " << k;
    return found;
  }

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

  void down(engine::Vec2 p) { session().down(world(p)); }
  void move(engine::Vec2 p) { session().move(world(p)); }
  void up() { session().up(); }
  void tapAt(engine::Vec2 p) {
    down(p);
    up();
  }

  static double now() { return engine::Director::instance().time(); }
  // The time of a trace event.
  static double at(const nlohmann::json& e) { return e["t"].get<double>(); }

  // Runs frames up to the first one at or past `t`.
  void waitUntil(double t) {
    const auto count = static_cast<int>(std::ceil((t - now()) / kFrame - 1e-6));
    if (count > 0) session().frames(count);
  }
  // `holds` is false in the frame before `t` and true from `t` on.
  void expectFrom(double t, const std::function<bool()>& holds, const std::string& what) {
    waitUntil(t - 1.5 * kFrame);
    EXPECT_FALSE(holds()) << what << " before " << t;
    waitUntil(t);
    EXPECT_TRUE(holds()) << what << " at " << t;
  }
  // `n` is armed with `code` from `t` on, and not in the frame before.
  void expectArmedFrom(double t, engine::Node* n, uint8_t code, const std::string& what) {
    expectFrom(
        t, [n, code] { return n->opacity() == code; }, what);
  }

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
  // The looping starts of a sound.
  static std::vector<nlohmann::json> loops(const std::string& file) {
    auto plays = audio("play", file);
    std::erase_if(plays, [](const nlohmann::json& e) { return !e["loop"].get<bool>(); });
    return plays;
  }
  // Whether the sound a "play" event started has been stopped by its id.
  static bool stopped(const nlohmann::json& play) {
    if (!play.is_object()) return false;
    for (const auto& stop : audio("stop")) {
      if (stop["id"] == play["id"]) return true;
    }
    return false;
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
  static nlohmann::ordered_json skeletonJson(const ChildSkeleton& skeleton) {
    nlohmann::ordered_json json{{"skeleton", {{"width", 40}, {"height", 120}}},
                                {"bones", {{{"name", "root"}}}}};
    json["slots"] = nlohmann::ordered_json::array();
    json["skins"]["default"] = nlohmann::ordered_json::object();
    if (skeleton.body) {
      json["slots"].push_back({{"name", "body"}, {"bone", "root"}, {"attachment", "body"}});
      json["skins"]["default"]["body"]["body"] = {{"y", 60}, {"width", 40}, {"height", 120}};
    }
    for (const std::string& slot : skeleton.slots) {
      json["slots"].push_back({{"name", slot}, {"bone", "root"}});
    }
    json["animations"] = nlohmann::ordered_json::object();
    for (const auto& [name, seconds] : skeleton.animations) {
      json["animations"][name]["bones"]["root"]["rotate"] = {{{"time", 0}, {"angle", 0}},
                                                             {{"time", seconds}, {"angle", 0}}};
    }
    return json;
  }

  std::filesystem::path childAssets_;
};
