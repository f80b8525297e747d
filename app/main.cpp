// The game binary: options, the game's tables, one session.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/options.h"
#include "engine/runner.h"
#include "engine/trace.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = engine::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "brinloft: %s\n%s", error.c_str(), engine::usage().c_str());
    return 2;
  }
  if (options->help) {
    // Checked to the end, so `--help >/dev/full` is no success.
    if (std::fputs(engine::usage().c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "brinloft: cannot write the options: %s\n", std::strerror(errno));
      return 1;
    }
    return 0;
  }
  app::registerGame();
  app::declareJavaSide();
  // The binary writes its trace out; only tests read it back from memory.
  engine::Trace::instance().setKeepInMemory(false);
  engine::Session session(*options);
  // Made once the trace is open: the game's entry logs as it makes it.
  const auto application = app::makeApplication();
  return session.run(*application);
}
