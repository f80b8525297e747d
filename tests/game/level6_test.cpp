// Level 6 played as a player plays it: the torn bag tapped, the tear sewn in
// the close-up, the mended bag opened, packed in any order and closed to Next,
// with the missed drops on the way.
#include <string>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

constexpr Vec2 kParked{100000, 100000};
constexpr Vec2 kTear{429, 715};
constexpr Vec2 kBag{140, 239};

class Level6Test : public LevelFixture {
 protected:
  static engine::Node* object(int k) {
    return node("KVT_010622_V6PObj" + std::to_string(k) + ".png");
  }
  static engine::Node* stitch(size_t k) { return node("KVT_010622_V6ZStitch.png", k); }
  // A tap; the time of the frame that took it.
  double tapTime(Vec2 at) {
    down(at);
    const double t = now();
    up();
    return t;
  }
  // A drag that meets its target on its first move, then the release; the
  // time of that move.
  double dropOnto(Vec2 from, Vec2 to) {
    down(from);
    move(to);
    const double t = now();
    up();
    return t;
  }
  // The hint shows near `at` once its first frame has placed it (a drag hint
  // has set off towards its target by then).
  void expectHintNear(Vec2 at) {
    waitUntil(now() + kFrame);
    engine::Node* hint = layer()->getChildByTag(101);
    ASSERT_NE(hint, nullptr);
    EXPECT_LT(hint->position().distance(at), 30) << at.x << ", " << at.y;
  }
};

TEST_F(Level6Test, EachSubSceneIsBuiltFromItsNumber) {
  const struct {
    int number;
    const char* background;
    const char* firstArmed;
    uint8_t code;
    double firstAllTouchSet;
  } cases[] = {
      {1, "KVT_010622_V6BG.png", "KVT_010622_V6Bag1.png", 254, 0.5},
      {2, "KVT_010622_V6ZBG.png", "KVT_010622_V6ZTool1.png", 254, 0.51},
      {3, "KVT_010622_V6BG.png", "KVT_010622_V6Bag2.png", 252, 0.2},
      {4, nullptr, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const double t0 = openSubScene("View6", c.number);
    EXPECT_EQ(sceneName(), "View6");
    EXPECT_EQ(nodesWithFile("CloseNormal.png").size(), 1U) << "the target box, always";
    EXPECT_EQ(nodesWithFile("KVT_010622_V6ZTray.png").size(), c.number == 2 ? 1U : 0U);
    EXPECT_EQ(nodesWithFile("KVT_010622_V6Bag1.png").size(), c.number == 1 ? 1U : 0U);
    if (c.background == nullptr) {
      EXPECT_EQ(nodesWithFile("KVT_010622_V6BG.png").size(), 0U);
      wait(2);
      EXPECT_FALSE(hasHint(layer()));
      continue;
    }
    EXPECT_EQ(nodesWithFile(c.background).size(), 1U);
    expectArmedFrom(t0 + c.firstAllTouchSet, node(c.firstArmed), c.code, "first step");
    EXPECT_TRUE(hasHint(layer()));
  }
}

TEST_F(Level6Test, TornBagTapOpensTheCloseUp) {
  const double t0 = openSubScene("View6", 1);
  auto* bag = node("KVT_010622_V6Bag1.png");
  tapAt(kBag);  // before the first `AllTouchSet`
  EXPECT_EQ(bag->opacity(), 255);
  expectArmedFrom(t0 + 0.5, bag, 254, "bag");
  expectHintNear(kBag);

  clearTrace();
  tapAt(kBag);
  tapAt(kBag);  // the fade takes no second tap
  EXPECT_EQ(bag->opacity(), 253);
  EXPECT_EQ(RSCENE_NO, 2);
  const auto replaces = sceneOps("replace");
  ASSERT_EQ(replaces.size(), 1U);
  EXPECT_EQ(replaces[0]["name"], "View6");
  EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 0.5);
  wait(0.6);
  EXPECT_EQ(nodesWithFile("KVT_010622_V6ZBag.png").size(), 1U);
}

TEST_F(Level6Test, NeedleSewsTheTearInEightStitches) {
  MUSIC = 1;
  const double t0 = openSubScene("View6", 2);
  auto* tray = node("KVT_010622_V6ZTray.png");
  auto* trayNeedle = node("KVT_010622_V6ZTool1.png");
  auto* needle = node("KVT_010622_V6ZUTool1.png");
  auto* tear = dynamic_cast<engine::Sprite*>(node("KVT_010622_V6ZScreatch1.png"));
  for (size_t k = 1; k <= 8; ++k) {
    EXPECT_EQ(stitch(k)->opacity(), 0) << k;
    EXPECT_FLOAT_EQ(stitch(k)->rotation(), k <= 3 ? 0 : 30) << k;
  }
  expectFrom(
      t0 + 0.5,
      [&] {
        return tray->position() == Vec2{572, 47};
      },
      "tray in");
  EXPECT_EQ(audio("play", "entry_sfx.mp3").size(), 1U);
  expectArmedFrom(t0 + 0.51, trayNeedle, 254, "tray needle");
  expectHintNear(centreOf(trayNeedle));

  // Released short of the tear, the needle goes back to the tray.
  down(centreOf(trayNeedle));
  move({600, 400});
  EXPECT_FALSE(trayNeedle->isVisible());
  EXPECT_EQ(needle->position(), (Vec2{600, 400}));
  up();
  const double released = now();
  expectFrom(
      released + 0.5, [&] { return trayNeedle->isVisible(); }, "tray needle back");
  EXPECT_EQ(needle->position(), kParked);
  expectArmedFrom(released + 0.51, trayNeedle, 254, "tray needle again");

  const double dropped = dropOnto(centreOf(trayNeedle), kTear);
  expectArmedFrom(dropped + 0.81, needle, 254, "needle on the tear");
  EXPECT_EQ(needle->position(), (Vec2{303, 822}));
  EXPECT_FLOAT_EQ(needle->rotation(), -90);

  const struct {
    Vec2 end;
    float rotation;
    const char* tear;
  } stitches[] = {
      {{314, 829}, -90, "KVT_010622_V6ZScreatch1.png"},
      {{332, 827}, -90, "KVT_010622_V6ZScreatch1.png"},
      {{410, 841}, -60, "KVT_010622_V6ZScreatch2.png"},
      {{429, 839}, -60, "KVT_010622_V6ZScreatch2.png"},
      {{453, 835}, -60, "KVT_010622_V6ZScreatch2.png"},
      {{469, 836}, -60, "KVT_010622_V6ZScreatch3.png"},
      {{484, 834}, -60, "KVT_010622_V6ZScreatch3.png"},
  };
  for (size_t k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    const auto& s = stitches[k - 1];
    clearTrace();
    const double tapped = tapTime(centreOf(needle));
    EXPECT_EQ(tear->fileName(), s.tear);
    tapAt(centreOf(needle));  // the needle's moves take no second tap
    waitUntil(tapped + 0.3);
    EXPECT_EQ(stitch(k)->opacity(), 255);
    EXPECT_EQ(stitch(k + 1)->opacity(), 0);
    const auto sews = audio("play", "KVT_010622_CMNStitchSnd.mp3");
    ASSERT_EQ(sews.size(), 1U);
    EXPECT_FLOAT_EQ(sews[0]["volume"].get<float>(), 1);
    expectArmedFrom(tapped + 0.51, needle, 254, "needle");
    EXPECT_EQ(needle->position(), s.end);
    EXPECT_FLOAT_EQ(needle->rotation(), s.rotation);
    expectHintNear(s.end);
  }

  // The eighth stitch takes the needle home and the tray out, without a sound.
  clearTrace();
  const double last = tapTime(centreOf(needle));
  expectFrom(
      last + 0.8, [&] { return needle->position() == kParked; }, "needle parked");
  EXPECT_TRUE(trayNeedle->isVisible());
  EXPECT_FLOAT_EQ(needle->rotation(), 0);
  EXPECT_EQ(stitch(8)->opacity(), 255);
  expectFrom(
      last + 1.3, [&] { return sceneOps("replace").size() == 1; }, "hand-over");
  EXPECT_EQ(tray->position(), (Vec2{1072, 47}));
  EXPECT_TRUE(audio("play", "exit_sfx.mp3").empty());
  EXPECT_EQ(RSCENE_NO, 3);
  const auto replace = sceneOps("replace")[0];
  EXPECT_EQ(replace["name"], "View6");
  EXPECT_DOUBLE_EQ(replace["fade"].get<double>(), 0.3);
}

TEST_F(Level6Test, APackedObjectJumpsIntoTheBag) {
  const double t0 = openSubScene("View6", 3);
  waitUntil(t0 + 0.2);
  tapAt(kBag);
  waitUntil(now() + 0.1);
  // Let go up and to the right of the bag, so the straight way in slopes.
  const Vec2 from{180, 299};
  const double dropped = dropOnto(centreOf(object(1)), from);
  // The proxy carrying the object's picture, made after the four objects.
  engine::Node* proxy = node("KVT_010622_V6PObj1.png", 2);
  struct Check {
    int frame;
    Vec2 at;
  };
  // Half a second from (180, 299) to the bag at (140, 239), one jump of 100
  // on top: at the midpoint the whole height over the line's (160, 269).
  for (const Check c : {Check{1, {178.667F, 297 + 400.0F / 30 * 29 / 30}}, Check{15, {160, 369}},
                        Check{29, {141.333F, 241 + 400.0F / 30 * 29 / 30}}}) {
    SCOPED_TRACE(c.frame);
    waitUntil(dropped + c.frame * kFrame);
    EXPECT_NEAR(proxy->position().x, c.at.x, 1e-2);
    EXPECT_NEAR(proxy->position().y, c.at.y, 1e-2);
  }
  waitUntil(dropped + 0.5);
  EXPECT_EQ(proxy->position(), kParked);
}

TEST_F(Level6Test, BagPackedInAnyOrderAndClosedToNext) {
  for (const int music : {1, 0}) {
    SCOPED_TRACE(music);
    MUSIC = music;
    const double t0 = openSubScene("View6", 3);
    auto* bag = dynamic_cast<engine::Sprite*>(node("KVT_010622_V6Bag2.png"));
    auto* overlay = node("KVT_010622_V6BagUp.png");
    EXPECT_FALSE(overlay->isVisible());
    expectArmedFrom(t0 + 0.2, bag, 252, "bag to open");

    const double opened = tapTime(kBag);
    EXPECT_EQ(bag->fileName(), "KVT_010622_V6Bag21.png");
    EXPECT_TRUE(overlay->isVisible());
    expectArmedFrom(opened + 0.1, object(1), 254, "objects");
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(object(k)->opacity(), 254) << k;
    expectHintNear(centreOf(object(1)));
    tapAt(kBag);  // objects remain, so the bag stays open
    EXPECT_EQ(bag->opacity(), 251);

    // Released away from the bag, an object glides back to its place.
    auto* second = object(2);
    down(centreOf(second));
    move({600, 700});
    EXPECT_FALSE(second->isVisible());
    up();
    const double released = now();
    expectFrom(
        released + 0.5, [&] { return second->isVisible(); }, "object 2 back");
    expectArmedFrom(released + 0.51, second, 254, "object 2 again");
    EXPECT_EQ(object(1)->opacity(), 254);

    // Packed out of order; the hint starts at the lowest object still out.
    const struct {
      int packed;
      int hintFrom;
    } order[] = {{3, 1}, {1, 2}, {4, 2}, {2, 0}};
    for (const auto& o : order) {
      SCOPED_TRACE(o.packed);
      auto* packed = object(o.packed);
      clearTrace();
      const double dropped = dropOnto(centreOf(packed), kBag);
      EXPECT_FALSE(packed->isVisible());
      const auto falls = audio("play", "ZoomOut3.mp3");
      ASSERT_EQ(falls.size(), 1U);
      EXPECT_FLOAT_EQ(falls[0]["volume"].get<float>(), static_cast<float>(music));
      if (o.hintFrom == 0) {
        expectArmedFrom(dropped + 0.6, bag, 250, "bag to close");
        expectHintNear(kBag);
        break;
      }
      // The others stay armed while one falls in; the hint tells the re-arming.
      expectFrom(
          dropped + 0.6, [] { return hasHint(layer()); }, "objects again");
      EXPECT_EQ(object(o.hintFrom)->opacity(), 254);
      expectHintNear(centreOf(object(o.hintFrom)));
      EXPECT_FALSE(packed->isVisible());
    }

    const double closed = tapTime(kBag);
    EXPECT_EQ(bag->fileName(), "KVT_010622_V6Bag2.png");
    EXPECT_FALSE(overlay->isVisible());
    auto* next = node("UI_Next.png");
    const Vec2 shown{700, static_cast<float>(950 + BtnPosI5)};
    expectFrom(
        closed + 1.5, [&] { return next->position() == shown; }, "Next");
    size_t confetti = 0;
    for (const auto& e : events("particle")) {
      if (!e["file"].get<std::string>().starts_with("PC_Particle")) continue;
      ++confetti;
      EXPECT_NEAR(at(e) - closed, 1, 1.5 * kFrame);
    }
    EXPECT_EQ(confetti, 3U);

    clearTrace();
    wait(0.5);
    tapOn("UI_Next.png");
    EXPECT_EQ(LEVEL_NO, 7);
    const auto replaces = sceneOps("replace");
    ASSERT_EQ(replaces.size(), 1U);
    EXPECT_EQ(replaces[0]["name"], "LoadingScreen");
    EXPECT_TRUE(replaces[0]["fade"].is_null());
  }
}

}  // namespace
