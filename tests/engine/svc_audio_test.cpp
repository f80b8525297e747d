/*
 * Drives the Audio singleton through play, stop, pauseAll and update, then compares three views of
 * the result: what it asked of a fake device, what it answers about its own sounds, and the events
 * it left in the trace. Tests that set no sink run on time handed to update, while those with
 * FakeSink let the device decide when a sound is over. Both Audio and Trace outlive a test, so the
 * fixture clears the trace beforehand and resets the audio afterwards; the ids the tests expect
 * count from 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/platform/platform.h"
#include "engine/trace.h"
#include "tests/test_folder.h"

namespace engine {
namespace {

// Records what the engine asks of a sound device; one-shots end when told.
class FakeSink : public platform::AudioSink {
 public:
  // Device handles begin at 100 while the ids from Audio begin at 0, so passing an id where a
  // handle belongs shows up in the recorded sets.
  int start(const std::string&, bool, float) override { return next_++; }
  void stop(int handle) override { stopped.insert(handle); }
  void pause(int handle) override { paused.insert(handle); }
  void resume(int handle) override { resumed.insert(handle); }
  void setVolume(int handle, float volume) override { volumes[handle] = volume; }
  bool finished(int handle) override { return done.contains(handle); }
  void uncacheAll() override {}

  // Being sets, these show that a handle was paused or resumed but not how often. `done` goes the
  // other way: the test fills it to make `finished` answer true.
  std::set<int> stopped, paused, resumed, done;
  std::map<int, float> volumes;

 private:
  int next_ = 100;
};

class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = tests::freshTestFolder("svc_audio_");
    for (const char* name : {"music.mp3", "a.mp3", "b.mp3"}) std::ofstream(folder_ / name) << "x";
    Assets::instance().setRoot(folder_.string());
    Trace::instance().clear();
  }
  void TearDown() override {
    // Audio holds a pointer to this fixture's sink, so it is reset while the sink still exists.
    Audio::instance().reset();
    Assets::instance().reset();
  }
  static std::vector<std::string> ops() {
    std::vector<std::string> out;
    for (const auto& e : Trace::instance().events()) {
      if (e["ev"] == "audio") out.push_back(e["op"]);
    }
    return out;
  }

  std::filesystem::path folder_;
  FakeSink sink;
  Audio& audio_ = Audio::instance();
};

TEST_F(AudioTest, ResumeAllResumesOnlyWhatPauseAllPaused) {
  audio_.setSink(&sink);
  const int music = audio_.play("music.mp3", true, 0.5F);
  const int effect = audio_.play("a.mp3");
  EXPECT_EQ(music, 0);
  EXPECT_EQ(effect, 1);

  audio_.pauseAll();
  EXPECT_EQ(sink.paused, (std::set<int>{100, 101}));
  EXPECT_FALSE(audio_.isPlaying(music));
  EXPECT_TRUE(audio_.isLoop(music)) << "a paused loop still loops";

  const int later = audio_.play("b.mp3");
  audio_.stop(effect);
  audio_.pauseAll();  // pauses `later` too; the first two stay paused once
  audio_.resumeAll();
  // Handles follow the order of play: music has 100, the effect 101 and `later` 102.
  EXPECT_EQ(sink.resumed, (std::set<int>{100, 102})) << "the stopped effect stays stopped";
  EXPECT_TRUE(audio_.isPlaying(music));
  EXPECT_TRUE(audio_.isPlaying(later));
  EXPECT_FALSE(audio_.isPlaying(effect));

  sink.resumed.clear();
  audio_.resumeAll();
  EXPECT_TRUE(sink.resumed.empty()) << "nothing is left paused by pauseAll";
  EXPECT_EQ(ops(), (std::vector<std::string>{"play", "play", "pauseAll", "play", "stop", "pauseAll",
                                             "resumeAll", "resumeAll"}));
}

TEST_F(AudioTest, TracesPlayAndVolume) {
  audio_.play("music.mp3", true, 0.3F);
  audio_.setVolume(0, 0.7F);
  const auto& events = Trace::instance().events();
  ASSERT_EQ(events.size(), 2U);
  // The time is copied from the event itself, so the comparison covers every other field exactly.
  // The float 0.3F widened to double is not equal to 0.3, so the trace must hold the rounded
  // decimal value.
  EXPECT_EQ(events[0], (nlohmann::json{{"ev", "audio"},
                                       {"op", "play"},
                                       {"file", "music.mp3"},
                                       {"loop", true},
                                       {"volume", 0.3},
                                       {"id", 0},
                                       {"t", events[0]["t"]}}));
  EXPECT_EQ(events[1]["op"], "volume");
  EXPECT_EQ(events[1]["volume"], 0.7);
  EXPECT_FLOAT_EQ(audio_.volume(0), 0.7F);
}

TEST_F(AudioTest, MissingOneShotEndsAfterOneSecondAndLoopsRunOn) {
  const int shot = audio_.play("missing.mp3");
  const int loop = audio_.play("missing-loop.mp3", true);
  for (int frame = 1; frame < 60; ++frame) audio_.update(1.0 / 60);
  EXPECT_TRUE(audio_.isPlaying(shot)) << "59 frames are short of a second";
  // Sixty additions of 1.0 / 60 need not give exactly 1, yet this step has to end the sound.
  audio_.update(1.0 / 60);
  EXPECT_FALSE(audio_.isPlaying(shot));
  EXPECT_FALSE(audio_.isLoop(shot));
  for (int frame = 0; frame < 600; ++frame) audio_.update(1.0 / 60);
  EXPECT_TRUE(audio_.isLoop(loop));
  EXPECT_FALSE(audio_.isLoop(12345));
}

TEST_F(AudioTest, PausedOneShotDoesNotRunDown) {
  const int shot = audio_.play("missing.mp3");
  audio_.pauseAll();
  // Two seconds pass here, twice what a missing one-shot lasts when it is not paused.
  for (int frame = 0; frame < 120; ++frame) audio_.update(1.0 / 60);
  audio_.resumeAll();
  EXPECT_TRUE(audio_.isPlaying(shot));
  for (int frame = 0; frame < 60; ++frame) audio_.update(1.0 / 60);
  EXPECT_FALSE(audio_.isPlaying(shot));
}

TEST_F(AudioTest, RealSinkEndsOneShotWhenItReportsFinished) {
  audio_.setSink(&sink);
  const int shot = audio_.play("a.mp3");
  for (int frame = 0; frame < 120; ++frame) audio_.update(1.0 / 60);
  EXPECT_TRUE(audio_.isPlaying(shot)) << "the device, not the clock, says when it is over";
  sink.done.insert(100);
  audio_.update(1.0 / 60);
  EXPECT_FALSE(audio_.isPlaying(shot));
}

}  // namespace
}  // namespace engine
