// What the binary and the game tests need of the game: its tables and its start-up object.
#pragma once

#include <memory>

#include "engine/application.h"

namespace app {

// Fills the engine's registry: every scene class by name, every game global.
void registerGame();
// The scene classes, one line each (scene_table.cpp).
void registerScenes();
// Declares to the Java stand-in every static Java method the game calls.
void declareJavaSide();
// The game's start-up object.
std::unique_ptr<engine::Application> makeApplication();

}  // namespace app
