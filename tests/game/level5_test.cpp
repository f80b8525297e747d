// Level 5 played as a player plays it, from the juice box to Next, with the
// missed drops on the way.
#include <string>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

constexpr Vec2 kMouth{378, 549};

// The child's meal animations with lengths of their own, so that a step timed
// to a length cannot pass on a fixed delay.
constexpr double kEatingSeconds = 1.85;

class Level5Test : public LevelFixture {
 protected:
  // Level 5's child from a folder of its own; every other file stands in.
  void SetUp() override {
    LevelFixture::SetUp();
    useChildSkeleton({.animations = {{"Idle_normal_si", 1},
                                     {"Juice_s_1_si", 0.4},
                                     {"Juice_s_2_si", 0.4},
                                     {"Juice_s_3_si", 0.4},
                                     {"Eating_s_1_si", kEatingSeconds},
                                     {"Eating_s_2_si", 0.6}}});
  }

  static engine::Node* dish(size_t k) { return node("KVT_010622_V5Dish.png", k); }
  static engine::Node* glass() { return node("KVT_010622_V5Glass.png"); }
  static engine::SkeletonNode* child() {
    return dynamic_cast<engine::SkeletonNode*>(node("MOLR080322_f_Char1"));
  }

  // The time of the frame that took the touch.
  double press(const std::string& file, size_t k = 1) {
    down(centreOf(node(file, k)));
    return now();
  }
  double tapOnAt(const std::string& file, size_t k = 1) {
    const double t = press(file, k);
    up();
    return t;
  }
  // A drag that meets the mouth box on its first move; the time of that move.
  double feed(engine::Node* from) {
    down(centreOf(from));
    move(kMouth);
    const double t = now();
    up();
    return t;
  }

  static void expectOnePlay(const std::string& file, double t, bool loop) {
    const auto plays = audio("play", file);
    ASSERT_EQ(plays.size(), 1U) << file;
    EXPECT_NEAR(at(plays[0]), t, 1.5 * kFrame) << file;
    EXPECT_EQ(plays[0]["loop"].get<bool>(), loop) << file;
    EXPECT_FLOAT_EQ(plays[0]["volume"].get<float>(), static_cast<float>(MUSIC)) << file;
  }
  static void expectStop(const std::string& file, double t) {
    const auto plays = audio("play", file);
    ASSERT_EQ(plays.size(), 1U) << file;
    for (const auto& stop : audio("stop")) {
      if (stop["id"] == plays[0]["id"]) {
        EXPECT_NEAR(at(stop), t, 1.5 * kFrame) << file;
        return;
      }
    }
    ADD_FAILURE() << file << " never stopped";
  }
};

TEST_F(Level5Test, PlayedToNextWithMusicOnAndOff) {
  for (const int music : {1, 0}) {
    SCOPED_TRACE(music);
    MUSIC = music;
    open("View5");
    const double t0 = now();
    auto* lid = node("KVT_010622_V5JBoxUp.png");
    auto* juiceBox = node("KVT_010622_V5JBox.png");
    expectArmedFrom(t0 + 0.5, lid, 254, "lid");
    EXPECT_TRUE(hasHint(layer()));

    // Steps 0 and 1: the lid flies off, the juice is poured.
    const double t1 = tapOnAt("KVT_010622_V5JBoxUp.png");
    EXPECT_FALSE(hasHint(layer()));
    expectArmedFrom(t1 + 0.51, juiceBox, 254, "juice box");
    clearTrace();
    const double t2 = tapOnAt("KVT_010622_V5JBox.png");
    expectArmedFrom(t2 + 3.6, glass(), 254, "glass");
    expectOnePlay("KVT_010622_CMNWaterOutSFX.mp3", t2 + 0.5, true);
    expectStop("KVT_010622_CMNWaterOutSFX.mp3", t2 + 2.5);
    const auto stream = events("particle");
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(stream[0]["file"], "KVT_010622_V5JuicePar.plist");
    EXPECT_NEAR(at(stream[0]), t2 + 0.5, 1.5 * kFrame);
    EXPECT_TRUE(node("KVT_010622_V5GlassA5.png", 1)->isVisible());
    EXPECT_EQ(juiceBox->position(), (Vec2{84 - 500, 440}));
    EXPECT_EQ(audio("play", "exit_sfx.mp3").size(), music == 1 ? 1U : 0U);

    // Step 2: a glass released without a move glides back, then drinks.
    auto* shadow = node("KVT_010622_V5GlassShd.png");
    down(centreOf(glass()) + Vec2{10, 10});
    EXPECT_FALSE(shadow->isVisible());
    up();
    const double released = now();
    expectFrom(
        released + 0.5,
        [&] {
          return glass()->position() == Vec2{227, 283};
        },
        "glass home");
    EXPECT_TRUE(shadow->isVisible());
    expectArmedFrom(released + 0.51, glass(), 254, "glass again");

    clearTrace();
    const double drop = feed(glass());
    expectFrom(
        drop + 0.5,
        [&] {
          return glass()->position() == Vec2{100000, 100000};
        },
        "glass drunk");
    expectOnePlay("KVT_010622_CMNWaterPumpSFX.mp3", drop + 0.5, true);
    EXPECT_EQ(child()->currentAnimation(1), "Juice_s_1_si");
    expectArmedFrom(drop + 4.6, dish(1), 254, "dish 1");
    expectStop("KVT_010622_CMNWaterPumpSFX.mp3", drop + 3.5);

    // Steps 3 to 5: a missed food goes back to its dish, then three are eaten.
    auto* food1 = node("KVT_010622_V5DishObjU1.png", 1);
    press("KVT_010622_V5Dish.png", 1);
    EXPECT_FALSE(food1->isVisible());
    up();
    const double missed = now();
    wait(0.4);
    EXPECT_FALSE(food1->isVisible());
    expectFrom(
        missed + 0.5, [&] { return food1->isVisible(); }, "food 1 back");
    expectArmedFrom(missed + 0.51, dish(1), 254, "dish 1 again");

    ASSERT_FALSE(child()->isPlaceholder());
    const double chew = kEatingSeconds - 0.3;
    const struct {
      size_t dish;
      uint8_t code;
      const char* food;
    } meals[] = {{1, 254, "KVT_010622_V5DishObjU1.png"},
                 {2, 254, "KVT_010622_V5DishObjU2.png"},
                 {2, 252, "KVT_010622_V5DishObjU3.png"}};
    double mealEnd = 0;
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(meals[i].food);
      const size_t k = meals[i].dish;
      ASSERT_EQ(dish(k)->opacity(), meals[i].code);
      clearTrace();
      const double eaten = feed(dish(k));
      waitUntil(eaten + 0.5);
      expectOnePlay("KVT_010622_CMNEatingSFX.mp3", eaten + 0.5, false);
      EXPECT_EQ(child()->currentAnimation(1), "Eating_s_1_si");
      EXPECT_EQ(audio("play", "Tap Button.mp3").size(), music == 1 ? 1U : 0U);
      mealEnd = eaten + 0.5 + chew + 1.5;
      if (i < 2) expectArmedFrom(mealEnd + 0.1, dish(meals[i + 1].dish), meals[i + 1].code, "next");
    }

    // Steps 6 to 8: the lunch box comes in, takes dish 3's food and closes.
    auto* box = node("KVT_010622_V5LBox.png");
    clearTrace();
    expectArmedFrom(mealEnd + 1.1, box, 254, "lunch box");
    EXPECT_EQ(box->position(), (Vec2{446, 257}));
    EXPECT_EQ(dish(3)->position(), (Vec2{227, 257}));
    EXPECT_EQ(dish(1)->position(), (Vec2{447, 257 - 500}));
    EXPECT_EQ(audio("play", "entry_sfx.mp3").size(), music == 1 ? 2U : 0U);

    auto* boxLid = node("KVT_010622_V5LBoxUp.png");
    const double opened = tapOnAt("KVT_010622_V5LBox.png");
    expectArmedFrom(opened + 0.51, dish(3), 254, "dish 3");
    EXPECT_EQ(boxLid->position(), (Vec2{332, 30}));
    auto* sandwich = node("KVT_010622_V5LBoxSandWich.png");
    const double packed = tapOnAt("KVT_010622_V5Dish.png", 3);
    EXPECT_EQ(dish(3)->opacity(), 251);
    EXPECT_FALSE(node("KVT_010622_V5DishObjU1.png", 2)->isVisible());
    expectFrom(
        packed + 0.5, [&] { return sandwich->isVisible(); }, "sandwich");
    expectArmedFrom(packed + 1.01, boxLid, 254, "lunch-box lid");

    const double closed = tapOnAt("KVT_010622_V5LBoxUp.png");
    waitUntil(closed + 1);
    EXPECT_EQ(box->position(), (Vec2{396, 257}));
    auto* next = node("UI_Next.png");
    const Vec2 shown{700, static_cast<float>(950 + BtnPosI5)};
    expectFrom(
        closed + 2.5, [&] { return next->position() == shown; }, "Next");

    clearTrace();
    wait(0.5);
    tapOn("UI_Next.png");
    EXPECT_EQ(LEVEL_NO, 6);
    const auto replaces = sceneOps("replace");
    ASSERT_EQ(replaces.size(), 1U);
    EXPECT_EQ(replaces[0]["name"], "LoadingScreen");
    EXPECT_TRUE(replaces[0]["fade"].is_null());
  }
}

TEST_F(Level5Test, DropsCountOnlyOnTheMouthBox) {
  open("View5");
  wait(0.6);
  tapOn("KVT_010622_V5JBoxUp.png");
  wait(0.6);
  tapOn("KVT_010622_V5JBox.png");
  wait(3.7);

  // A drag that never reaches the mouth box is a missed drop at the release.
  down(centreOf(glass()));
  move({600, 800});
  EXPECT_EQ(glass()->position(), (Vec2{600, 800}));
  up();
  wait(0.5 + kFrame);
  EXPECT_EQ(glass()->position(), (Vec2{227, 283}));
  EXPECT_EQ(glass()->opacity(), 254);

  // The drop happens on the move, while the finger is still down.
  down(centreOf(glass()));
  move({600, 800});
  move(kMouth);
  move({600, 800});
  wait(0.5 + kFrame);
  EXPECT_EQ(glass()->position(), (Vec2{100000, 100000}));
  up();
  wait(1);
  EXPECT_EQ(glass()->position(), (Vec2{100000, 100000}));
}

}  // namespace
