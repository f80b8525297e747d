// The toolkit on a scene of its own: builders, hints on the virtual clock, the
// step reward's draws and voice, the one-shot bursts and the stored counters.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/audio.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "game_fixture.h"
#include "shell/gen.h"

namespace {

using engine::Vec2;
using nlohmann::json;

// Each test gets a plain layer in an otherwise empty scene, so counts of its children and running
// actions speak only of what the toolkit put there.
class GenTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto* scene = runEmptyScene("Toolkit");
    layer = engine::Layer::create();
    scene->addChild(layer);
    // Launch and the scene change leave events of their own, such as the background music's play.
    // Without this, playedFiles() would list that music ahead of the sounds a test expects.
    clearTrace();
  }

  // Returns the layer's hint nodes in child order. The pointers are borrowed from the layer and go
  // stale once a hint is removed, so the tests ask again after each ClearInstruction.
  [[nodiscard]] std::vector<engine::Node*> hints() const {
    std::vector<engine::Node*> out;
    for (auto* child : layer->children()) {
      if (child->tag() == GeneratorClass2::kHintTag) out.push_back(child);
    }
    return out;
  }

  // Keeps only the plays among the audio events, in trace order, and drops the other operations.
  // The list goes back to the last clearTrace(), so it grows over several calls within one test.
  static std::vector<std::string> playedFiles() {
    std::vector<std::string> files;
    for (const auto& e : events("audio")) {
      if (e["op"] == "play") files.push_back(e["file"]);
    }
    return files;
  }

  // The pattern must hold exactly one int conversion. "vac_snd_%d.mp3" with 12 gives
  // "vac_snd_12.mp3"; a result of more than 63 characters would be cut to fit the buffer.
  static std::string numbered(const char* pattern, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
  }

  engine::Layer* layer = nullptr;
};

TEST_F(GenTest, BuildersPlaceWhatTheyMake) {
  auto* empty = Gen.GetSprite(layer);
  EXPECT_EQ(empty->parent(), layer);
  EXPECT_EQ(empty->contentSize(), engine::Size());
  EXPECT_EQ(empty->position(), Vec2());

  auto* ordered = Gen.GetSprite(layer, 0.5F, "missing_picture.png", {10, 20}, 7);
  EXPECT_EQ(ordered->parent(), layer);
  EXPECT_EQ(ordered->localZOrder(), 7);
  EXPECT_FLOAT_EQ(ordered->scale(), 0.5F);
  EXPECT_EQ(ordered->position(), Vec2(10, 20));
  EXPECT_EQ(Gen.GetSprite(layer, "UI_Next.png")->position(), GeneratorClass2::kParked);

  // Half of the 768 by 1024 design space on both axes.
  EXPECT_EQ(Gen.GetCenter(layer), Vec2(384, 512));

  auto* bar = Gen.GetHorizontalProgress(layer, 2, "KVT_010622_CMNPBMid.png", {300, 400});
  EXPECT_EQ(bar->type(), engine::ProgressTimer::Type::Bar);
  // Midpoint x 0 with a change rate of 1 on x and 0 on y makes the fill grow rightwards from the
  // left edge at full height. The vertical bar below has its midpoint on the bottom edge instead.
  EXPECT_EQ(bar->midpoint(), Vec2(0, 0.5F));
  EXPECT_EQ(bar->barChangeRate(), Vec2(1, 0));
  EXPECT_FLOAT_EQ(bar->percentage(), 0);
  EXPECT_EQ(bar->position(), Vec2(300, 400));
  auto* backed = Gen.GetVerticalProgress(layer, 1, "back.png", "fill.png", {0, 0});
  EXPECT_EQ(backed->midpoint(), Vec2(0.5F, 0));
  ASSERT_EQ(backed->children().size(), 1U);
  // The backing picture is a child of the fill, so it needs a negative order to be drawn beneath
  // it, and its place is the centre in the bar's own space, not the layer's.
  EXPECT_EQ(backed->children()[0]->localZOrder(), -1);
  EXPECT_EQ(backed->children()[0]->position(), Gen.GetCenter(backed));

  auto* child = Gen.GetSpineAnimation(layer, 0.4F, "MOLR080322_f_Char1", {314, 139}, "NoSuchAnim");
  EXPECT_EQ(child->parent(), layer);
  EXPECT_EQ(child->skeletonName(), "MOLR080322_f_Char1");
  EXPECT_EQ(child->currentAnimation(1), "NoSuchAnim");
  EXPECT_EQ(child->position(), Vec2(314, 139));
}

// The waits add up on one clock. The delay is 0.5 s and a cycle 0.8 s, so cycles start at 0.5 and
// 1.3 s. The checks fall at 0.45, 0.55, 0.80, 1.10, 1.25 and 1.35 s, the last being 0.05 s into
// the second cycle.
TEST_F(GenTest, ScaleHintPulsesFromItsFirstPlacement) {
  Gen.SetScaleInstruction(layer, {200, 300}, 0.5F);
  ASSERT_EQ(hints().size(), 1U);
  auto* hint = hints()[0];
  EXPECT_EQ(hint->fileName(), "Indication.png");
  EXPECT_EQ(hint->localZOrder(), 100);
  EXPECT_EQ(hint->anchorPoint(), Vec2(0.1F, 0.9F));
  wait(0.45);
  EXPECT_EQ(hint->position(), GeneratorClass2::kParked) << "waits out its delay";
  wait(0.1);
  EXPECT_EQ(hint->position(), Vec2(200, 300));
  wait(0.25);  // 0.3 s into the cycle: grown
  EXPECT_NEAR(hint->scale(), 1.1F, 0.01F);
  wait(0.3);  // 0.6 s: back to 1, then it rests 0.2 s
  EXPECT_NEAR(hint->scale(), 1.0F, 0.01F);
  // Moved away by hand, so that the next check can tell a resting hint, which stays here, from a
  // restarted cycle, which puts it back at (200, 300).
  hint->setPosition(0, 0);
  wait(0.15);
  EXPECT_EQ(hint->position(), Vec2(0, 0)) << "still resting";
  wait(0.1);  // the cycle of 0.8 s starts again with its placement
  EXPECT_EQ(hint->position(), Vec2(200, 300));
}

TEST_F(GenTest, MoveHintTravelsThenRests) {
  Gen.SetMoveInstruction(layer, {100, 100}, {500, 100}, 0);
  auto* hint = hints().at(0);
  EXPECT_EQ(hint->anchorPoint(), Vec2(0.2F, 0.9F));
  // The hint covers 400 units in 0.8 s, which is 500 a second or about 8.3 in a frame of 1/60 s.
  // The clock moves in frames, so a reading may be off by that much.
  const float frame = 400.0F / 0.8F / 60;
  wait(0.4);
  EXPECT_NEAR(hint->x(), 300, frame);
  wait(0.45);
  EXPECT_FLOAT_EQ(hint->x(), 500);
  wait(0.2);  // 1.05 s: resting at the target
  EXPECT_FLOAT_EQ(hint->x(), 500);
  wait(0.1);  // 1.15 s: the next cycle has set off from the start
  // The cycle lasts 1.1 s, 0.8 of travel and 0.3 of rest, so at 1.15 s the hint is 0.05 s into the
  // second trip: 100 + 25 = 125.
  EXPECT_NEAR(hint->x(), 100 + 0.05F * 500, frame);
}

// With no hint on the layer the call does nothing. Hints share one tag and a call takes away just
// one of them, so whoever sets two must clear twice.
TEST_F(GenTest, ClearInstructionRemovesOneHandAtATime) {
  Gen.ClearInstruction(layer);
  EXPECT_TRUE(layer->children().empty());
  Gen.SetScaleInstruction(layer, {200, 300}, 0);
  Gen.SetScaleInstruction(layer, {200, 300}, 0);
  EXPECT_EQ(hints().size(), 2U);
  Gen.ClearInstruction(layer);
  EXPECT_EQ(hints().size(), 1U);
  Gen.ClearInstruction(layer);
  EXPECT_TRUE(hints().empty());
}

TEST_F(GenTest, StepRewardDrawsParticleThenSoundThenVoiceInOrder) {
  for (int music : {1, 0}) {
    MUSIC = music;
    // A value that stands for "not written": if it is still here after the silent pass, no play
    // has stored its id.
    MuteSnd2 = -7;
    // Ends the voice's wait left by the first pass. If it still ran, the count of one running
    // action below would hold in the second pass without the call having started anything.
    layer->stopAllActions();
    // The test takes the three draws itself, in the order and ranges the reward is expected to
    // use, then seeds again so that the call meets the same numbers. Changing the order or a range
    // inside PlayCompPar breaks the match.
    engine::Random::instance().seed(42);
    const int particle = engine::Random::instance().uniformInt(1, 2);
    const int sound = engine::Random::instance().uniformInt(1, 12);
    const int voice = engine::Random::instance().uniformInt(1, 16);
    engine::Random::instance().seed(42);
    clearTrace();
    Gen.PlayCompPar(layer, {100, 200}, true);

    const auto bursts = events("particle");
    ASSERT_EQ(bursts.size(), 1U);
    EXPECT_EQ(bursts[0]["file"], numbered("EventParticle%d.plist", particle));
    EXPECT_EQ(bursts[0]["x"], 100);
    EXPECT_EQ(bursts[0]["y"], 200);
    EXPECT_EQ(bursts[0]["z"], 50);
    EXPECT_EQ(layer->numberOfRunningActions(), 1) << "the voice's wait runs with or without sound";
    if (music == 1) {
      EXPECT_EQ(playedFiles(), std::vector<std::string>({numbered("EventCompleteSFX%d.mp3", sound),
                                                         numbered("vac_snd_%d.mp3", voice)}));
      // Event 0 is the step sound and event 1 the voice. Both plays come from the same call, and
      // the id that remains is the later one.
      EXPECT_EQ(events("audio")[1]["id"], MuteSnd2);
    } else {
      EXPECT_TRUE(playedFiles().empty());
      EXPECT_EQ(MuteSnd2, -7);
      // No sound's draw was taken: the next draw is the one the step sound would have had.
      EXPECT_EQ(engine::Random::instance().uniformInt(1, 12), sound);
    }
  }
}

TEST_F(GenTest, StepRewardVoiceAtMostOncePerThreeSecondsOfTheParent) {
  // Counts over the whole trace since the last clearTrace(), so the expected numbers are running
  // totals and not voices per call.
  auto voices = [] {
    int count = 0;
    for (const auto& file : playedFiles()) count += file.starts_with("vac_snd_") ? 1 : 0;
    return count;
  };
  Gen.PlayCompPar(layer, {100, 200}, true);
  EXPECT_EQ(voices(), 1);
  EXPECT_EQ(MuteSnd2, events("audio").back()["id"]) << "the voice's id is the last kept";
  wait(2.9);
  Gen.PlayCompPar(layer, {100, 200}, true);
  EXPECT_EQ(voices(), 1);
  // Two step sounds and one voice: the second call falls 2.9 s after the first, inside the 3 s
  // wait, and adds only its step sound.
  EXPECT_EQ(playedFiles().size(), 3U) << "the step sound plays all the same";
  // Brings the clock to 3.1 s after the first voice, just past the wait.
  wait(0.2);
  Gen.PlayCompPar(layer, {100, 200}, true);
  EXPECT_EQ(voices(), 2);

  MUSIC = 0;
  // Lets the wait of the last voice run out first, so that the silence below can only come from
  // MUSIC being 0.
  wait(3.1);
  clearTrace();
  Gen.PlayCompPar(layer, {100, 200}, true);
  EXPECT_TRUE(playedFiles().empty());
  EXPECT_EQ(events("particle").size(), 1U);
}

TEST_F(GenTest, StepRewardAtAWorldPointLandsThereOnASqueezedLayer) {
  layer->setScale(1, 0.8F);  // about the layer's centre (384, 512)
  Gen.PlayCompPar(layer, WorldPoint{{384, 112}}, false);
  const auto bursts = events("particle");
  ASSERT_EQ(bursts.size(), 1U);
  EXPECT_NEAR(bursts[0]["x"].get<float>(), 384, 1e-3);
  // World y 112 lies 400 below the centre at 512. On a layer squeezed to 0.8 that is 400 / 0.8 =
  // 500 of its own units, so y is 512 - 500 = 12, while x is not scaled and stays 384.
  EXPECT_NEAR(bursts[0]["y"].get<float>(), 12, 1e-3);
}

TEST_F(GenTest, OneShotBurstsRemoveThemselves) {
  Gen.PlayCompPar(layer, {0, 0}, false);
  Gen.PlayParAny(layer, "KVT_010622_V5Steam.plist", {50, 60}, true, 9, 0.5F, 30);
  ASSERT_EQ(layer->children().size(), 2U);
  for (auto* node : layer->children()) {
    // The cast is unchecked. It holds because the two calls above are the only ones that add
    // children to this layer.
    EXPECT_TRUE(static_cast<engine::ParticleSystem*>(node)->isAutoRemoveOnFinish());
  }
  auto* steam = static_cast<engine::ParticleSystem*>(layer->getChildByTag(369));
  ASSERT_NE(steam, nullptr);
  EXPECT_EQ(steam->localZOrder(), 9);
  EXPECT_FLOAT_EQ(steam->rotation(), 30);
  EXPECT_DOUBLE_EQ(steam->duration(), 0.5);
  EXPECT_EQ(steam->positionType(), engine::ParticleSystem::PositionType::Relative);
  // Far longer than the 0.5 s of emission, which leaves the last particles time to die before the
  // node is looked for.
  wait(10);
  EXPECT_EQ(layer->getChildByTag(369), nullptr);
}

TEST_F(GenTest, EntryAndExitEffectsUseTheOffScreenSides) {
  // The offset pushes the far points outwards: 2000 + 120 = 2120 on the right and top, -1000 - 120
  // = -1120 on the left and bottom. Direction 0 has no side: entry starts where the piece stands,
  // and exit goes to (0, 0).
  ToolPosI5 = 120;
  const struct {
    int dir;
    Vec2 entryStart;
    Vec2 exitEnd;
  } cases[] = {{1, {-1120, 300}, {-1120, 300}},
               {2, {2120, 300}, {2120, 300}},
               {3, {200, 2120}, {200, 2120}},
               {4, {200, -1120}, {200, -1120}},
               {0, {5, 5}, {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    auto* piece = Gen.GetSprite(layer, 1, "tray.png", {5, 5});
    Gen.ObjEntryEffect(piece, {200, 300}, c.dir, 0.5F, 0.2F, true);
    EXPECT_EQ(piece->position(), c.entryStart);
    // Cleared after the call, so the one sound expected below must play during the wait and not at
    // the moment of the call.
    clearTrace();
    // Outlasts the 0.5 and 0.2 s passed to the entry together; the 0.55 s further down does the
    // same for the exit's 0.5 s.
    wait(0.75);
    EXPECT_EQ(piece->position(), Vec2(200, 300));
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"entry_sfx.mp3"});
    Gen.ObjExitEffect(piece, c.dir, 0.5F, 0, false);
    wait(0.55);
    EXPECT_EQ(piece->position(), c.exitEnd);
  }
}

// The floor applies to the sum and not to the stored value: -3 + 5 gives 2, not 5, and 4 - 10
// gives 0 instead of -6.
TEST_F(GenTest, CountersNeverStoreBelowZero) {
  const struct {
    int stored;
    int delta;
    int after;
  } cases[] = {{0, 5, 5}, {-3, 5, 2}, {4, -10, 0}, {7, 0, 7}};
  auto& store = engine::Store::instance();
  for (const auto& c : cases) {
    store.setInteger("COIN_DATA", c.stored);
    Gen.setTotalCoin(c.delta);
    EXPECT_EQ(Gen.getTotalCoin(), c.after) << c.stored << " + " << c.delta;
    // The booster's number is the last digit of its key, so this row sets up what
    // setBoosterValue(2, ...) adds to.
    store.setInteger("LEVEL1BOOSTERSTORED2", c.stored);
    Gen.setBoosterValue(2, c.delta);
    EXPECT_EQ(Gen.getBoosterValue(2), c.after) << c.stored << " + " << c.delta;
  }
  EXPECT_EQ(Gen.getBoosterValue(3), 0);
  // A flush as the last store event shows that the setter does not leave its write pending.
  EXPECT_EQ(events("store").back()["op"], "flush");
}

}  // namespace
