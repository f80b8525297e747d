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

namespace engine {

class Application;
class Node;
class Scene;

namespace platform {
class Backend;
}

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
// the launcher, `open`, `set` and the dump read it.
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
class Session {
 public:
  explicit Session(RunOptions options, std::unique_ptr<platform::Backend> backend = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Render attributes, then launch finished.
  void launch(Application& app);
  // One script line. 0: done; 1: an `expect-` failed; 2: the line does not parse.
  int execute(const std::string& line, std::string& message);
  // A whole script; stops at the first failing line (its number in `message`).
  int runScript(const std::string& text, std::string& message);
  // The binary's main loop: the script (if any), then, in a window, until quit.
  int run(Application& app);

  void advance(double seconds);
  void frames(int count);
  [[nodiscard]] const RunOptions& options() const { return options_; }
  [[nodiscard]] platform::Backend& backend() { return *backend_; }

 private:
  RunOptions options_;
  std::unique_ptr<platform::Backend> backend_;
};

}  // namespace engine
