// Sound effects and music by file name, on the platform's audio sink.
// A missing file plays silently: a one-shot ends after 1 s, a loop runs until stopped.
#pragma once

#include <map>
#include <set>
#include <string>

namespace engine {

namespace platform {
class AudioSink;
}

class Audio {
 public:
  static constexpr int kInvalidId = -1;
  static Audio& instance();

  int play(const std::string& file, bool loop = false, float volume = 1.0F);
  void stop(int id);
  void stopAll();
  // Pauses only what is playing now; resumeAll resumes just those.
  void pauseAll();
  void resumeAll();
  void setVolume(int id, float volume);
  [[nodiscard]] float volume(int id) const;
  // False for a stopped or unknown id.
  [[nodiscard]] bool isLoop(int id) const;
  [[nodiscard]] bool isPlaying(int id) const;
  void preload(const std::string& file);
  void uncacheAll();

  // Ends one-shots whose time is up; called once a frame with the frame's dt.
  void update(double dt);
  void setSink(platform::AudioSink* sink) { sink_ = sink; }
  void reset();

 private:
  // Stops every voice on the sink and forgets it, without a trace line.
  void silence();
  struct Voice {
    std::string file;
    bool loop;
    float volume;
    bool paused;
    double left;  // seconds left for a one-shot
    int handle;   // the sink's
  };
  std::map<int, Voice> voices_;
  std::set<int> pausedByAll_;
  int nextId_ = 0;
  platform::AudioSink* sink_ = nullptr;
};

}  // namespace engine
