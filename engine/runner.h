// The game binary's runner: options, the scene and globals table, the script,
// the node dump. Used by the binary and by tests that drive the game headless.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"
// Session owns the backend by unique_ptr, so its callers need the whole type.
#include "engine/platform/platform.h"

namespace engine {

class Application;
class Node;
class Scene;

struct RunOptions {
  bool headless = false;
  std::string assets;
  std::string data;
  std::optional<uint64_t> seed;
  std::string script;
  std::string trace;
  Size frame{768, 1024};
  std::vector<std::pair<std::string, std::string>> java;
  bool help = false;
};

// Parses the binary's options; on a bad one returns nothing and says why.
std::optional<RunOptions> parseOptions(const std::vector<std::string>& args, std::string& error);
[[nodiscard]] std::string usage();

// Scenes by class name and game globals by name. Filled by the game at start;
// the launcher, `open`, `set` and the dump read it. A session leaves it alone:
// the game fills it once per process. Adding a name again replaces its entry.
class Registry {
 public:
  static Registry& instance();
  using SceneFactory = std::function<Scene*()>;
  void addScene(const std::string& className, SceneFactory factory);
  // A new scene of that class, or null when the class is unknown or its factory fails.
  [[nodiscard]] Scene* makeScene(const std::string& className) const;
  [[nodiscard]] bool hasScene(const std::string& className) const;
  void addGlobal(const std::string& name, std::function<nlohmann::json()> get,
                 std::function<bool(const std::string&)> set);
  [[nodiscard]] nlohmann::json globals() const;
  bool setGlobal(const std::string& name, const std::string& value);
  void clear();

 private:
  std::vector<std::pair<std::string, SceneFactory>> scenes_;
  struct Global {
    std::string name;
    std::function<nlohmann::json()> get;
    std::function<bool(const std::string&)> set;
  };
  std::vector<Global> globals_;
};

// The running scene's node tree as the dump writes it.
nlohmann::json dumpNode(const Node& node);

// One run of the engine: sets the engine up from the options on construction,
// tears every singleton down on destruction, so tests can make one per case.
// The registry and the Java stand-in's declared methods outlive it.
//
// Every script command that queues input also runs the frame that delivers it
// (`tap` is down, a frame, up, a frame), and `open` runs the frame that enters
// the new scene, so the next line sees their effect.
class Session {
 public:
  explicit Session(RunOptions options, std::unique_ptr<platform::Backend> backend = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Render attributes, then launch finished.
  void launch(Application& app);
  // One script line. 0: done; 1: a check failed (`expect-scene`, a `*-on`
  // node that is not there, a screenshot that cannot be written); 2: the line
  // does not parse (or names an unknown scene or global).
  int execute(const std::string& line, std::string& message);
  // A whole script; stops at the first failing line (its number in `message`).
  int runScript(const std::string& text, std::string& message);
  // The binary's main loop: launch (unless done already), the script (if any),
  // then, in a window, until quit. Writes {"ev":"end"} when it stops.
  int run(Application& app);

  void advance(double seconds);
  void frames(int count);
  [[nodiscard]] const RunOptions& options() const { return options_; }
  [[nodiscard]] platform::Backend& backend() { return *backend_; }

 private:
  // One frame: platform events, the director's frame, audio, drawing in a window.
  void step();
  [[nodiscard]] bool stopped() const;
  // Frame pixels of a design point, through the director's view.
  [[nodiscard]] Vec2 toFrame(Vec2 point) const;
  void tap(Vec2 pixel);
  // Down, `count` evenly spaced moves over `seconds` (0: one a frame), up.
  void drag(Vec2 from, Vec2 to, double seconds, int count);

  RunOptions options_;
  std::unique_ptr<platform::Backend> backend_;
  bool opened_ = false;
  bool launched_ = false;
  bool quit_ = false;
  bool windowClosed_ = false;
  // The next window frame has dt 0 (start, back from the background).
  bool restartClock_ = true;
  double lastFrameTime_ = 0;
  // Where the last scripted touch was, in frame pixels, for a bare `up`.
  Vec2 finger_;
};

}  // namespace engine
