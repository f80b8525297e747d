// What the phone's start-up calls before anything else of the game: it makes
// the one start-up object, which the caller keeps for the whole run.
#include "app/game.h"
#include "engine/log.h"
#include "shell/game_application.h"

namespace app {

std::unique_ptr<engine::Application> makeApplication() {
  engine::logDebug("main", "application entry: creating GameApplication");
  return std::make_unique<GameApplication>();
}

}  // namespace app
