// The front end seen as the platform sees it: the Java calls in the bridges'
// own names, the scene stack, the store, and stand-in levels that tests can
// pause under a pop-up and find again where they stood.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "game_fixture.h"
#include "menus/ad_popup.h"
#include "menus/char_selection.h"
#include "menus/level_screen.h"
#include "menus/loading_screen.h"
#include "menus/loading_screen_start.h"
#include "menus/main_screen.h"
#include "menus/popup_level_screen.h"
#include "shell/launcher.h"
#include "shell/music.h"

// A level that only counts its own ticks, every 0.1 s while it runs.
class StubLevel : public engine::Layer {
 public:
  static engine::Scene* createScene(const std::string& className) {
    auto* layer = new StubLevel();
    layer->init();
    layer->autorelease();
    auto* scene = engine::Scene::create(className);
    scene->addChild(layer);
    return scene;
  }
  bool init() override {
    engine::Layer::init();
    schedule([this](float) { ++ticks; }, 0.1, "tick");
    return true;
  }
  int ticks = 0;

 private:
  StubLevel() = default;
};

class MenuTest : public GameTest {
 protected:
  // Only the levels given exist, each as a StubLevel; the others start nothing.
  static void stubLevels(std::initializer_list<int> levels) {
    const std::set<int> present(levels);
    for (int level = 1; level <= shell::kLevelCount; ++level) {
      const std::string name = shell::levelSceneName(level);
      if (present.count(level) != 0) {
        engine::Registry::instance().addScene(name,
                                              [name] { return StubLevel::createScene(name); });
      } else {
        engine::Registry::instance().addScene(name, [] { return nullptr; });
      }
    }
  }

  // A level picked from somewhere, running alone, as the pop-ups find it.
  void runLevel(const std::string& name) {
    open(name);
    clearTrace();
  }
  void push(engine::Scene* scene) {
    engine::Director::instance().pushScene(scene);
    session().frames(1);
  }
  static StubLevel* stubOf(engine::Scene* scene) {
    return scene->children().empty() ? nullptr : dynamic_cast<StubLevel*>(scene->children()[0]);
  }

  // The calls to the Java side in the bridges' names, load queries left out.
  static std::vector<std::string> adCalls() {
    static const std::vector<std::pair<std::string, std::string>> names{
        {"hideNativeAds", "hideNativeAds"},
        {"rectangleBannerHide", "hideRectangleBanner"},
        {"showRectangleBanner", "showRectangleBanner"},
        {"interstitialAd", "showInterstitialAds"},
        {"bannerAdTop", "showBannerAdsTop"},
        {"hideBanner", "hideBannerAds"},
        {"moreApps", "showMoreApps"},
        {"Review_Popup", "RateGame"},
        {"AppOpenMethod", "AppOpenMethod"},
        {"showVideoSponsorAdsMethod", "showVideoSponsorAds"},
    };
    std::vector<std::string> out;
    for (const auto& e : events("java")) {
      const std::string method = e["method"];
      if (method == "showIconAd") {
        // Hiding sends an empty rectangle, wherever its corner lands in pixels.
        const bool none = e["args"][2] == 0 && e["args"][3] == 0;
        out.emplace_back(none ? "hideIconAd" : "showIconAd");
        continue;
      }
      for (const auto& [java, bridge] : names) {
        if (java == method) out.push_back(bridge);
      }
    }
    return out;
  }
  static int countOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  // Audio operations in order: "play FILE", "stopAll", "pauseAll", ...
  static std::vector<std::string> audioOps() {
    std::vector<std::string> out;
    for (const auto& e : events("audio")) {
      const std::string op = e["op"];
      out.push_back(op == "play" ? "play " + e["file"].get<std::string>() : op);
    }
    return out;
  }
  static bool played(const std::string& file) {
    const auto ops = audioOps();
    return std::find(ops.begin(), ops.end(), "play " + file) != ops.end();
  }

  static std::vector<std::string> stack() {
    std::vector<std::string> out;
    for (auto* scene : engine::Director::instance().stack()) out.push_back(scene->className());
    return out;
  }
  // The "replace" and "push" and "pop" requests that took effect, with their fades.
  static std::vector<nlohmann::json> sceneChanges() { return events("scene"); }

  static int stored(const std::string& key) { return engine::Store::instance().getInteger(key); }
  static void storeCounts(const std::vector<int>& counts) {
    for (size_t i = 0; i < counts.size(); ++i) {
      engine::Store::instance().setInteger("LevelPlay" + std::to_string(i + 1), counts[i]);
    }
  }
  static std::string levelButton(int level, int character = 1) {
    return "LS_Levels" + std::to_string(character) + "_" + std::to_string(level) + ".png";
  }
};
