// The floor a frame of the game is measured against: the frame a FrameRecord
// holds, drawn by a bare SDL renderer in a window of its own of the game's
// size. Each frame is cleared, every kept draw copied from a picture of the
// same pixel size to the same rectangle (blended only where the game's draw
// lets what is behind it show) and presented; none of the engine runs in it.
#pragma once

#include <memory>
#include <string>

#include "bench/frame_record.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::platform {
class Media;
}

namespace bench {

class FloorWindow {
 public:
  // Opens the window hidden; it shares the driver the game's window was given.
  explicit FloorWindow(engine::Size size);
  ~FloorWindow();
  FloorWindow(const FloorWindow&) = delete;
  FloorWindow& operator=(const FloorWindow&) = delete;

  [[nodiscard]] bool ready() const { return renderer_ != nullptr; }
  // The SDL render driver's name.
  [[nodiscard]] std::string driver() const;
  // Shows the window over the game's and makes the pictures `record` copies;
  // `media` holds the ones the game keeps by name (its rendered text). The
  // record's textures must live until hide.
  void show(const FrameRecord& record, engine::platform::Media& media);
  // One frame of what show was given: cleared, drawn, presented.
  void frame();
  // Hides the window again and frees the pictures.
  void hide();

 private:
  // The record made ready for SDL: its pictures, clips and draws.
  struct Shown;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Shown> shown_;
};

}  // namespace bench
