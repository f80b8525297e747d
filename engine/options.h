// The game binary's command line: what each option asks for, and the text
// `--help` shows. It knows nothing of the game: whether a Java method named
// by `--java` exists is the session's to judge, once the game has declared
// its methods.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"

namespace engine {

// An empty text stands for an option not given: the session then uses its default.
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

}  // namespace engine
