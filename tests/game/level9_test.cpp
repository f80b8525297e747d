// Level 9 played as a player plays it: letters and words dragged onto their
// gaps, lines drawn from pictures to cards, each set closing by itself and
// each game's Next leading on.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/node.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

constexpr const char* kFont = "BalooBhai-Regular.ttf";
constexpr const char* kWrong = "wrong_vac_snd_4.mp3";
constexpr engine::Color4 kGapColour{174, 18, 255, 255};

struct GameFiles {
  const char* button;
  const char* line;
};
constexpr GameFiles kLetters{"KVT_010622_V9M1Btn.png", "KVT_010622_V9M1Line.png"};
constexpr GameFiles kSentences{"KVT_010622_V9M2Btn.png", "KVT_010622_V9M2Line.png"};

class Level9Test : public LevelFixture {
 protected:
  // Opens `set` of `game`; the time of its first frame.
  double openSet(int game, int set) {
    MiniL_NO = set;
    return openSubScene("View9", game);
  }

  // The k-th label reading `s`, in creation order.
  static engine::Label* text(const std::string& s, size_t k = 1) {
    for (auto* n : nodesWithFile(kFont)) {
      auto* label = dynamic_cast<engine::Label*>(n);
      if (label->string() == s && --k == 0) return label;
    }
    ADD_FAILURE() << "no label \"" << s << "\"";
    return nullptr;
  }
  // A button's letter or word, as the player reads it.
  static engine::Label* labelOn(engine::Node* button) {
    return dynamic_cast<engine::Label*>(button->children().front());
  }
  // The button of word k: buttons are made in word order, then scattered.
  static engine::Node* button(const GameFiles& game, size_t k) { return node(game.button, k); }
  // The gap of word k, where the player aims: just above its underline.
  static Vec2 gap(const GameFiles& game, size_t k) {
    return node(game.line, k)->position() + Vec2{0, 30};
  }
  static std::vector<engine::DrawNode*> lines() {
    std::vector<engine::DrawNode*> out;
    for (auto* child : layer()->children()) {
      if (auto* line = dynamic_cast<engine::DrawNode*>(child)) out.push_back(line);
    }
    return out;
  }
  static engine::Node* picture(int set, int k) {
    return node("KVT_010622_V9M3Obj" + std::to_string((set - 1) * 4 + k) + ".png");
  }
  static engine::Node* card(int set, int k) {
    return node("KVT_010622_V9M3ObjT" + std::to_string((set - 1) * 4 + k) + ".png");
  }

  // A drag from the node to the point, lifted there; the time of the lift.
  double dragTo(engine::Node* from, Vec2 to) {
    down(centreOf(from));
    move(to);
    up();
    return now();
  }

  // Answers every question of the open set right, each as soon as the pieces
  // are armed again; the time of the last lift.
  double solveSet(int game, int set) {
    const size_t count = game == 1 ? 6 : 4;
    double lifted = now();
    for (size_t k = 1; k <= count; ++k) {
      if (game == 3) {
        waitUntil(lifted + 1);
        lifted =
            dragTo(picture(set, static_cast<int>(k)), centreOf(card(set, static_cast<int>(k))));
      } else {
        const GameFiles& files = game == 1 ? kLetters : kSentences;
        waitUntil(lifted + 1.1);
        lifted = dragTo(button(files, k), gap(files, k));
      }
    }
    return lifted;
  }
};

TEST_F(Level9Test, LetterGameTakesRightLettersAndSendsBackTheRest) {
  const double t0 = openSet(1, 1);
  EXPECT_EQ(text("Which Letter Missing?")->fontSize(), 50);
  auto* n = button(kLetters, 2);
  ASSERT_EQ(labelOn(n)->string(), "N");

  // Nothing is picked up before the pieces are armed.
  down(centreOf(n));
  EXPECT_TRUE(labelOn(n)->isVisible());
  up();
  expectArmedFrom(t0 + 0.5, n, 254, "letter buttons");

  // The buttons fill the six slots of the tray.
  std::vector<std::pair<float, float>> spots;
  for (size_t k = 1; k <= 6; ++k) {
    spots.emplace_back(button(kLetters, k)->position().x, button(kLetters, k)->position().y);
  }
  std::sort(spots.begin(), spots.end());
  const std::vector<std::pair<float, float>> slots{{114, 218}, {222, 100}, {317, 218},
                                                   {432, 100}, {529, 218}, {649, 100}};
  EXPECT_EQ(spots, slots);

  // Missed: the letter follows the finger and goes back without a sound.
  down(centreOf(n));
  EXPECT_FALSE(labelOn(n)->isVisible());
  move({384, 380});
  // The drag label, made after the buttons' own.
  EXPECT_EQ(text("N", 2)->position(), (Vec2{384, 380}));
  up();
  const double missed = now();
  expectArmedFrom(missed + 0.5, n, 254, "N again");
  EXPECT_TRUE(labelOn(n)->isVisible());
  EXPECT_TRUE(audio("play", kWrong).empty());

  // Wrong: "F    x" shakes and flashes red; the letter goes back.
  auto* fox = text("F    x");
  clearTrace();
  const double wrong = dragTo(n, gap(kLetters, 1));
  ASSERT_EQ(audio("play", kWrong).size(), 1U);
  EXPECT_FLOAT_EQ(audio("play", kWrong)[0]["volume"].get<float>(), 1);
  waitUntil(wrong + 0.05);
  EXPECT_EQ(fox->textColor(), (engine::Color4{255, 0, 0, 255}));
  EXPECT_LT(fox->position().x, 227);
  expectFrom(
      wrong + 0.5, [&] { return labelOn(n)->isVisible(); }, "N back after the wrong gap");
  waitUntil(wrong + 0.7);
  EXPECT_EQ(fox->textColor(), kGapColour);
  EXPECT_EQ(fox->position(), (Vec2{227, 740}));
  EXPECT_TRUE(text("F    x")->isVisible());

  // Either "o" fits either of "F    x" and "D    g": the one of "Dog" on Fox.
  auto* dogsO = button(kLetters, 3);
  const double right = dragTo(dogsO, gap(kLetters, 1));
  expectFrom(
      right + 0.5, [&] { return text("F o x")->isVisible(); }, "Fox whole");
  EXPECT_FALSE(fox->isVisible());
  EXPECT_FALSE(node(kLetters.line, 1)->isVisible());
  EXPECT_EQ(audio("play", kWrong).size(), 1U);
  expectArmedFrom(right + 1, dogsO, 254, "letters after a right one");

  // A used button stays empty; a letter on a solved word goes back.
  down(centreOf(dogsO));
  EXPECT_EQ(dogsO->opacity(), 254);
  up();
  auto* foxsO = button(kLetters, 1);
  const double onSolved = dragTo(foxsO, gap(kLetters, 1));
  expectFrom(
      onSolved + 0.5, [&] { return labelOn(foxsO)->isVisible(); }, "o back");
  EXPECT_EQ(audio("play", kWrong).size(), 1U);
  waitUntil(onSolved + 0.5);
  const double dog = dragTo(foxsO, gap(kLetters, 3));
  expectFrom(
      dog + 0.5, [&] { return text("D o g")->isVisible(); }, "Dog whole");
}

TEST_F(Level9Test, OneLetterFillsOneGapWhereTwoGapsMeet) {
  const double t0 = openSet(1, 2);
  waitUntil(t0 + 0.5);
  // Between "L o    k" and "H    u s e" the finger meets both gaps.
  auto* housesO = button(kLetters, 5);
  const double lifted = dragTo(housesO, {535, 695});
  waitUntil(lifted + 1);
  EXPECT_TRUE(text("L o o k")->isVisible());
  EXPECT_FALSE(text("H o u s e")->isVisible());
  EXPECT_TRUE(text("H    u s e")->isVisible());
  EXPECT_FALSE(labelOn(housesO)->isVisible());

  const double house = dragTo(button(kLetters, 4), gap(kLetters, 5));
  expectFrom(
      house + 0.5, [&] { return text("H o u s e")->isVisible(); }, "House whole");
}

TEST_F(Level9Test, WrongGapJudgedFirstSendsTheLetterBackAlone) {
  MUSIC = 0;
  const double t0 = openSet(1, 1);
  waitUntil(t0 + 0.5);
  clearTrace();
  // Between "    e s t" and "D    g" the finger meets both gaps; the first
  // one judged is wrong for the "o" of "Dog", and that alone decides.
  auto* dogsO = button(kLetters, 3);
  const double wrong = dragTo(dogsO, {197, 600});
  const auto played = audio("play", kWrong);
  ASSERT_EQ(played.size(), 1U);
  EXPECT_FLOAT_EQ(played[0]["volume"].get<float>(), 0);
  waitUntil(wrong + 1);
  EXPECT_TRUE(labelOn(dogsO)->isVisible());
  EXPECT_FALSE(text("D o g")->isVisible());
  EXPECT_TRUE(text("D    g")->isVisible());
  EXPECT_TRUE(node(kLetters.line, 3)->isVisible());

  const double dog = dragTo(dogsO, gap(kLetters, 3));
  expectFrom(
      dog + 0.5, [&] { return text("D o g")->isVisible(); }, "Dog whole");
}

TEST_F(Level9Test, ARightAnswerJumpsIntoItsGap) {
  struct Case {
    int game;
    const GameFiles& files;
    size_t k;
    const char* answer;
  };
  for (const Case& c : {Case{1, kLetters, 2, "N"}, Case{2, kSentences, 1, "are"}}) {
    SCOPED_TRACE(c.answer);
    const double t0 = openSet(c.game, 1);
    waitUntil(t0 + 0.5);
    const Vec2 to = gap(c.files, c.k);
    // Let go beside the gap, still over its target box alone.
    const Vec2 from = to + Vec2{-30, 10};
    const double lifted = dragTo(button(c.files, c.k), from);
    // The drag label, made after the buttons' own labels.
    engine::Label* flying = nullptr;
    for (auto* n : nodesWithFile(kFont)) {
      auto* label = dynamic_cast<engine::Label*>(n);
      if (label->string() == c.answer) flying = label;
    }
    ASSERT_NE(flying, nullptr);
    // Half a second to the gap with one jump of 100: at the midpoint the
    // whole height over the straight line, near the end close above the gap.
    waitUntil(lifted + 0.25);
    EXPECT_NEAR(flying->position().x, to.x - 15, 1e-2);
    EXPECT_NEAR(flying->position().y, to.y + 5 + 100, 1e-2);
    waitUntil(lifted + 29 * kFrame);
    EXPECT_NEAR(flying->position().x, to.x - 1, 1e-2);
    EXPECT_NEAR(flying->position().y, to.y + 1.0F / 3 + 400.0F / 30 * 29 / 30, 1e-2);
    waitUntil(lifted + 0.5);
    EXPECT_EQ(flying->position(), (Vec2{100000, 100000}));
    EXPECT_FALSE(node(c.files.line, c.k)->isVisible());
  }
}

TEST_F(Level9Test, TextsWearTheirStyles) {
  struct Case {
    int game;
    const char* text;
    float size;
    engine::Color4 colour;
    // Bold with a one-point outline, or plain.
    bool outlined;
  };
  constexpr engine::Color4 kTitleColour{131, 57, 0, 255};
  const Case cases[] = {
      {1, "Which Letter Missing?", 50, kTitleColour, true},
      {1, "F    x", 65, kGapColour, true},
      {1, "F o x", 65, kGapColour, true},
      {1, "N", 65, kGapColour, false},
      {2, "Complete the Sentence", 50, kTitleColour, true},
      {2, "Shut         door.", 65, kGapColour, true},
      {2, "Shut the door.", 65, kGapColour, true},
      {2, "the", 65, kGapColour, false},
      {3, "Joint", 50, kTitleColour, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    openSet(c.game, 1);
    auto* label = text(c.text);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->fontSize(), c.size);
    EXPECT_EQ(label->textColor(), c.colour);
    EXPECT_EQ(label->isBold(), c.outlined);
    EXPECT_EQ(label->outlineWidth(), c.outlined ? 1 : 0);
    EXPECT_EQ(label->localZOrder(), 1);
  }
  // The drag label, the last text made, is plain like the buttons' own.
  openSet(1, 1);
  auto texts = nodesWithFile(kFont);
  auto* drag = dynamic_cast<engine::Label*>(texts.back());
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->position(), (Vec2{100000, 100000}));
  EXPECT_FALSE(drag->isBold());
  EXPECT_EQ(drag->outlineWidth(), 0);
}

TEST_F(Level9Test, PlayingWritesNothingToTheLogNorTheConsole) {
  clearTrace();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  for (int game = 1; game <= 3; ++game) {
    const double t0 = openSet(game, 1);
    waitUntil(t0 + 0.5);
    if (game == 3) {
      dragTo(picture(1, 1), {380, 900});
      waitUntil(now() + 0.5);
      dragTo(picture(1, 1), centreOf(card(1, 2)));
    } else {
      const GameFiles& files = game == 1 ? kLetters : kSentences;
      dragTo(button(files, 1), {384, 380});
      waitUntil(now() + 0.5);
      dragTo(button(files, 1), gap(files, 2));
    }
    const double last = solveSet(game, 1);
    waitUntil(last + 2.6);
    EXPECT_EQ(MiniL_NO, 2) << "game " << game;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(events("log").empty());
  EXPECT_EQ(out, "");
  // Only the engine's own warnings about stand-ins for missing assets.
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.starts_with("warning: ")) << line;
  }
}

TEST_F(Level9Test, SetClosesWithTheCheerAndTheNextSetFollows) {
  MUSIC = 1;
  const double t0 = openSet(1, 1);
  waitUntil(t0 + 0.5);
  clearTrace();
  const double last = solveSet(1, 1);
  const double landed = last + 0.5;

  // The wait takes no answer, while the corner buttons still work.
  waitUntil(landed + 0.5);
  tapOn("UI_MoreGames.png");
  EXPECT_EQ(javaCalls("moreApps"), 1U);

  waitUntil(landed + 1 + kFrame);
  const auto confetti = events("particle");
  const auto isConfetti = [](const nlohmann::json& e) {
    return e.value("file", "").starts_with("PC_Particle");
  };
  const auto first = std::find_if(confetti.begin(), confetti.end(), isConfetti);
  ASSERT_NE(first, confetti.end());
  EXPECT_NEAR(at(*first), landed + 1, 1.5 * kFrame);
  EXPECT_EQ(audio("play", "Level Complete particle.mp3").size(), 1U);

  expectFrom(
      landed + 2, [] { return !sceneOps("replace").empty(); }, "set 2");
  const auto replace = sceneOps("replace").front();
  EXPECT_EQ(replace["name"], "View9");
  EXPECT_DOUBLE_EQ(replace["fade"].get<double>(), 0.5);
  EXPECT_EQ(MiniL_NO, 2);
  EXPECT_EQ(RSCENE_NO, 1);
  EXPECT_EQ(node("UI_Next.png")->position(), (Vec2{100000, 100000}));

  waitUntil(now() + 0.6);
  EXPECT_TRUE(text("N    w")->isVisible());
}

struct GameEnd {
  int game;
  // Where the last answer lands after its lift.
  double flight;
  const char* nextScene;
  int rscene;
  int level;
};

TEST_F(Level9Test, ThirdSetShowsNextThatLeadsOn) {
  const GameEnd ends[] = {
      {1, 0.5, "View9", 2, 0},
      {2, 0.5, "View9", 3, 0},
      // The loading screen sets `RSCENE_NO` back to 1 when it opens.
      {3, 0, "LoadingScreen", 1, 10},
  };
  for (const GameEnd& end : ends) {
    SCOPED_TRACE(end.game);
    LEVEL_NO = 0;
    const double t0 = openSet(end.game, 3);
    waitUntil(t0 + 0.5);
    const double landed = solveSet(end.game, 3) + end.flight;
    auto* next = node("UI_Next.png");
    expectFrom(
        landed + 1.5,
        [&] {
          return next->position() == Vec2{700, 1070};
        },
        "Next");
    EXPECT_EQ(next->opacity(), 255);
    clearTrace();
    tapAt({700, 1070});
    const auto replaces = sceneOps("replace");
    ASSERT_EQ(replaces.size(), 1U);
    EXPECT_EQ(replaces[0]["name"], end.nextScene);
    EXPECT_DOUBLE_EQ(replaces[0]["fade"].get<double>(), 0);
    EXPECT_EQ(RSCENE_NO, end.rscene);
    EXPECT_EQ(LEVEL_NO, end.level);
    EXPECT_EQ(MiniL_NO, end.game == 3 ? 3 : 1);
  }
  // A later visit begins the letter game at the set `MiniL_NO` still holds.
  openSubScene("View9", 1);
  EXPECT_TRUE(text("F    s h")->isVisible());
}

TEST_F(Level9Test, SentenceWordsFitTheirOwnSentenceOnly) {
  struct Case {
    int set;
    const char* own;
    const char* other;
    const char* whole;
  };
  for (const Case& c :
       {Case{1, "You        a Girl.", "I cook in a         .", "You are a Girl."},
        Case{3, "We        students.", "I wish, we          a car.", "We are students."}}) {
    SCOPED_TRACE(c.set);
    const double t0 = openSet(2, c.set);
    EXPECT_EQ(text("Complete the Sentence")->position(), (Vec2{387, 998}));
    auto* are = button(kSentences, 1);
    ASSERT_EQ(labelOn(are)->string(), "are");
    waitUntil(t0 + 0.5);
    clearTrace();
    const double wrong = dragTo(are, gap(kSentences, 2));
    EXPECT_EQ(audio("play", kWrong).size(), 1U);
    waitUntil(wrong + 0.05);
    EXPECT_EQ(text(c.other)->textColor(), (engine::Color4{255, 0, 0, 255}));
    waitUntil(wrong + 0.5);
    const double right = dragTo(are, gap(kSentences, 1));
    expectFrom(
        right + 0.5, [&] { return text(c.whole)->isVisible(); }, c.whole);
    EXPECT_FALSE(text(c.own)->isVisible());
  }
}

TEST_F(Level9Test, MatchingKeepsRightLinesOnly) {
  const double t0 = openSet(3, 1);
  EXPECT_EQ(picture(1, 2)->position(), (Vec2{198, 525}));
  waitUntil(t0 + 0.5);
  clearTrace();

  // Missed: the line follows the finger and vanishes without a sound.
  down(centreOf(picture(1, 1)));
  move({380, 900});
  ASSERT_EQ(lines().size(), 1U);
  EXPECT_FALSE(lines()[0]->isEmpty());
  up();
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(audio("play", kWrong).empty());
  expectArmedFrom(now() + 0.5, picture(1, 1), 254, "picture after a miss");

  // Wrong: the wrong sound, and the line vanishes.
  const double wrong = dragTo(picture(1, 1), centreOf(card(1, 2)));
  EXPECT_EQ(audio("play", kWrong).size(), 1U);
  EXPECT_TRUE(lines().empty());
  expectArmedFrom(wrong + 0.5, picture(1, 1), 254, "picture after a wrong card");

  // Right: the line stays from the picture to the card.
  dragTo(picture(1, 1), centreOf(card(1, 1)));
  ASSERT_EQ(lines().size(), 1U);
  const engine::Rect drawn = lines()[0]->drawnBounds();
  EXPECT_NEAR(drawn.minX(), 198 - 5, 0.5);
  EXPECT_NEAR(drawn.maxX(), card(1, 1)->position().x - 30 + 5, 0.5);
  waitUntil(now() + 0.5);

  // A joined picture stays out; a tap on another is judged where the last
  // drag ended, on card 1, and is wrong.
  down(centreOf(picture(1, 1)));
  EXPECT_EQ(picture(1, 1)->opacity(), 254);
  up();
  tapOn("KVT_010622_V9M3Obj2.png");
  EXPECT_EQ(audio("play", kWrong).size(), 2U);
  ASSERT_EQ(lines().size(), 1U);
  waitUntil(now() + 0.5);
  // A line from another picture to the joined card is wrong too.
  dragTo(picture(1, 3), centreOf(card(1, 1)));
  EXPECT_EQ(audio("play", kWrong).size(), 3U);
  EXPECT_EQ(lines().size(), 1U);
}

}  // namespace
