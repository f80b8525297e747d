/*
 * Keeps a table of voices by id and passes what happens to them on to the sink and, as "audio"
 * events, to the trace. play hands out the id that the other calls take, and update drops
 * one-shots that are over, without an event. A voice with a negative handle has no sound at the
 * sink but is otherwise treated like the rest. Stopping or setting the volume of an unknown id
 * changes nothing yet is still traced.
 */
#include "engine/audio.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/platform/platform.h"
#include "engine/trace.h"

namespace engine {
namespace {

// How long a one-shot lasts when nothing can say when it has finished.
constexpr double kSilentLength = 1.0;

// Volumes are floats; written as their shortest decimal, not the double's digits.
double traced(float volume) { return std::round(static_cast<double>(volume) * 1e6) / 1e6; }

void emitAudio(nlohmann::json event) {
  event["ev"] = "audio";
  Trace::instance().emit(std::move(event));
}

}  // namespace

Audio& Audio::instance() {
  static Audio audio;
  return audio;
}

int Audio::play(const std::string& file, bool loop, float volume) {
  // Ids are not reused before reset, so an id kept after its voice ended cannot reach a newer
  // voice.
  const int id = nextId_++;
  int handle = -1;
  const auto path = Assets::instance().find(file);
  if (!path)
    Assets::instance().warnMissing(file, "sound");
  else if (sink_)
    handle = sink_->start(*path, loop, volume);
  voices_[id] = Voice{file, loop, volume, false, kSilentLength, handle};
  emitAudio(
      {{"op", "play"}, {"file", file}, {"loop", loop}, {"volume", traced(volume)}, {"id", id}});
  return id;
}

void Audio::stop(int id) {
  const auto it = voices_.find(id);
  if (it != voices_.end()) {
    if (sink_ && it->second.handle >= 0) sink_->stop(it->second.handle);
    voices_.erase(it);
    pausedByAll_.erase(id);
  }
  emitAudio({{"op", "stop"}, {"id", id}});
}

void Audio::silence() {
  for (const auto& [id, voice] : voices_) {
    if (sink_ && voice.handle >= 0) sink_->stop(voice.handle);
  }
  voices_.clear();
  pausedByAll_.clear();
}

void Audio::stopAll() {
  silence();
  emitAudio({{"op", "stopAll"}});
}

void Audio::pauseAll() {
  for (auto& [id, voice] : voices_) {
    // Voices paused by an earlier pauseAll are still in the set, so calling it twice needs only
    // one resumeAll.
    if (voice.paused) continue;
    voice.paused = true;
    pausedByAll_.insert(id);
    if (sink_ && voice.handle >= 0) sink_->pause(voice.handle);
  }
  emitAudio({{"op", "pauseAll"}});
}

void Audio::resumeAll() {
  for (const int id : pausedByAll_) {
    const auto it = voices_.find(id);
    if (it == voices_.end()) continue;
    it->second.paused = false;
    if (sink_ && it->second.handle >= 0) sink_->resume(it->second.handle);
  }
  pausedByAll_.clear();
  emitAudio({{"op", "resumeAll"}});
}

void Audio::setVolume(int id, float volume) {
  const auto it = voices_.find(id);
  if (it != voices_.end()) {
    it->second.volume = volume;
    if (sink_ && it->second.handle >= 0) sink_->setVolume(it->second.handle, volume);
  }
  emitAudio({{"op", "volume"}, {"id", id}, {"volume", traced(volume)}});
}

float Audio::volume(int id) const {
  const auto it = voices_.find(id);
  return it != voices_.end() ? it->second.volume : 0.0F;
}

bool Audio::isLoop(int id) const {
  const auto it = voices_.find(id);
  return it != voices_.end() && it->second.loop;
}

bool Audio::isPlaying(int id) const {
  const auto it = voices_.find(id);
  return it != voices_.end() && !it->second.paused;
}

void Audio::preload(const std::string& file) {
  // Only looks the file up, so a missing sound is reported here and not again at its first play.
  if (!Assets::instance().find(file)) Assets::instance().warnMissing(file, "sound");
}

void Audio::uncacheAll() {
  if (sink_) sink_->uncacheAll();
  emitAudio({{"op", "uncacheAll"}});
}

void Audio::update(double dt) {
  // A headless sink plays nothing and cannot tell when a sound is over.
  const platform::Backend* backend = platform::current();
  const bool timed = sink_ == nullptr || (backend != nullptr && backend->headless());
  // The loop header does not advance: erase returns the next voice, and stepping on from an erased
  // one would be undefined.
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& voice = it->second;
    bool over = false;
    // Time stands still for a paused one-shot: with 0.4 s left at pauseAll, it has 0.4 s left
    // after resumeAll.
    if (!voice.loop && !voice.paused) {
      if (timed || voice.handle < 0) {
        voice.left -= dt;
        // Within a microsecond, as actions end, so a 1 s sound ends on frame 60.
        over = voice.left <= 1e-6;
      } else {
        // The sink cannot be null here, since timed is true without one.
        over = sink_->finished(voice.handle);
      }
    }
    if (over) {
      // A voice ended by the clock may still be held by the sink, so it is stopped there while its
      // handle is known.
      if (sink_ && voice.handle >= 0) sink_->stop(voice.handle);
      pausedByAll_.erase(it->first);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

void Audio::reset() {
  // Has to run before sink_ is cleared, or the sounds would play on at the sink with nothing left
  // to stop them.
  silence();
  nextId_ = 0;
  sink_ = nullptr;
}

}  // namespace engine
