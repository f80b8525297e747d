// The game binary's runner: one session of the engine, the input a finger
// gives in design points, the node dump. Used by the binary, by its
// script and by tests that drive the game headless.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/options.h"
// Session owns the backend by unique_ptr, so its callers need the whole type.
#include "engine/platform/platform.h"

namespace engine {

class Application;
class Node;
class Scene;

// The running scene's node tree as the dump writes it.
nlohmann::json dumpNode(const Node& node);

// The running scene's nodes whose file is `file` (a sprite's or button's
// picture, a skeleton's name, a particle file), in creation order.
std::vector<Node*> nodesShowing(const std::string& file);
// The k-th of them (from 1), or null.
Node* nodeShowing(const std::string& file, int k = 1);
// The world centre of a node's box, where a finger touches it.
Vec2 worldCentre(const Node& node);

// One run of the engine: sets the engine up from the options on construction,
// tears every singleton down on destruction, so tests can make one per case.
// The registry and the Java stand-in's declared methods outlive it.
//
// Input comes as plain calls in design points, from the script and from tests
// alike. Each call that queues input also runs the frame that delivers it (a
// tap is down, a frame, up, a frame), and `open` runs the frame that enters
// the new scene, so the caller sees their effect.
class Session {
 public:
  explicit Session(RunOptions options, std::unique_ptr<platform::Backend> backend = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Render attributes, then launch finished.
  void launch(Application& app);
  // A whole script, read and checked before any line runs; stops at the
  // first failing line (its number in `message`). The statuses are the
  // script's (engine/script.h), 2 also for a line that does not read.
  int runScript(const std::string& text, std::string& message);
  // The binary's main loop: the options checked and the script read (a bad
  // one stops here, status 2), launch (unless done already), the script,
  // then, in a window, until quit. Writes {"ev":"end"} and closes the trace
  // when it stops; a trace that could not be written makes the status 1.
  int run(Application& app);

  void advance(double seconds);
  void frames(int count);

  void down(Vec2 point);
  void move(Vec2 point);
  // Where the finger last was.
  void up();
  void up(Vec2 point);
  void tap(Vec2 point);
  // Down, `moves` evenly spaced moves over `seconds` (0: one a frame), up.
  void drag(Vec2 from, Vec2 to, double seconds, int moves = 0);
  void back();
  void background();
  void foreground();

  // The same at the world centre (plus `offset`) of the k-th node showing
  // `file`. False, with why in `message`, when there is no such node or the
  // point lies outside the frame, where no finger can reach; then nothing is
  // queued.
  bool tapOn(const std::string& file, int k, std::string& message);
  bool downOn(const std::string& file, int k, std::string& message);
  bool moveOn(const std::string& file, int k, Vec2 offset, std::string& message);
  bool dragOn(const std::string& file, int k, const std::string& file2, int k2, double seconds,
              std::string& message);

  // Replaces the running scene (or runs the first) with a new one of that
  // class; false when the registry cannot make one.
  bool open(const std::string& className);
  // The running scene's tree and the game globals, into the trace.
  void dump();
  // The current frame as a PNG; false when it cannot be written.
  bool screenshot(const std::string& file);
  void quit() { quit_ = true; }
  // Quit, the window closed, the director ended, or the trace failed.
  [[nodiscard]] bool stopped() const;

  [[nodiscard]] const RunOptions& options() const { return options_; }
  [[nodiscard]] platform::Backend& backend() { return *backend_; }

 private:
  // What only the session can judge of its options: that the trace opened,
  // and that each Java answer is for a method the game declared, which it
  // has done by the time the run starts. False, with why in `message`.
  bool checkOptions(std::string& message) const;
  // One frame: platform events, the director's frame, audio, drawing in a window.
  void step();
  // The window's own loop once the script is done: until quit or the window closes.
  void loop();
  // Frame pixels of a design point, through the director's view.
  [[nodiscard]] Vec2 toFrame(Vec2 point) const;
  // The frame pixel a finger touches the node at; nothing (and why) when
  // there is no such node or the pixel lies outside the frame.
  std::optional<Vec2> reach(const std::string& file, int k, Vec2 offset,
                            std::string& message) const;
  void tapPixel(Vec2 pixel);
  void dragPixels(Vec2 from, Vec2 to, double seconds, int moves);

  RunOptions options_;
  std::unique_ptr<platform::Backend> backend_;
  bool opened_ = false;
  // Why the trace could not be opened (it names the script, or cannot be
  // written); the run then stops as for a bad option.
  std::string traceProblem_;
  bool launched_ = false;
  bool quit_ = false;
  bool windowClosed_ = false;
  // The next window frame has dt 0 (start, back from the background).
  bool restartClock_ = true;
  double lastFrameTime_ = 0;
  // Where the last touch was, in frame pixels, for a bare `up`.
  Vec2 finger_;
};

}  // namespace engine
