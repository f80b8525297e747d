/*
 * Turns the command line into a RunOptions in one walk from left to right, and holds the help
 * text. Options that take a value pull the next argument through one shared lambda, which moves
 * the loop index on. The first bad option ends the walk with an empty result and a message in
 * `error`, which stays as it came on success. A repeated option overwrites the earlier value,
 * except `--java`, whose pairs pile up in order.
 */
#include "engine/options.h"

#include <cerrno>
#include <cstdlib>

namespace engine {

namespace {

// The digit check comes first because strtoll itself would take leading spaces and a sign; "-5",
// "+5" and " 5" all fail here. errno is cleared since strtoll sets it only on failure: a number
// past 9223372036854775807 then shows as ERANGE.
bool parseCount(const std::string& text, long long& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  out = std::strtoll(text.c_str(), nullptr, 10);
  return errno == 0;
}

}  // namespace

std::optional<RunOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
  RunOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // An empty value would read as the option not given: `--data "$DIR"`
    // with DIR unset would run on the player's own store.
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = option + " needs a value";
        return false;
      }
      if (args[i + 1].empty()) {
        error = option + " needs a value, not an empty one";
        return false;
      }
      // Moving `i` on keeps the loop from reading the value as the next option. The value is taken
      // whatever it looks like, so `--trace -` works.
      out = args[++i];
      return true;
    };
    std::string text;
    if (option == "--headless") {
      options.headless = true;
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--assets") {
      if (!value(options.assets)) return std::nullopt;
    } else if (option == "--data") {
      if (!value(options.data)) return std::nullopt;
    } else if (option == "--script") {
      if (!value(options.script)) return std::nullopt;
    } else if (option == "--trace") {
      if (!value(options.trace)) return std::nullopt;
    } else if (option == "--seed") {
      if (!value(text)) return std::nullopt;
      long long seed = 0;
      if (!parseCount(text, seed)) {
        error = "--seed wants a whole number, not '" + text + "'";
        return std::nullopt;
      }
      // The count is never negative, so the cast keeps its value. Assigning fills the optional, so
      // `--seed 0` differs from no seed at all.
      options.seed = static_cast<uint64_t>(seed);
    } else if (option == "--frame") {
      if (!value(text)) return std::nullopt;
      // Only the first 'x' splits: "768x10x4" leaves "10x4" for the height, which the digit check
      // refuses, as it does the empty width of "x1024".
      const size_t x = text.find('x');
      long long width = 0;
      long long height = 0;
      if (x == std::string::npos || !parseCount(text.substr(0, x), width) ||
          !parseCount(text.substr(x + 1), height) || width < 1 || height < 1 || width > 16384 ||
          height > 16384) {
        error = "--frame wants WIDTHxHEIGHT in pixels, not '" + text + "'";
        return std::nullopt;
      }
      options.frame = {static_cast<float>(width), static_cast<float>(height)};
    } else if (option == "--java") {
      if (!value(text)) return std::nullopt;
      const size_t equals = text.find('=');
      // A method name is required but its text may be empty: "a=" pairs "a" with nothing, and
      // "a=b=c" pairs "a" with "b=c".
      if (equals == std::string::npos || equals == 0) {
        error = "--java wants METHOD=TEXT, not '" + text + "'";
        return std::nullopt;
      }
      options.java.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    } else {
      error = "unknown option '" + option + "'";
      return std::nullopt;
    }
  }
  return options;
}

// The default frame size quoted here is set in RunOptions::frame, so the two must change together.
std::string usage() {
  return "usage: brinloft [options]\n"
         "  --headless          no window, no sound device, 1/60 s a frame\n"
         "  --assets DIR        the asset folder (else $BRINLOFT_ASSETS, else assets/ beside "
         "the binary)\n"
         "  --data DIR          where the store lives (else the user's data folder)\n"
         "  --seed N            seed of the random generator (else the clock)\n"
         "  --script FILE       drive the game from a script\n"
         "  --trace FILE        write the trace as JSON Lines ('-' for the standard output)\n"
         "  --frame WxH         frame size in pixels (default 768x1024)\n"
         "  --java METHOD=TEXT  what a Java query method answers (repeatable)\n"
         "  -h, --help          this text\n"
         "exit status: 0 done, 1 a script check or a write failed, 2 a bad option or script "
         "line\n";
}

}  // namespace engine
