// The window's sound sink, on the dummy sound device: a sound whose header
// claims too much stands in silent with a warning and without the gigabyte
// its decoding would take, a good one plays, and a loop is streamed.
#include "engine/platform/mixer_sink.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/assets.h"
#include "engine/audio.h"
#include "tests/engine/sound_files.h"
#include "tests/test_folder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

long peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Waits up to `most` seconds of real time for the device to finish `handle`.
bool finishesWithin(platform::MixerSink& sink, int handle, double most) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(most);
  while (!sink.finished(handle)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

size_t count(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

class MixerSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder_ = tests::freshTestFolder("mixer_sink_");
    Assets::instance().setRoot(folder_.string());
    sink_.openDevice();
  }
  void TearDown() override {
    Audio::instance().reset();
    Assets::instance().reset();
    sink_.close();
    fs::remove_all(folder_);
  }
  std::string write(const std::string& name, const Bytes& bytes) {
    writeFile(folder_ / name, bytes);
    return (folder_ / name).string();
  }

  fs::path folder_;
  platform::MixerSink sink_;
};

TEST_F(MixerSinkTest, ASoundClaimingTooMuchStandsInSilentAndCostsLittle) {
  // Stretched to the device's 44100 samples a second, the first would take
  // about 1 GB; the second more than the conversion's sizes can count.
  write("KVT_010622_BackgroundMusic.mp3", wave({1, 1, 1, 8}, 3000));
  write("effect.mp3", wave({1, 1, 1, 8}, 5000));
  write("aiff.mp3", Bytes("FORM\0\0\0\x04"
                          "AIFF",
                          12));
  Audio& audio = Audio::instance();
  audio.setSink(&sink_);
  const long before = peakMegabytes();

  ::testing::internal::CaptureStderr();
  const int music = audio.play("KVT_010622_BackgroundMusic.mp3", true);
  const int effect = audio.play("effect.mp3");
  audio.play("effect.mp3");
  const int other = audio.play("aiff.mp3");
  const std::string errors = ::testing::internal::GetCapturedStderr();

  EXPECT_LT(peakMegabytes() - before, 100);
  EXPECT_EQ(
      count(errors, "(WAV) claims a rate of 1 Hz, outside 8000 to 192000 Hz: it plays silent"), 2U)
      << "one warning a file: " << errors;
  EXPECT_NE(errors.find("KVT_010622_BackgroundMusic.mp3\" (WAV) claims"), std::string::npos);
  EXPECT_NE(errors.find("aiff.mp3\" (AIFF) is not among the formats"), std::string::npos);
  // As a missing sound: a one-shot lasts 1 s, a loop runs until stopped.
  for (int frame = 1; frame < 60; ++frame) audio.update(1.0 / 60);
  EXPECT_TRUE(audio.isPlaying(effect));
  audio.update(1.0 / 60);
  for (const int shot : {effect, other}) EXPECT_FALSE(audio.isPlaying(shot));
  for (int frame = 0; frame < 600; ++frame) audio.update(1.0 / 60);
  EXPECT_TRUE(audio.isLoop(music));
}

// The asset folder is looked at before the sink opens the file: what is there
// by then is judged again, on the opened file.
TEST_F(MixerSinkTest, OnlyARegularFileOfBoundedSizeIsRead) {
  const fs::path fifo = folder_ / "fifo.mp3";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = write("huge.mp3", wave({1, 1, 44100, 16}, 64));
  fs::resize_file(huge, platform::kLargestSoundFile + 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(sink_.start(fifo.string(), true, 1), -1);
  EXPECT_EQ(sink_.start(huge, false, 1), -1);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("fifo.mp3\" is a FIFO, not a regular file: it plays silent"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("huge.mp3\" holds 67108865 bytes, more than 67108864: it plays silent"),
            std::string::npos)
      << errors;
}

TEST_F(MixerSinkTest, AGoodSoundPlaysToItsEndAndLoopsUntilStopped) {
  Bytes mp3;
  for (int frame = 0; frame < 10; ++frame) mp3 += mpegFrame(0xFB, 0x90, 0x44);  // 0.26 s
  const Bytes sounds[] = {wave({1, 1, 22050, 16}, 4410), mp3};                  // 0.1 s, and MP3
  for (const Bytes& sound : sounds) {
    const std::string path = write("sound.mp3", sound);
    sink_.uncacheAll();
    const int shot = sink_.start(path, false, 1);
    ASSERT_GE(shot, 0);
    EXPECT_TRUE(finishesWithin(sink_, shot, 5));

    const int paused = sink_.start(path, false, 1);
    ASSERT_GE(paused, 0);
    sink_.pause(paused);
    EXPECT_FALSE(finishesWithin(sink_, paused, 0.4)) << "a paused sound does not run down";
    sink_.resume(paused);
    EXPECT_TRUE(finishesWithin(sink_, paused, 5));

    // The first loop takes the music stream, a second one a channel; each
    // plays on past its length until stopped, and the stream is free again after.
    const int music = sink_.start(path, true, 0.5F);
    const int loop = sink_.start(path, true, 0.5F);
    ASSERT_GE(music, 0);
    ASSERT_GE(loop, 0);
    EXPECT_NE(music, loop);
    sink_.setVolume(music, 0.2F);
    EXPECT_FALSE(finishesWithin(sink_, music, 0.4));
    EXPECT_FALSE(sink_.finished(loop));
    sink_.stop(music);
    sink_.stop(loop);
    EXPECT_TRUE(sink_.finished(music));
    EXPECT_TRUE(sink_.finished(loop));
    const int again = sink_.start(path, true, 1);
    EXPECT_GE(again, 0);
    EXPECT_FALSE(finishesWithin(sink_, again, 0.3));
    sink_.stop(again);
  }
}

// A sound decoded whole, a one-shot or a loop beside the music, plays at most
// five minutes, and must say how long it plays: 301 s at 8000 Hz, mono,
// 8 bits is 2.4 MB of file and 53 MB once decoded for the device.
TEST_F(MixerSinkTest, ASoundDecodedWholePlaysAtMostFiveMinutes) {
  const std::string longest = write("longest.mp3", wave({1, 1, 8000, 8}, 8000 * 300));
  const std::string longer = write("longer.mp3", wave({1, 1, 8000, 8}, 8000 * 301));
  const std::string unsaid = write("unsaid.mp3", mpegFrame(0xFB, 0x00, 0x44));

  ::testing::internal::CaptureStderr();
  const int effect = sink_.start(longest, false, 1);
  const int music = sink_.start(longer, true, 1);
  const int beside = sink_.start(longer, true, 1);
  const int shot = sink_.start(longer, false, 1);
  const int free = sink_.start(unsaid, false, 1);
  const std::string errors = ::testing::internal::GetCapturedStderr();

  EXPECT_GE(effect, 0) << errors;
  EXPECT_GE(music, 0) << "streamed, so not held to it: " << errors;
  EXPECT_EQ(beside, -1);
  EXPECT_EQ(shot, -1);
  EXPECT_EQ(free, -1);
  EXPECT_EQ(count(errors,
                  "longer.mp3\" (WAV) plays 301 s, longer than the 300 s a sound decoded "
                  "whole may: it plays silent"),
            1U)
      << errors;
  EXPECT_NE(errors.find("unsaid.mp3\" (MP3) does not say how long it plays: it plays silent"),
            std::string::npos)
      << errors;
}

TEST_F(MixerSinkTest, ALongLoopIsStreamedNotDecodedWhole) {
  // Ten minutes at 8000 Hz, mono, 8 bits: 4.8 MB of file, and 106 MB once
  // decoded for the device (44100 Hz, stereo, 16 bits).
  const std::string track = write("track.mp3", wave({1, 1, 8000, 8}, 8000 * 600));
  const long before = peakMegabytes();
  const int music = sink_.start(track, true, 1);
  ASSERT_GE(music, 0);
  EXPECT_FALSE(finishesWithin(sink_, music, 0.3));
  EXPECT_LT(peakMegabytes() - before, 40);
}

}  // namespace
}  // namespace engine::testing
