/*
 * Keeps two lists searched by name, one of scene factories and one of getter and setter pairs for
 * globals. Lookups walk a list from the front, and adding replaces a match in place, so names stay
 * unique and an entry keeps its position. Factories, getters and setters run at the time of the
 * call, so the values are current.
 */
#include "engine/registry.h"

#include <algorithm>

namespace engine {

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

void Registry::addScene(const std::string& className, SceneFactory factory) {
  for (auto& [name, existing] : scenes_) {
    if (name == className) {
      existing = std::move(factory);
      return;
    }
  }
  scenes_.emplace_back(className, std::move(factory));
}

Scene* Registry::makeScene(const std::string& className) const {
  // An empty factory gives null just like an unknown name; hasScene() tells the two apart.
  for (const auto& [name, factory] : scenes_) {
    if (name == className) return factory ? factory() : nullptr;
  }
  return nullptr;
}

bool Registry::hasScene(const std::string& className) const {
  return std::any_of(scenes_.begin(), scenes_.end(),
                     [&](const auto& entry) { return entry.first == className; });
}

void Registry::addGlobal(const std::string& name, std::function<nlohmann::json()> get,
                         std::function<bool(const std::string&)> set) {
  for (Global& global : globals_) {
    if (global.name == name) {
      global.get = std::move(get);
      global.set = std::move(set);
      return;
    }
  }
  globals_.push_back({name, std::move(get), std::move(set)});
}

bool Registry::hasGlobal(const std::string& name) const {
  return std::any_of(globals_.begin(), globals_.end(),
                     [&](const Global& global) { return global.name == name; });
}

nlohmann::json Registry::globals() const {
  // Starts as an object so that no globals gives {} and not null. A global without a getter is
  // still listed, with the value null.
  nlohmann::json values = nlohmann::json::object();
  for (const Global& global : globals_) values[global.name] = global.get ? global.get() : nullptr;
  return values;
}

bool Registry::setGlobal(const std::string& name, const std::string& value) {
  for (const Global& global : globals_) {
    // False covers an unknown name, a global without a setter and a value the setter refused.
    if (global.name == name) return global.set && global.set(value);
  }
  return false;
}

void Registry::clear() {
  scenes_.clear();
  globals_.clear();
}

}  // namespace engine
