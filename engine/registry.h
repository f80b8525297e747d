// Scenes by class name and game globals by name. The game fills it at start;
// the launcher opens scenes through it, and the runner's `open`, `set` and
// dump read it. A run of the engine leaves it alone: the game fills it once
// per process. Adding a name again replaces its entry.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Scene;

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
  [[nodiscard]] bool hasGlobal(const std::string& name) const;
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

}  // namespace engine
