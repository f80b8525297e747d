// The runner's script: one command a line, `#` starts a comment, points in
// design space, times in seconds. The whole text is read and checked before
// any of it runs, so a bad line anywhere stops the run before the game starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Session;

class Script {
 public:
  // The script in `text`; nothing, with "line N: why" in `message`, when a
  // line is no command, misses or adds an argument, holds a number that does
  // not fit its command, names a scene or global the registry lacks, or a
  // Java method the stand-in does not know.
  static std::optional<Script> read(const std::string& text, std::string& message);

  // Runs the lines in order until one fails or the session stops; the failing
  // line's number and why go into `message`. 0: done; 1: a check failed
  // (`expect-scene`, a `*-on` node that is not there or that no finger can
  // reach, a screenshot that cannot be written); 2: the registry refused the
  // line (a scene its factory cannot make, a value its global does not take).
  int run(Session& session, std::string& message) const;

  struct Command;
  // One checked line: its arguments as written and, for number arguments, their values.
  struct Line {
    int number = 0;
    const Command* command = nullptr;
    std::vector<std::string> words;
    std::vector<double> values;

    [[nodiscard]] bool given(size_t i) const { return i < words.size(); }
    [[nodiscard]] const std::string& word(size_t i) const { return words[i]; }
    [[nodiscard]] double value(size_t i) const { return values[i]; }
    [[nodiscard]] int count(size_t i) const { return static_cast<int>(values[i]); }
    [[nodiscard]] Vec2 point(size_t i) const {
      return {static_cast<float>(values[i]), static_cast<float>(values[i + 1])};
    }
  };

 private:
  std::vector<Line> lines_;
};

}  // namespace engine
