// The game's tables for the engine's runner.
#include "app/game.h"

#include "shell/globals.h"

namespace app {

void registerGame() {
  shell::registerGlobals();
  registerScenes();
}

}  // namespace app
