// Scenes (the roots of the stack) and layers (full-screen containers).
// Both are placed by their lower-left corner; their anchor is only the pivot of
// scale and rotation, by default the centre of the visible size.
#pragma once

#include <string>

#include "engine/node.h"

namespace engine {

class Scene : public Node {
 public:
  // className is the game's name for the scene's class; it names the scene
  // in the trace, the dump and `expect-scene`.
  static Scene* create(const std::string& className);
  bool init();
  [[nodiscard]] const std::string& className() const { return className_; }
  [[nodiscard]] const char* typeName() const override { return "scene"; }

 protected:
  explicit Scene(std::string className);

 private:
  std::string className_;
};

class Layer : public Node {
 public:
  static Layer* create();
  virtual bool init();
  [[nodiscard]] const char* typeName() const override { return "layer"; }

 protected:
  Layer();
};

}  // namespace engine
