/*
 * Turns script text into checked lines and plays them on a session. A table gives every command
 * its name, the kinds of its arguments and a handler. Reading splits a line into words, finds the
 * command's row and checks each word against the kind in its place, keeping the word and its
 * number under the same index. Running then passes the lines in order to their handlers, which
 * pick arguments by that index without checking again. A handler returns 0 to go on; another
 * status ends the script.
 */
#include "engine/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/director.h"
#include "engine/java.h"
#include "engine/registry.h"
#include "engine/runner.h"
#include "engine/scene.h"

namespace engine {

namespace {

// Far beyond any frame, yet every pixel of it fits an integer on the largest frame.
constexpr double kFarthest = 1e6;
// A day of virtual time; a longer wait is a slip of the pen, not a test.
constexpr double kLongestWait = 86400;
// 5,184,000, a day at sixty frames a second; it fits the int that Line::count makes of it.
constexpr double kMostFrames = kLongestWait * 60;
// A drag's moves may all fall into one frame, and that frame holds them all at once.
constexpr double kMostMoves = 10000;
constexpr double kMostNodes = 1e6;

// How a word is judged when the script is read. Word and Text take anything, but a Text must be
// the last required argument, because readLine looks for it there and gives it the rest of the
// line, spaces included.
enum class Kind {
  Coordinate,
  Seconds,
  Frames,
  Moves,
  Index,
  Word,
  Scene,
  Global,
  Method,
  Text,
  Back
};

// The name is what usage and error messages show. For Kind::Back it is also the very word the
// script must hold.
struct Arg {
  const char* name;
  Kind kind;
};

constexpr Arg kX{"X", Kind::Coordinate};
constexpr Arg kY{"Y", Kind::Coordinate};
constexpr Arg kX1{"X1", Kind::Coordinate};
constexpr Arg kY1{"Y1", Kind::Coordinate};
constexpr Arg kX2{"X2", Kind::Coordinate};
constexpr Arg kY2{"Y2", Kind::Coordinate};
constexpr Arg kDX{"DX", Kind::Coordinate};
constexpr Arg kDY{"DY", Kind::Coordinate};
constexpr Arg kS{"S", Kind::Seconds};
constexpr Arg kFrames{"N", Kind::Frames};
constexpr Arg kMoves{"N", Kind::Moves};
constexpr Arg kFile{"FILE", Kind::Word};
constexpr Arg kK{"K", Kind::Index};
constexpr Arg kFile2{"FILE2", Kind::Word};
constexpr Arg kK2{"K2", Kind::Index};
constexpr Arg kBack{"back", Kind::Back};
constexpr Arg kMethod{"METHOD", Kind::Method};
constexpr Arg kText{"TEXT", Kind::Text};
constexpr Arg kGlobal{"NAME", Kind::Global};
constexpr Arg kValue{"VALUE", Kind::Word};
constexpr Arg kScene{"SCENE", Kind::Scene};
constexpr Arg kName{"NAME", Kind::Word};

using Line = Script::Line;

int reached(bool done) { return done ? 0 : 1; }

// The handlers share one signature so the table can hold plain function pointers. The indexes they
// use are positions in their table row, required arguments first, so a change to a row needs the
// same change here.
int runWait(Session& session, const Line& line, std::string&) {
  session.advance(line.value(0));
  return 0;
}
int runFrames(Session& session, const Line& line, std::string&) {
  session.frames(line.count(0));
  return 0;
}
int runDown(Session& session, const Line& line, std::string&) {
  session.down(line.point(0));
  return 0;
}
int runMove(Session& session, const Line& line, std::string&) {
  session.move(line.point(0));
  return 0;
}
int runUp(Session& session, const Line& line, std::string&) {
  if (line.given(0))
    session.up(line.point(0));
  else
    session.up();
  return 0;
}
int runTap(Session& session, const Line& line, std::string&) {
  session.tap(line.point(0));
  return 0;
}
int runDrag(Session& session, const Line& line, std::string&) {
  // Indexes 0 to 3 are the two points, 4 the seconds, 5 the moves. Without a count it passes 0,
  // which the session takes as one move a frame.
  session.drag(line.point(0), line.point(2), line.value(4), line.given(5) ? line.count(5) : 0);
  return 0;
}
int runTapOn(Session& session, const Line& line, std::string& message) {
  return reached(session.tapOn(line.word(0), line.given(1) ? line.count(1) : 1, message));
}
int runDownOn(Session& session, const Line& line, std::string& message) {
  return reached(session.downOn(line.word(0), line.count(1), message));
}
int runMoveOn(Session& session, const Line& line, std::string& message) {
  const Vec2 offset = line.given(2) ? line.point(2) : Vec2();
  return reached(session.moveOn(line.word(0), line.count(1), offset, message));
}
int runDragOn(Session& session, const Line& line, std::string& message) {
  return reached(session.dragOn(line.word(0), line.count(1), line.word(2), line.count(3),
                                line.value(4), message));
}
int runKey(Session& session, const Line&, std::string&) {
  session.back();
  return 0;
}
int runBackground(Session& session, const Line&, std::string&) {
  session.background();
  return 0;
}
int runForeground(Session& session, const Line&, std::string&) {
  session.foreground();
  return 0;
}
int runJava(Session&, const Line& line, std::string&) {
  java::StandIn::instance().setAnswer(line.word(0), line.word(1));
  return 0;
}
int runSet(Session&, const Line& line, std::string& message) {
  // Reading only made sure the global exists; whether it takes this value shows here, when earlier
  // lines have already run.
  if (Registry::instance().setGlobal(line.word(0), line.word(1))) return 0;
  message = "no global " + line.word(0) + " takes '" + line.word(1) + "'";
  return 2;
}
int runOpen(Session& session, const Line& line, std::string& message) {
  if (session.open(line.word(0))) return 0;
  message = "no scene " + line.word(0) + " can be made";
  return 2;
}
int runExpectScene(Session&, const Line& line, std::string& message) {
  const Scene* scene = Director::instance().runningScene();
  const std::string running = scene ? scene->className() : "no scene";
  if (running == line.word(0)) return 0;
  message = "expected scene " + line.word(0) + ", running " + running;
  return 1;
}
int runDump(Session& session, const Line&, std::string&) {
  session.dump();
  return 0;
}
int runScreenshot(Session& session, const Line& line, std::string& message) {
  if (session.screenshot(line.word(0))) return 0;
  message = "cannot write screenshot " + line.word(0);
  return 1;
}
int runQuit(Session& session, const Line&, std::string&) {
  session.quit();
  return 0;
}

}  // namespace

struct Script::Command {
  const char* name;
  std::vector<Arg> required;
  // Given all together or not at all.
  std::vector<Arg> optional;
  int (*run)(Session&, const Line&, std::string& message);
};

namespace {

const std::vector<Script::Command>& commands() {
  // Built on first use and never changed: checked lines keep pointers to its elements, which must
  // stay valid for as long as a script is around.
  static const std::vector<Script::Command> table{
      {"wait", {kS}, {}, runWait},
      {"frames", {kFrames}, {}, runFrames},
      {"down", {kX, kY}, {}, runDown},
      {"move", {kX, kY}, {}, runMove},
      {"up", {}, {kX, kY}, runUp},
      {"tap", {kX, kY}, {}, runTap},
      {"drag", {kX1, kY1, kX2, kY2, kS}, {kMoves}, runDrag},
      {"tap-on", {kFile}, {kK}, runTapOn},
      {"down-on", {kFile, kK}, {}, runDownOn},
      {"move-on", {kFile, kK}, {kDX, kDY}, runMoveOn},
      {"drag-on", {kFile, kK, kFile2, kK2, kS}, {}, runDragOn},
      {"key", {kBack}, {}, runKey},
      {"background", {}, {}, runBackground},
      {"foreground", {}, {}, runForeground},
      {"java", {kMethod, kText}, {}, runJava},
      {"set", {kGlobal, kValue}, {}, runSet},
      {"open", {kScene}, {}, runOpen},
      {"expect-scene", {kName}, {}, runExpectScene},
      {"dump", {}, {}, runDump},
      {"screenshot", {kFile}, {}, runScreenshot},
      {"quit", {}, {}, runQuit},
  };
  return table;
}

const Script::Command* commandNamed(const std::string& name) {
  for (const Script::Command& command : commands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

// Builds the argument list for an error: "X1 Y1 X2 Y2 S [N]" for drag, "[X Y]" for up, "nothing"
// for quit. One pair of brackets holds all optional arguments, since they go together.
std::string usage(const Script::Command& command) {
  std::string text;
  for (const Arg& arg : command.required) text += std::string(text.empty() ? "" : " ") + arg.name;
  for (size_t i = 0; i < command.optional.size(); ++i) {
    text += std::string(text.empty() ? "" : " ") + (i == 0 ? "[" : "") + command.optional[i].name;
  }
  if (!command.optional.empty()) text += "]";
  return text.empty() ? "nothing" : text;
}

bool parseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod stops at the first character it cannot use, so "1.5s" fails the test that the whole
  // word was read. It also reads "inf" and "nan" and turns a huge number into infinity; isfinite
  // refuses those.
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

bool parseCount(const std::string& text, double& out) {
  // Digits alone: a sign, a point or an exponent is refused, so "1e3" is a number but no count.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // strtoll reports overflow through errno and does not reset it on success, so an older error
  // would otherwise look like this one's.
  errno = 0;
  out = static_cast<double>(std::strtoll(text.c_str(), nullptr, 10));
  return errno == 0;
}

std::string bounds(double low, double high) {
  std::ostringstream out;
  // Fixed with no decimals, or the stream would write 1000000 as 1e+06.
  out << std::fixed;
  out.precision(0);
  out << low << " to " << high;
  return out.str();
}

// Checks one argument as written; on a bad one says why.
bool check(const Arg& arg, const std::string& word, double& value, std::string& why) {
  const auto within = [&](bool whole, double low, double high) {
    if ((whole ? parseCount(word, value) : parseNumber(word, value)) && value >= low &&
        value <= high) {
      return true;
    }
    why = std::string(arg.name) + (whole ? " is a whole number from " : " is a number from ") +
          bounds(low, high) + ", not '" + word + "'";
    return false;
  };
  // Arguments that are no numbers keep 0, so a line's values stay in step with its words.
  value = 0;
  switch (arg.kind) {
    case Kind::Coordinate:
      return within(false, -kFarthest, kFarthest);
    case Kind::Seconds:
      return within(false, 0, kLongestWait);
    case Kind::Frames:
      return within(true, 0, kMostFrames);
    case Kind::Moves:
      return within(true, 1, kMostMoves);
    case Kind::Index:
      return within(true, 1, kMostNodes);
    case Kind::Scene:
      if (Registry::instance().hasScene(word)) return true;
      why = "no scene " + word;
      return false;
    case Kind::Global:
      if (Registry::instance().hasGlobal(word)) return true;
      why = "no global " + word;
      return false;
    case Kind::Method:
      return java::StandIn::instance().takesAnswer(word, why);
    case Kind::Back:
      if (word == arg.name) return true;
      why = "knows only 'key back'";
      return false;
    case Kind::Word:
    case Kind::Text:
      return true;
  }
  return false;
}

// The text after the first `skip` words of `line`, without the comment and the
// spaces around it; it may be empty.
std::string rest(const std::string& line, size_t skip) {
  // Starts from the raw line, because splitting into words has lost the spacing: after two words
  // of "java m a  b # c" the rest is "a  b".
  std::istringstream in(line.substr(0, line.find('#')));
  std::string word;
  for (size_t i = 0; i < skip; ++i) in >> word;
  in >> std::ws;
  std::string text;
  std::getline(in, text);
  // For an empty text the search finds nothing, npos + 1 wraps to 0 and the erase starts at the
  // front.
  text.erase(text.find_last_not_of(" \t\r") + 1);
  return text;
}

// One line of the text: nothing to run (blank or a comment), a checked line, or why it is bad.
std::optional<Script::Line> readLine(const std::string& text, int number, std::string& why) {
  // The comment starts at the first # wherever it stands, even inside a word, so no argument can
  // hold one.
  std::istringstream in(text.substr(0, text.find('#')));
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  // Returning nothing with `why` left empty means there is nothing to run; read tells a bad line
  // by a filled `why`.
  if (words.empty()) return std::nullopt;
  Script::Line line;
  line.number = number;
  line.command = commandNamed(words[0]);
  if (!line.command) {
    why = "unknown command '" + words[0] + "'";
    return std::nullopt;
  }
  const Script::Command& command = *line.command;
  const std::string name = "'" + words[0] + "': ";
  words.erase(words.begin());
  const bool takesText = !command.required.empty() && command.required.back().kind == Kind::Text;
  // Puts the whole remaining text in the last place. For java, with two required arguments, one
  // word is enough: the words shrink to the method, and rest skips the command and the method.
  // With nothing after them the text is empty. Too few words fail the count below.
  if (takesText && words.size() + 1 >= command.required.size()) {
    words.resize(command.required.size() - 1);
    words.push_back(rest(text, command.required.size()));
  }
  const size_t least = command.required.size();
  // Two counts are right: just the required arguments, or those and all optional ones. "up 5" has
  // one of its two and is refused.
  if (words.size() != least && words.size() != least + command.optional.size()) {
    why = name + "wants " + usage(command);
    return std::nullopt;
  }
  line.values.resize(words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    const Arg& arg = i < least ? command.required[i] : command.optional[i - least];
    std::string bad;
    if (!check(arg, words[i], line.values[i], bad)) {
      why = name + bad;
      return std::nullopt;
    }
  }
  line.words = std::move(words);
  return line;
}

}  // namespace

std::optional<Script> Script::read(const std::string& text, std::string& message) {
  Script script;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank lines and comments count too, so the number in a message is the line's place in the
    // text.
    ++number;
    std::string why;
    if (auto checked = readLine(line, number, why)) {
      script.lines_.push_back(std::move(*checked));
    } else if (!why.empty()) {
      message = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
  }
  return script;
}

int Script::run(Session& session, std::string& message) const {
  for (const Line& line : lines_) {
    // Asked before every line, so `quit` or a closed window skips the rest; that still counts as
    // done, status 0.
    if (session.stopped()) break;
    std::string why;
    if (const int status = line.command->run(session, line, why)) {
      message = "line " + std::to_string(line.number) + ": " +
                (status == 2 ? "'" + std::string(line.command->name) + "': " : "") + why;
      return status;
    }
  }
  return 0;
}

}  // namespace engine
