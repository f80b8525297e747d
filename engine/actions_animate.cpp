// Frame animation: a sprite's picture stepped through a list of files.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/sprite.h"

namespace engine::act {
namespace {

// Works the picture out from the fraction done instead of counting steps, so a slow frame skips
// pictures rather than falling behind.
class Animate : public FiniteAction {
 public:
  // Three files, a delay of 0.1 and 2 loops give a duration of 0.6 and 6 frames. The base is set
  // up first, so files.size() is read before the move empties files.
  Animate(std::vector<std::string> files, double delay, uint32_t loops, bool restoreFirst)
      : FiniteAction(delay * static_cast<double>(files.size()) * loops),
        files_(std::move(files)),
        delay_(delay),
        frames_(static_cast<uint64_t>(files_.size()) * loops),
        restoreFirst_(restoreFirst) {}
  bool init() { return true; }
  void start(Node* target) override {
    FiniteAction::start(target);
    // Null for a target that is not a Sprite: update then does nothing, while the time still runs.
    sprite_ = dynamic_cast<Sprite*>(target);
    original_ = sprite_ ? sprite_->file() : std::string();
    // No real frame has this number, so the first update always sets a picture.
    shown_ = UINT64_MAX;
    finished_ = false;
  }
  void update(double t) override {
    if (!sprite_ || !target_ || files_.empty() || frames_ == 0 || finished_) return;
    if (t >= 1) {
      finished_ = true;
      if (restoreFirst_) {
        sprite_->setTexture(original_);
        return;
      }
    }
    uint64_t frame = frames_ - 1;
    if (t < 1 && delay_ > 0) {
      // With a delay of 0.1, t = 0.5 of 0.6 s reaches frame 3, the first file again when there are
      // three. The tolerance keeps rounding just under 3 from showing frame 2, and the max keeps a
      // negative t out of the unsigned cast.
      double reached = std::floor((t * duration_ + kTimeTolerance) / delay_);
      frame = std::min(frame, static_cast<uint64_t>(std::max(reached, 0.0)));
    }
    if (frame == shown_) return;
    shown_ = frame;
    sprite_->setTexture(files_[frame % files_.size()]);
  }

 private:
  std::vector<std::string> files_;
  double delay_;
  uint64_t frames_;
  bool restoreFirst_;
  Sprite* sprite_ = nullptr;
  std::string original_;
  uint64_t shown_ = UINT64_MAX;
  bool finished_ = false;
};

}  // namespace

FiniteAction* animate(std::vector<std::string> files, double delay, uint32_t loops,
                      bool restoreFirst) {
  return makeAutoreleased<Animate>(std::move(files), delay, loops, restoreFirst);
}

FiniteAction* animate(const std::string& pattern, int first, int last, double delay, uint32_t loops,
                      bool restoreFirst) {
  std::vector<std::string> files;
  for (int i = first; i <= last; ++i) {
    // The first call only measures. The second writes its closing null over the string's own
    // terminator, hence size() + 1.
    int length = std::snprintf(nullptr, 0, pattern.c_str(), i);
    if (length < 0) break;
    std::string name(static_cast<size_t>(length), '\0');
    std::snprintf(name.data(), name.size() + 1, pattern.c_str(), i);
    files.push_back(std::move(name));
  }
  return animate(std::move(files), delay, loops, restoreFirst);
}

}  // namespace engine::act
