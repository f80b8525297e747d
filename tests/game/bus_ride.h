// What the player hears and sees of the school bus in levels 7, 8 and 10's
// ride home: when each loop sounds, and where the level end comes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/globals.h"
#include "tests/game/level_fixture.h"

class BusRideFixture : public LevelFixture {
 protected:
  static constexpr const char* kBusSound = "KVT_010622_BusRunSFX.mp3";
  static constexpr const char* kWalkingSound = "KVT_010622_CMNWalking.mp3";

  // Each play of a looping sound as (start, stop) from `t0`; a loop never
  // stopped ends at -1.
  static std::vector<std::pair<double, double>> loops(const std::string& file, double t0) {
    std::vector<std::pair<double, double>> out;
    for (const auto& p : audio("play", file)) {
      EXPECT_TRUE(p["loop"].get<bool>()) << file;
      double end = -1;
      for (const auto& s : audio("stop")) {
        if (s["id"] == p["id"] && at(s) >= at(p)) {
          end = at(s) - t0;
          break;
        }
      }
      out.emplace_back(at(p) - t0, end);
    }
    return out;
  }
  static void expectLoops(const std::string& file, double t0,
                          const std::vector<std::pair<double, double>>& expected) {
    const auto heard = loops(file, t0);
    ASSERT_EQ(heard.size(), expected.size()) << file;
    for (size_t i = 0; i < heard.size(); ++i) {
      EXPECT_NEAR(heard[i].first, expected[i].first, 1.5 * kFrame) << file << " play " << i;
      EXPECT_NEAR(heard[i].second, expected[i].second, 1.5 * kFrame) << file << " stop " << i;
    }
  }

  // The cheer's confetti `cheer` s and the Next button `next` s after `t0`,
  // then Next's hand-over to the loading screen of `level`.
  void expectLevelEnd(double t0, double cheer, double next, int level) {
    waitUntil(t0 + next - 2 * kFrame);
    EXPECT_EQ(node("UI_Next.png")->position(), (engine::Vec2{100000, 100000}));
    waitUntil(t0 + next + 2 * kFrame);
    EXPECT_EQ(node("UI_Next.png")->position(),
              (engine::Vec2{700, static_cast<float>(950 + BtnPosI5)}));
    std::vector<nlohmann::json> confetti;
    for (const auto& e : events("particle")) {
      if (e["file"].get<std::string>().starts_with("PC_Particle")) confetti.push_back(e);
    }
    ASSERT_EQ(confetti.size(), 3U);
    for (const auto& e : confetti) EXPECT_NEAR(at(e) - t0, cheer, 1.5 * kFrame);

    clearTrace();
    tapOn("UI_Next.png");
    EXPECT_EQ(LEVEL_NO, level);
    const auto replaces = sceneOps("replace");
    ASSERT_EQ(replaces.size(), 1U);
    EXPECT_EQ(replaces[0]["name"], "LoadingScreen");
    lastFade_ = replaces[0]["fade"];
  }

  // The fade of the last Next's replace: null when it replaced directly.
  nlohmann::json lastFade_;
};
