// Level 4 played as a player plays it: category taps, garment choices, the
// fail card and the hand-over of the outfit to level 5.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/skeleton.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

// The tests compare with this exactly: a panel still sliding is anywhere else, so inequality
// serves as "not open yet".
constexpr Vec2 kPanelOpen{680, 464};

// A pattern with a single %d ignores b, as printf-style calls skip surplus arguments. snprintf
// cuts a name at 63 characters instead of overrunning the buffer.
std::string numbered(const char* pattern, int a, int b = 0) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, a, b);
  return name;
}

// Finds the scene's nodes by picture file, so the tests need no access to the scene's own members.
// Opacity doubles as the state of category and garment buttons: 254 is armed, 253 used, and
// garments start at 255 until first armed.
class Level4Test : public LevelFixture {
 protected:
  // A fresh level 4 with its category buttons armed.
  void openLevel4() {
    open("View4");
    wait(0.5 + kFrame);
  }
  static engine::Node* categoryButton(int c) {
    return nodeWithFile(numbered("KVT_010622_V4MBtn%d.png", c));
  }
  // The three panels share one picture, so c picks the c-th node with that file, counted from 1.
  static engine::Node* panel(int c) { return nodeWithFile("KVT_010622_V4SidePan.png", c); }
  // The second character has trousers pictures of its own: c = 2, k = 1 gives V4C2SBtn21 rather
  // than V4SBtn21. CHARACTER_NO must therefore be set before the scene is opened and stay put
  // while it is used.
  static engine::Node* choice(int c, int k) {
    return nodeWithFile(c == 2 && CHARACTER_NO == 2 ? numbered("KVT_010622_V4C2SBtn2%d.png", k)
                                                    : numbered("KVT_010622_V4SBtn%d%d.png", c, k));
  }
  static engine::Node* card() { return nodeWithFile("KVT_010622_V4LvlFail.png"); }
  static engine::Node* backdrop() { return nodeWithFile("BlackBg.png"); }
  // Garments are slots of one skeleton, shown at alpha 1 and hidden at 0. The skeleton's file name
  // also depends on CHARACTER_NO.
  static float alpha(const std::string& slot) {
    auto* child = dynamic_cast<engine::SkeletonNode*>(
        nodeWithFile(numbered("MOLR080322_f_Char%d", CHARACTER_NO)));
    return child->findSlot(slot)->color.a;
  }

  // Opens the category's panel unless it is open, then taps garment k and
  // waits out the button's bounce, which arms the choices again.
  void choose(int c, int k) {
    // An open panel's own button ignores taps, so a second garment of the same category goes
    // straight to the garment tap.
    if (panel(c)->position() != kPanelOpen) {
      tapOn(numbered("KVT_010622_V4MBtn%d.png", c));
      // The panel arrives 0.6 s after the tap and the category buttons unlock a frame later; a
      // shorter wait would leave the next category tap ignored.
      wait(0.61 + kFrame);
    }
    tapAt(centreOf(choice(c, k)));
    wait(0.7 + kFrame);
  }
};

// One run of taps and its result: finishes tells Next from the fail card, and the last three are
// the garment numbers expected in the globals.
struct OutfitCase {
  const char* name;
  int character;
  std::vector<std::pair<int, int>> choices;  // (category, garment)
  bool finishes;
  int shirt, pants, shoes;
};

// Garments are compared as soon as a second category is chosen. Changing the shirt from 1 to 3
// before that costs nothing, while shirt 2 with trousers 1 brings the card, and correcting to 2,
// 2, 2 afterwards no longer finishes the level.
TEST_F(Level4Test, OutfitsFromAFreshScene) {
  const OutfitCase cases[] = {
      {"all twos", 1, {{1, 2}, {2, 2}, {3, 2}}, true, 2, 2, 2},
      {"shoes differ at the third", 1, {{1, 2}, {2, 2}, {3, 1}}, false, 2, 2, 1},
      {"a shirt changed before the others", 1, {{1, 1}, {1, 3}, {2, 3}, {3, 3}}, true, 3, 3, 3},
      {"made equal after a mismatch", 1, {{1, 2}, {2, 1}, {2, 2}, {3, 2}}, false, 2, 2, 2},
      {"trousers first, second character", 2, {{2, 1}, {3, 1}, {1, 1}}, true, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CHARACTER_NO = c.character;
    openLevel4();
    clearTrace();
    for (const auto& [category, garment] : c.choices) choose(category, garment);
    wait(2);

    EXPECT_EQ(TSHIRTNO, c.shirt);
    EXPECT_EQ(PANTNO, c.pants);
    EXPECT_EQ(SHOESNO, c.shoes);
    // Exactly one of the three numbers may show per garment. For shirt 2 the alphas run 0, 1, 0;
    // shoes take two slots, which must agree.
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_FLOAT_EQ(alpha(numbered("D_%d_shirt", k)), k == c.shirt ? 1 : 0);
      EXPECT_FLOAT_EQ(alpha(numbered("D_%d_pant", k)), k == c.pants ? 1 : 0);
      EXPECT_FLOAT_EQ(alpha(numbered("D_%d_r_s", k)), k == c.shoes ? 1 : 0);
      EXPECT_FLOAT_EQ(alpha(numbered("D_%d_l_s_si", k)), k == c.shoes ? 1 : 0);
    }
    const Vec2 nextAt = nodeWithFile("UI_Next.png")->position();
    if (c.finishes) {
      EXPECT_EQ(nextAt, (Vec2{700, static_cast<float>(950 + BtnPosI5)}));
      EXPECT_FLOAT_EQ(card()->scale(), 0);
      EXPECT_TRUE(audio("play", "ZoomIn2.mp3").empty());
      for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(panel(n)->position(), (Vec2{1200, 464}));
        // The buttons rest at y = 26 and sink by 500, to -474.
        EXPECT_FLOAT_EQ(categoryButton(n)->position().y, 26 - 500);
      }
    } else {
      // Next stays parked far off the screen, out of reach of a tap.
      EXPECT_EQ(nextAt, (Vec2{100000, 100000}));
      EXPECT_FLOAT_EQ(card()->scale(), 1);
      EXPECT_EQ(audio("play", "ZoomIn2.mp3").size(), 1U);
    }
  }
}

TEST_F(Level4Test, CategoryTapSlidesItsPanelInAndRearmsTheButtons) {
  openLevel4();
  clearTrace();
  tapOn("KVT_010622_V4MBtn2.png");
  const auto taps = audio("play", "Tap Button.mp3");
  ASSERT_EQ(taps.size(), 1U);
  const double t = at(taps[0]);
  // Every panel slides out, the open one included, and this one comes in.
  const auto exits = audio("play", "exit_sfx.mp3");
  const auto entries = audio("play", "entry_sfx.mp3");
  ASSERT_EQ(exits.size(), 3U);
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_NEAR(at(exits[0]), t, kFrame);
  EXPECT_NEAR(at(entries[0]), t, kFrame);
  EXPECT_EQ(categoryButton(2)->opacity(), 253);

  // Waits are worked out from the tap time t, so frames spent on taps in between don't shift the
  // checkpoints. This one falls two frames before the panel's arrival.
  wait(t + 0.6 - 2 * kFrame - now());
  EXPECT_NE(panel(2)->position(), kPanelOpen);
  EXPECT_EQ(choice(2, 1)->opacity(), 255);
  // The lock holds the other category buttons until the re-arming.
  tapOn("KVT_010622_V4MBtn1.png");
  EXPECT_EQ(categoryButton(1)->opacity(), 254);

  wait(t + 0.6 - now());
  EXPECT_EQ(panel(2)->position(), kPanelOpen);
  // Garments are armed on arrival, the category buttons one frame later, hence the 253 here and
  // the 254 after the next wait.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(choice(2, k)->opacity(), 254);
  EXPECT_EQ(categoryButton(2)->opacity(), 253);
  wait(kFrame);
  EXPECT_EQ(categoryButton(2)->opacity(), 254);

  // The open panel's own button does nothing.
  clearTrace();
  tapOn("KVT_010622_V4MBtn2.png");
  EXPECT_TRUE(audio("play", "Tap Button.mp3").empty());
  EXPECT_EQ(categoryButton(2)->opacity(), 254);
}

// The second shirt's bounce lasts 0.7 s and category 2 is tapped about 0.3 s into it, so the
// bounce ends near 0.7 s while panel 2 is due only near 0.9 s. Re-arming goes to the category open
// at that moment, not to the one whose garment bounced.
TEST_F(Level4Test, BounceRearmsTheCategoryOpenWhenItEnds) {
  openLevel4();
  choose(1, 1);
  tapAt(centreOf(choice(1, 2)));
  wait(0.3);
  tapOn("KVT_010622_V4MBtn2.png");
  wait(0.4 + kFrame);
  // The bounce ended before panel 2 arrived and armed its choices; the shirts
  // stay used until their panel comes back.
  EXPECT_NE(panel(2)->position(), kPanelOpen);
  EXPECT_EQ(choice(2, 1)->opacity(), 254);
  EXPECT_EQ(choice(1, 1)->opacity(), 253);
}

// The shirts' panel is opened, replaced and called back; 0.45 s into its 0.6 s slide the shirts
// must already take a tap.
TEST_F(Level4Test, ChoicesAnswerWhileTheirPanelSlidesIn) {
  openLevel4();
  tapOn("KVT_010622_V4MBtn1.png");
  wait(0.61 + kFrame);
  tapOn("KVT_010622_V4MBtn2.png");
  wait(0.61 + kFrame);
  tapOn("KVT_010622_V4MBtn1.png");
  wait(0.45);
  // The category buttons are still locked; the shirts, armed when their
  // panel last arrived, are not.
  ASSERT_NE(panel(1)->position(), kPanelOpen);
  clearTrace();
  tapAt(centreOf(choice(1, 2)));
  EXPECT_EQ(audio("play", "Tap Button.mp3").size(), 1U);
  EXPECT_EQ(TSHIRTNO, 2);
  EXPECT_FLOAT_EQ(alpha("D_2_shirt"), 1);
}

// The stripe is settled when trousers are chosen, by the shirt worn then. The first two cases end
// in the same outfit, 3 and 3, yet only the one with the shirt first shows it.
TEST_F(Level4Test, StripeFollowsTheTrousers) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> choices;
    float stripe;
  } cases[] = {
      {"trousers 3, then the shirt", {{2, 3}, {1, 3}}, 0},
      {"shirt 3, then the trousers", {{1, 3}, {2, 3}}, 1},
      {"trousers 1 after a shirt 3", {{1, 3}, {2, 1}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openLevel4();
    for (const auto& [category, garment] : c.choices) choose(category, garment);
    EXPECT_FLOAT_EQ(alpha("D_3_patta"), c.stripe);
    // The "_dri" sleeve slots stay off in this level.
    EXPECT_FLOAT_EQ(alpha("L_s_d_3_dri"), 0);
  }
}

TEST_F(Level4Test, FailCardAndItsButtons) {
  openLevel4();
  choose(1, 1);
  tapOn("KVT_010622_V4MBtn2.png");
  wait(0.61 + kFrame);
  clearTrace();
  // Tapped directly rather than through choose(), whose 0.7 s wait would run past the moments
  // checked below.
  tapAt(centreOf(choice(2, 2)));
  const double t = at(audio("play", "Tap Button.mp3").at(0));
  // Both wait 0.1 s before their 0.5 s.
  wait(t + 0.6 - 2 * kFrame - now());
  EXPECT_LT(backdrop()->opacity(), 255);
  EXPECT_NE(card()->scale(), 1);
  // Half a frame of slack keeps rounding in the summed frame times from deciding the check.
  wait(t + 0.6 + kFrame / 2 - now());
  EXPECT_FLOAT_EQ(card()->scale(), 1);
  EXPECT_EQ(backdrop()->opacity(), 255);
  const auto zoom = audio("play", "ZoomIn2.mp3");
  ASSERT_EQ(zoom.size(), 1U);
  EXPECT_NEAR(at(zoom[0]) - t, 0.1, 2 * kFrame);
  EXPECT_EQ(PANTNO, 2);

  // Button 1: the pause pop-up 0.2 s later, the outfit back to 1; it is live
  // again once the pop-up is closed.
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    clearTrace();
    tapOn("KVT_010622_V4LFBtn1.png");
    EXPECT_EQ(audio("play", "Other button.mp3").size(), 1U);
    EXPECT_EQ(TSHIRTNO, 1);
    EXPECT_EQ(PANTNO, 1);
    EXPECT_EQ(SHOESNO, 1);
    EXPECT_EQ(sceneName(), "View4");
    wait(0.2 + kFrame);
    EXPECT_EQ(sceneName(), "Ad_Popup");
    wait(1);
    back();
    wait(0.1);
    ASSERT_EQ(sceneName(), "View4");
    EXPECT_EQ(nodeWithFile("KVT_010622_V4LFBtn1.png")->opacity(), 255);
  }

  // Button 2: a new level 4 through a fade of 0.5 s, the outfit back to 1.
  wait(1);
  // Panel 2 is still open, so this only taps a garment. Trousers 3 give button 2 something to
  // reset.
  choose(2, 3);
  EXPECT_EQ(PANTNO, 3);
  clearTrace();
  tapOn("KVT_010622_V4LFBtn2.png");
  EXPECT_EQ(PANTNO, 1);
  const auto replaces = sceneOps("replace");
  ASSERT_EQ(replaces.size(), 1U);
  EXPECT_EQ(replaces[0]["name"], "View4");
  EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 0.5);
  // Nothing answers while the scene is being left.
  tapOn("KVT_010622_V4LFBtn1.png");
  // Longer than both button 1's 0.2 s delay and the 0.5 s fade, so a pop-up wrongly scheduled
  // would have shown by now, and the card checked below belongs to the new scene.
  wait(0.6);
  EXPECT_TRUE(sceneOps("push").empty());
  EXPECT_EQ(sceneName(), "View4");
  EXPECT_FLOAT_EQ(card()->scale(), 0);
}

// Reaches a state with Next and the fail card both up: 2, 2, 2 completes the outfit, then a quick
// return to the shirts swaps in shirt 1 and breaks the match.
TEST_F(Level4Test, NextHeldBackWhileTheCardIsUp) {
  openLevel4();
  choose(1, 2);
  choose(2, 2);
  tapOn("KVT_010622_V4MBtn3.png");
  wait(0.61 + kFrame);
  tapAt(centreOf(choice(3, 2)));
  // The category buttons are still in reach as they start to sink.
  wait(kFrame);
  tapOn("KVT_010622_V4MBtn1.png");
  wait(0.61 + kFrame);
  tapAt(centreOf(choice(1, 1)));
  wait(1.5);
  // Both preconditions are asserted, since a missing Next or card would let the checks below pass
  // for the wrong reason.
  ASSERT_EQ(nodeWithFile("UI_Next.png")->position(),
            (Vec2{700, static_cast<float>(950 + BtnPosI5)}));
  ASSERT_FLOAT_EQ(card()->scale(), 1);

  clearTrace();
  tapOn("UI_Next.png");
  EXPECT_TRUE(sceneOps("replace").empty());
  EXPECT_TRUE(audio("play", "Other button.mp3").empty());
  EXPECT_NE(LEVEL_NO, 5);
}

TEST_F(Level4Test, ChosenOutfitDressesTheChildOfLevel5) {
  openLevel4();
  choose(1, 3);
  choose(2, 3);
  choose(3, 3);
  wait(1);
  clearTrace();
  tapOn("UI_Next.png");
  EXPECT_EQ(LEVEL_NO, 5);
  const auto replaces = sceneOps("replace");
  ASSERT_EQ(replaces.size(), 1U);
  EXPECT_EQ(replaces[0]["name"], "LoadingScreen");
  EXPECT_TRUE(replaces[0]["fade"].is_null());

  // The loading screen's length isn't fixed here, so the scene is polled once a second, for at
  // most 30 s.
  for (int i = 0; i < 30 && sceneName() != "View5"; ++i) wait(1);
  ASSERT_EQ(sceneName(), "View5");
  clearTrace();
  session().dump();
  const auto dumps = events("dump");
  ASSERT_EQ(dumps.size(), 1U);
  const nlohmann::json* child = nullptr;
  // A std::function, because the lambda has to call itself by name. It stores a pointer into
  // dumps, which must therefore outlive child.
  std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
    if (node.value("file", "") == "MOLR080322_f_Char1") child = &node;
    if (!node.contains("children")) return;
    for (const auto& each : node["children"]) find(each);
  };
  find(dumps[0]["root"]);
  ASSERT_NE(child, nullptr);
  const auto& slots = (*child)["slots"];
  // Level 5 shows trousers and shoes through the "_si" slots, so D_3_pant and D_3_r_s, which level
  // 4 lights for garment 3, must be off here although 3 was chosen.
  for (const char* shown : {"D_3_shirt", "Pant_si_d_3", "D_3_r_s_si", "D_3_l_s_si", "L_s_d_3",
                            "L_s_d_3_dri", "D_3_patta"}) {
    EXPECT_FLOAT_EQ(slots.at(shown).get<float>(), 1) << shown;
  }
  for (const char* hidden :
       {"D_1_shirt", "Pant_si_d_1", "D_1_r_s_si", "Pant_si_d_2_2", "D_3_pant", "D_3_r_s"}) {
    // at() throws on an absent key, so a renamed slot fails the test instead of passing as hidden.
    EXPECT_FLOAT_EQ(slots.at(hidden).get<float>(), 0) << hidden;
  }
}

}  // namespace
