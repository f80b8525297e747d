// The ball game played as a player plays it: pulls, throws, hits and Next.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "engine/skeleton.h"
#include "levels/afternoon/view14.h"
#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

using engine::Vec2;

// Where a pull starts; any point away from the two corner buttons.
constexpr Vec2 kGrip{300, 600};
// A pull of 28 to the right and 270 down lobs the ball into the net onto
// the target, about 1.6 s after the release.
constexpr Vec2 kScoringPull{28, -270};
constexpr Vec2 kFarAway{50000, 50000};

class BallGameTest : public LevelFixture {
 protected:
  // Opens the ball game and lets its opening lock run out.
  void openLevel14() {
    clearTrace();
    open("View14");
    opened_ = now();
    waitUntil(opened_ + 0.5);
  }
  static engine::Node* ball() { return node("KVT_010622_V14Ball.png"); }
  static engine::Node* dot(size_t k) { return node("dot.png", k); }
  static engine::Node* nextButton() { return node("UI_Next.png"); }
  static Vec2 nextShown() { return {700, static_cast<float>(950 + BtnPosI5)}; }
  static engine::SkeletonNode* child() {
    return dynamic_cast<engine::SkeletonNode*>(nodeWithFile("MOLR080322_s_Char1"));
  }

  void pull(Vec2 by) {
    down(kGrip);
    move(kGrip + by);
  }
  void throwBall(Vec2 by) {
    pull(by);
    up();
  }
  // Throws and watches the ball for `seconds`.
  void throwAndWatch(Vec2 by, double seconds) {
    throwBall(by);
    waitUntil(now() + seconds);
  }

  // The times "Contact" went to the log, from the scene's opening.
  [[nodiscard]] std::vector<double> contactTimes() const {
    std::vector<double> out;
    for (const auto& e : events("log")) {
      if (e.value("text", "") == "Contact") out.push_back(at(e) - opened_);
    }
    return out;
  }

  // The step reward's sounds played so far, one for each counted hit.
  static size_t rewardSounds() {
    size_t n = 0;
    for (const auto& e : audio("play")) {
      n += e.value("file", "").starts_with("EventCompleteSFX") ? 1 : 0;
    }
    return n;
  }

  static void expectAt(const engine::Node* n, Vec2 p, float tolerance, const std::string& what) {
    EXPECT_NEAR(n->position().x, p.x, tolerance) << what;
    EXPECT_NEAR(n->position().y, p.y, tolerance) << what;
  }

  double opened_ = 0;
};

TEST_F(BallGameTest, OpensWithTheBallAwayAndTakesNoThrowDuringItsOpening) {
  clearTrace();
  open("View14");
  EXPECT_EQ(sceneName(), "View14");
  expectAt(ball(), kFarAway, 0, "ball before any touch");
  EXPECT_EQ(nodesWithFile("dot.png").size(), 20U);
  EXPECT_EQ(nodeWithFile("UI_MoreGames.png"), nullptr);
  EXPECT_EQ(nodeWithFile("NewGameIcon.png"), nullptr);
  expectAt(nextButton(), {100000, 100000}, 0, "Next before any hit");

  throwBall(kScoringPull);
  wait(2);
  expectAt(ball(), kFarAway, 0, "ball after a throw in the opening");
  EXPECT_TRUE(contactTimes().empty());
  EXPECT_TRUE(audio("resumeAll").empty());
}

TEST_F(BallGameTest, AThrowFliesOppositeThePullUnderTenfoldGravity) {
  openLevel14();
  struct Case {
    Vec2 pull;
    const char* what;
  };
  // A release without a move drops the ball from where it rests.
  for (const Case& c : {Case{{-100, 0}, "pulled 100 left"}, Case{{0, 0}, "released unmoved"}}) {
    down(kGrip);
    expectAt(ball(), {636, 507}, 0, c.what);
    EXPECT_EQ(child()->currentAnimation(1), "Ball_s_2") << c.what;
    move(kGrip + c.pull);
    up();
    EXPECT_EQ(child()->currentAnimation(1), "Ball_idle") << c.what;
    session().frames(5);
    // Six frames of 1/60 s: 31.25 m/s per 100 points of pull, 3200 points/s^2
    // downward, stepped as the world steps.
    const int n = 6;
    const double h = 1.0 / 60;
    const double vx = -c.pull.x * 10 / 32 * 32;
    const Vec2 expected{static_cast<float>(636 + n * h * vx),
                        static_cast<float>(507 - 3200 * h * h * n * (n + 1) / 2)};
    expectAt(ball(), expected, 0.05F, c.what);
  }
}

TEST_F(BallGameTest, TheDotsShowTheFlightFrameByFrameAndLeaveOnRelease) {
  openLevel14();
  // Aiming about first: each preview leaves nothing behind that moves the ball.
  down(kGrip);
  for (const Vec2 by : {Vec2{40, -120}, Vec2{-60, 10}, Vec2{100, -50}}) move(kGrip + by);
  std::vector<Vec2> path;
  for (size_t k = 1; k <= 20; ++k) path.push_back(dot(k)->position());
  EXPECT_LT(path[0].x, 636);
  EXPECT_LT(path[19].x, path[0].x);
  expectAt(ball(), {636, 507}, 0, "the ball waits while aiming");

  up();
  for (size_t k = 1; k <= 20; ++k) {
    expectAt(dot(k), kFarAway, 0, "dot after the release");
    expectAt(ball(), path[k - 1], 0.01F, "ball after frame " + std::to_string(k));
    session().frames(1);
  }
}

TEST_F(BallGameTest, EachThrowCountsOneHitAndTheFourthBringsNext) {
  openLevel14();
  for (int k = 1; k <= 3; ++k) {
    throwAndWatch(kScoringPull, 3);
    ASSERT_EQ(contactTimes().size(), static_cast<size_t>(k)) << "throw " << k;
    EXPECT_EQ(rewardSounds(), static_cast<size_t>(k)) << "throw " << k;
  }
  expectAt(nextButton(), {100000, 100000}, 0, "Next after three hits");

  throwBall(kScoringPull);
  waitUntil(now() + 2);
  const auto hits = contactTimes();
  ASSERT_EQ(hits.size(), 4U);
  expectFrom(
      opened_ + hits[3] + 1.5,
      [] { return nextButton()->position() == nextShown() && nextButton()->opacity() == 255; },
      "Next 1.5 s after the fourth hit");

  // A fifth hit still counts and squashes the nets, and schedules nothing.
  throwAndWatch(kScoringPull, 2);
  ASSERT_EQ(contactTimes().size(), 5U);
  EXPECT_EQ(rewardSounds(), 5U);
  auto* netBack = node("KVT_010622_V14PollNetBN.png");
  waitUntil(opened_ + contactTimes()[4] + 0.3);
  EXPECT_LT(netBack->scaleY(), 1);
  waitUntil(now() + 3);
  EXPECT_FLOAT_EQ(netBack->scaleY(), 1);
  EXPECT_EQ(nextButton()->position(), nextShown());

  // No cheer ends this level.
  EXPECT_TRUE(audio("play", "vac_snd_8.mp3").empty());
  EXPECT_TRUE(audio("play", "vac_snd_9.mp3").empty());
  EXPECT_TRUE(audio("play", "Level Complete particle.mp3").empty());
  EXPECT_EQ(nodeWithFile("PC_Particle1.plist"), nullptr);
}

TEST_F(BallGameTest, AHitTargetLetsTheBallThroughUntilTheNextTouch) {
  openLevel14();
  // This lob settles on the target: while it stayed solid the ball would
  // sit in the net touching it again and again.
  throwAndWatch({60, -183}, 4);
  EXPECT_EQ(contactTimes().size(), 1U);
  EXPECT_LT(ball()->position().y, 200) << "the ball ends on the floor";

  throwAndWatch({60, -183}, 4);
  EXPECT_EQ(contactTimes().size(), 2U);
}

TEST_F(BallGameTest, TheSameScriptScoresTheSameHitsAtTheSameTimes) {
  auto script = [this] {
    openLevel14();
    throwAndWatch({-100, 0}, 1);
    throwAndWatch(kScoringPull, 2.5);
    throwAndWatch({60, -200}, 2);
    throwAndWatch(kScoringPull, 2.5);
    return contactTimes();
  };
  const auto first = script();
  // Opening the game again frees the first world with its scene.
  const auto second = script();
  ASSERT_EQ(first.size(), 2U);
  ASSERT_EQ(second.size(), first.size());
  for (size_t k = 0; k < first.size(); ++k) EXPECT_NEAR(first[k], second[k], 1e-9) << k;
}

TEST_F(BallGameTest, TheBackKeyBringsThePausePopUpAtAnyMoment) {
  clearTrace();
  open("View14");
  const auto backPausesAndPushes = [this](const char* when) {
    clearTrace();
    back();
    ASSERT_FALSE(events("audio").empty()) << when;
    EXPECT_EQ(events("audio")[0]["op"], "pauseAll") << when;
    const auto pushes = sceneOps("push");
    ASSERT_EQ(pushes.size(), 1U) << when;
    EXPECT_EQ(pushes[0]["name"], "Ad_Popup") << when;
  };
  const auto closePopUp = [this] {
    engine::Director::instance().popScene();
    wait(0.1);
  };

  backPausesAndPushes("in the opening");
  closePopUp();
  wait(0.5);
  throwBall(kScoringPull);
  wait(0.3);
  backPausesAndPushes("while the ball flies");
  closePopUp();
}

TEST_F(BallGameTest, TheLevelButtonsWaitTakesNoAimAndNoSecondPopUp) {
  openLevel14();
  clearTrace();
  const double pressed = now();
  tapAt({60, static_cast<float>(950 + BtnPosI5)});
  ASSERT_FALSE(events("audio").empty());
  EXPECT_EQ(events("audio")[0]["op"], "pauseAll");

  // Within the 0.2 s: the ball does not jump to the hand, nothing previews
  // or throws, and the back key brings no pop-up of its own.
  down(kGrip);
  move(kGrip + kScoringPull);
  up();
  back();
  expectAt(ball(), kFarAway, 0, "ball after a touch in the wait");
  expectAt(dot(1), {0, 0}, 0, "dots after a touch in the wait");
  waitUntil(pressed + 0.3);
  const auto pushes = sceneOps("push");
  ASSERT_EQ(pushes.size(), 1U);
  EXPECT_EQ(pushes[0]["name"], "Ad_Popup");
  EXPECT_NEAR(at(pushes[0]) - pressed, 0.2, 1.5 * kFrame);
  // The pop-up pauses again as it opens; before it only the press did.
  const auto pauses = audio("pauseAll");
  EXPECT_EQ(std::count_if(pauses.begin(), pauses.end(),
                          [&](const nlohmann::json& e) { return at(e) < at(pushes[0]); }),
            1);
  EXPECT_TRUE(audio("resumeAll").empty());

  // Once the pop-up is closed the field takes aims again.
  engine::Director::instance().popScene();
  wait(0.1);
  down(kGrip);
  expectAt(ball(), {636, 507}, 0, "ball at the hand after the pop-up");
  up();
}

TEST_F(BallGameTest, ATouchBegunInTheOpeningLockIsNoAim) {
  clearTrace();
  open("View14");
  const double opened = now();
  waitUntil(opened + 0.3);
  down(kGrip);
  waitUntil(opened + 0.6);
  move(kGrip + kScoringPull);
  for (size_t k = 1; k <= 20; ++k) expectAt(dot(k), {0, 0}, 0, "dot " + std::to_string(k));
  up();
  wait(2);
  expectAt(ball(), kFarAway, 0, "ball after the release");
  EXPECT_TRUE(contactTimes().empty());
}

TEST_F(BallGameTest, APreviewThroughTheTargetCountsNoHitAndLeavesItOn) {
  openLevel14();
  down(kGrip);
  // A long frame stretches the preview's twenty steps to 0.9 s; this pull's
  // path then meets the target near its end.
  dynamic_cast<View14*>(layer())->update(0.045F);
  move(kGrip + Vec2{134, -186});
  EXPECT_TRUE(contactTimes().empty());
  EXPECT_EQ(rewardSounds(), 0U);

  // The target is still on: the throw of the same touch counts its hit.
  move(kGrip + kScoringPull);
  up();
  wait(3);
  EXPECT_EQ(contactTimes().size(), 1U);
}

TEST_F(BallGameTest, NextLeadsToLevelElevenThroughTheLoadingScreen) {
  openLevel14();
  for (int k = 0; k < 4; ++k) throwAndWatch(kScoringPull, 3);
  waitUntil(now() + 0.5);
  ASSERT_EQ(nextButton()->position(), nextShown());

  clearTrace();
  tapAt(nextShown());
  EXPECT_EQ(LEVEL_NO, 11);
  EXPECT_EQ(audio("play", "Other button.mp3").size(), 1U);
  const auto replaces = sceneOps("replace");
  ASSERT_EQ(replaces.size(), 1U);
  EXPECT_EQ(replaces[0].value("name", ""), "LoadingScreen");
  EXPECT_DOUBLE_EQ(replaces[0].value("fade", -1.0), 0.5);
  wait(1);
  EXPECT_EQ(sceneName(), "LoadingScreen");
}

TEST_F(BallGameTest, TenMinutesOfHitsLeaveNoBurstsBehind) {
  openLevel14();
  const auto nodeCount = [] {
    std::function<size_t(const engine::Node*)> count = [&](const engine::Node* n) {
      size_t total = 1;
      for (const auto* child : n->children()) total += count(child);
      return total;
    };
    return count(engine::Director::instance().runningScene());
  };
  // No particle file is there: each hit's reward is a stand-in burst, which
  // has to end and go like the real one.
  const size_t before = nodeCount();
  const int throws = 150;
  for (int k = 1; k <= throws; ++k) {
    throwAndWatch(kScoringPull, 4);
    ASSERT_EQ(nodeCount(), before) << "after throw " << k;
  }
  EXPECT_EQ(contactTimes().size(), static_cast<size_t>(throws));
  EXPECT_GE(now() - opened_, 600);
}

}  // namespace
