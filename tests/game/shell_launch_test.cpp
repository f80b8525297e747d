// Start-up as the phone runs it: render attributes, the launch steps in order,
// background and foreground.
#include <gtest/gtest.h>

#include <functional>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "game_fixture.h"

namespace {

using nlohmann::json;

constexpr const char* kMusic = "KVT_010622_BackgroundMusic.mp3";

// A tall phone: the frame in pixels differs from the design space.
class LaunchTest : public GameTest {
 protected:
  // Set in the constructor because SetUp comes later, and the launch must already find this frame.
  LaunchTest() { frame_ = {1080, 2400}; }
};

TEST_F(LaunchTest, AsksForItsRenderAttributes) {
  const auto& a = engine::Application::renderAttributes();
  // Compared as one list, in the order of the names above: 8 bits for each colour channel and
  // alpha, 24 for depth, 8 for stencil, and no multisampling.
  EXPECT_EQ(
      std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisampling}),
      std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(LaunchTest, SetsTheViewUpAndRecordsTheFrameBeforeTheDesignSpace) {
  auto& director = engine::Director::instance();
  ASSERT_NE(director.renderView(), nullptr);
  EXPECT_EQ(director.renderView()->name(), "Brinloft");
  EXPECT_FALSE(director.displayStats());
  EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60);
  // These hold the frame in pixels, while the design space is 768 by 1024. Recording them after
  // the design space was set would risk storing the smaller size.
  EXPECT_EQ(WinSize, engine::Size(1080, 2400));
  EXPECT_EQ(ResolutionSize, engine::Size(1080, 2400));
  EXPECT_FLOAT_EQ(Device_Resosultion_Height, 2400);
  EXPECT_EQ(director.renderView()->designResolution(), engine::Size(768, 1024));
  EXPECT_EQ(director.visibleSize(), engine::Size(768, 1024));
  EXPECT_TRUE(iPhone5);
}

TEST_F(LaunchTest, StartsTheMusicOnceThenRunsTheFirstScene) {
  // Where each launch step first shows in the trace.
  const auto& trace = engine::Trace::instance().events();
  // Gives the index of the first matching event, or the trace's size when there is none. The chain
  // of ASSERT_LT below ends at that size, so it proves both the order and that all three steps
  // happened.
  auto first = [&trace](const std::function<bool(const json&)>& match) {
    for (size_t i = 0; i < trace.size(); ++i) {
      if (match(trace[i])) return i;
    }
    return trace.size();
  };
  const size_t volume = first([](const json& e) {
    // The entry's own log line carries a tag, and this one must not.
    return e["ev"] == "log" && e["text"] == "ENTER_Volume" && !e.contains("tag");
  });
  const size_t music =
      first([](const json& e) { return e["ev"] == "audio" && e["file"] == kMusic; });
  const size_t scene = first([](const json& e) { return e["ev"] == "scene" && e["op"] == "run"; });
  ASSERT_LT(volume, music);
  ASSERT_LT(music, scene);
  ASSERT_LT(scene, trace.size());
  EXPECT_EQ(trace[music]["op"], "play");
  EXPECT_EQ(trace[music]["loop"], true);
  EXPECT_EQ(trace[music]["volume"], 1.0);
  EXPECT_EQ(trace[music]["id"], soundID);
  EXPECT_EQ(trace[scene]["name"], "LoadingScreenStart");
  // A null fade means that the first scene is run directly, without a transition.
  EXPECT_EQ(trace[scene]["fade"], nullptr);
  EXPECT_EQ(events("log").size(), 2U) << "the entry's line and one ENTER_Volume";
  EXPECT_TRUE(engine::Audio::instance().isLoop(soundID));

  // The engine launching again while the music loops starts nothing more.
  clearTrace();
  application().applicationDidFinishLaunching();
  EXPECT_TRUE(events("log").empty());
  // Other audio events are allowed on a second launch; only another play would lay a second loop
  // over the first.
  for (const auto& e : events("audio")) EXPECT_NE(e["op"], "play");
}

TEST_F(LaunchTest, EntryWritesOneMainLine) {
  int lines = 0;
  // Not every log line has a tag, so value() supplies an empty one where it is absent instead of
  // failing on the missing key.
  for (const auto& e : events("log")) lines += e.value("tag", "") == "main" ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(LaunchTest, BackgroundOnlyStopsTheFrameLoop) {
  // Empties the trace so that the check for no audio events covers going to the background and
  // coming back: neither may pause, resume or play a sound.
  clearTrace();
  auto& director = engine::Director::instance();
  session().background();
  EXPECT_FALSE(director.isAnimating());
  const double stopped = director.time();
  // Waiting while stopped must not move the director's time at all, hence the comparison with the
  // time noted before.
  wait(1);
  EXPECT_DOUBLE_EQ(director.time(), stopped);
  session().foreground();
  EXPECT_TRUE(director.isAnimating());
  EXPECT_TRUE(events("audio").empty());
  EXPECT_TRUE(engine::Audio::instance().isLoop(soundID));
}

class SilentLaunchTest : public GameTest {
 protected:
  // The launch reads MUSIC when it starts the loop, so setting it in the test body would come too
  // late.
  void beforeLaunch() override { MUSIC = 0; }
};

// Sound switched off does not skip the play. The loop starts all the same and is merely silent,
// and it is the first audio event of the launch.
TEST_F(SilentLaunchTest, MusicStillLoopsAtVolumeZero) {
  const auto plays = events("audio");
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays[0]["file"], kMusic);
  EXPECT_EQ(plays[0]["loop"], true);
  EXPECT_EQ(plays[0]["volume"], 0.0);
}

}  // namespace
