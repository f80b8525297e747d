/*
 * Expands the one list of globals three times, to define, reset and register the variables, so an
 * entry added there reaches all three. Registration picks an add overload by the variable's type.
 * Each overload gives the registry a getter that yields JSON and a setter that takes text and
 * returns false when it refuses it. The closures hold a reference to the variable, so a read shows
 * its present value.
 */
#include "shell/globals.h"

#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/registry.h"

#define BRINLOFT_DEFINE_GLOBAL(type, name, start) type name = start;
BRINLOFT_GLOBALS(BRINLOFT_DEFINE_GLOBAL)
#undef BRINLOFT_DEFINE_GLOBAL

namespace shell {

void resetGameState() {
// The start value {} works in an assignment too: for LevelValue it sets all 20 counts back to 0.
#define BRINLOFT_RESET_GLOBAL(type, name, start) name = start;
  BRINLOFT_GLOBALS(BRINLOFT_RESET_GLOBAL)
#undef BRINLOFT_RESET_GLOBAL
}

namespace {

// Leaves `out` as it was unless the whole text is a number.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  T value{};
  // An empty text or a number out of range comes back as an error. The end pointer catches the
  // rest: "12x" stops at the x and is refused rather than read as 12.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

template <class T>
void addNumber(const char* name, T& variable) {
  engine::Registry::instance().addGlobal(
      name, [&variable] { return nlohmann::json(variable); },
      [&variable](const std::string& text) { return parseNumber(text, variable); });
}

void add(const char* name, int& variable) { addNumber(name, variable); }

void add(const char* name, float& variable) { addNumber(name, variable); }

bool parseFlag(const std::string& text, bool& out) {
  if (text == "1" || text == "true") {
    out = true;
  } else if (text == "0" || text == "false") {
    out = false;
  } else {
    return false;
  }
  return true;
}

void add(const char* name, bool& variable) {
  engine::Registry::instance().addGlobal(
      name, [&variable] { return nlohmann::json(variable ? 1 : 0); },
      [&variable](const std::string& text) { return parseFlag(text, variable); });
}

void add(const char* name, std::atomic<bool>& variable) {
  engine::Registry::instance().addGlobal(
      name, [&variable] { return nlohmann::json(variable.load() ? 1 : 0); },
      [&variable](const std::string& text) {
        // Parsed into a plain bool first, so the atomic gets one store, and only for accepted
        // text.
        bool flag = false;
        if (!parseFlag(text, flag)) return false;
        variable = flag;
        return true;
      });
}

// Sizes are written "WxH", as the runner's frame option is.
void add(const char* name, engine::Size& variable) {
  engine::Registry::instance().addGlobal(
      name,
      [&variable] {
        return nlohmann::json{variable.width, variable.height};
      },
      [&variable](const std::string& text) {
        // "768x1024" gives width 768 and height 1024. "768x" leaves an empty height, which
        // parseNumber refuses, and the variable keeps its old size.
        auto cross = text.find('x');
        engine::Size size;
        if (cross == std::string::npos || !parseNumber(text.substr(0, cross), size.width) ||
            !parseNumber(text.substr(cross + 1), size.height)) {
          return false;
        }
        variable = size;
        return true;
      });
}

// A JSON array of at most all the counts, from index 0.
void add(const char* name, LevelCounts& variable) {
  engine::Registry::instance().addGlobal(
      name, [&variable] { return nlohmann::json(variable); },
      [&variable](const std::string& text) {
        // With exceptions off, malformed text yields a discarded value, which is no array. All
        // elements are checked before the first is written, so a refusal changes nothing; "[3,5]"
        // sets indices 0 and 1 and leaves the others.
        auto value = nlohmann::json::parse(text, nullptr, false);
        if (!value.is_array() || value.size() > variable.size()) return false;
        for (const auto& count : value) {
          if (!count.is_number_integer()) return false;
        }
        for (size_t i = 0; i < value.size(); ++i) variable[i] = value[i].get<int>();
        return true;
      });
}

// Whether a listener is set; nothing a script could point it at.
void add(const char* name, std::atomic<VessoraRewardListener*>& variable) {
  engine::Registry::instance().addGlobal(
      name, [&variable] { return nlohmann::json(variable.load() != nullptr); },
      [](const std::string&) { return false; });
}

}  // namespace

void registerGlobals() {
#define BRINLOFT_REGISTER_GLOBAL(type, name, start) add(#name, name);
  BRINLOFT_GLOBALS(BRINLOFT_REGISTER_GLOBAL)
#undef BRINLOFT_REGISTER_GLOBAL
  // The toolkit object: there for the dump, nothing to set.
  engine::Registry::instance().addGlobal(
      "Gen", [] { return nlohmann::json("GeneratorClass2"); },
      [](const std::string&) { return false; });
}

}  // namespace shell
