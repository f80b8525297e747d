#include "engine/runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/application.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/java.h"
#include "engine/node.h"
#include "engine/platform/platform.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/trace.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessFrame = 1.0 / 60;
constexpr double kLongestFrame = 0.1;
constexpr const char* kTitle = "Brinloft";

bool parseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

bool parseCount(const std::string& text, long long& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  out = std::strtoll(text.c_str(), nullptr, 10);
  return errno == 0;
}

int frameCount(double seconds) { return static_cast<int>(std::llround(seconds / kHeadlessFrame)); }

// Dump numbers are floats; four decimals keep them readable and stable.
double number(float value) {
  const double rounded = std::round(static_cast<double>(value) * 1e4) / 1e4;
  return rounded == 0 ? 0.0 : rounded;
}

nlohmann::json rect(const Rect& r) {
  return {{"x", number(r.origin.x)},
          {"y", number(r.origin.y)},
          {"w", number(r.size.width)},
          {"h", number(r.size.height)}};
}

// Skeletons answer their box in their own space; every other node in its parent's.
Transform boxToWorld(const Node& node) {
  if (std::string_view(node.typeName()) == "skeleton") return node.nodeToWorldTransform();
  return node.parent() ? node.parent()->nodeToWorldTransform() : Transform::identity();
}

void collect(Node* node, const std::string& file, std::vector<Node*>& out) {
  if (node->fileName() == file) out.push_back(node);
  for (Node* child : node->children()) collect(child, file, out);
}

// The K-th node (from 1, in creation order) of the running scene showing `file`.
Node* nodeShowing(const std::string& file, long long k) {
  Scene* scene = Director::instance().runningScene();
  if (!scene || k < 1) return nullptr;
  std::vector<Node*> found;
  collect(scene, file, found);
  std::sort(found.begin(), found.end(),
            [](const Node* a, const Node* b) { return a->serial() < b->serial(); });
  return k <= static_cast<long long>(found.size()) ? found[k - 1] : nullptr;
}

Vec2 worldCentre(const Node& node) { return boxToWorld(node).apply(node.boundingBox().center()); }

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

std::string defaultAssets() {
  if (const char* env = std::getenv("BRINLOFT_ASSETS"); env && *env) return env;
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("assets") : (binary.parent_path() / "assets").string();
}

std::string defaultData() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "brinloft").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "brinloft").string();
  return "brinloft-data";
}

}  // namespace

// --- Options. ---

std::optional<RunOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
  RunOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = option + " needs a value";
        return false;
      }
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
      options.seed = static_cast<uint64_t>(seed);
    } else if (option == "--frame") {
      if (!value(text)) return std::nullopt;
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
         "exit status: 0 done, 1 a script check failed, 2 a bad option or script line\n";
}

// --- The registry. ---

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

void Registry::addScene(const std::string& className, SceneFactory factory) {
  for (auto& [name, existing] : scenes_) {
    if (name == className) {
      existing = std::move(factory);
      return;
    }
  }
  scenes_.emplace_back(className, std::move(factory));
}

Scene* Registry::makeScene(const std::string& className) const {
  for (const auto& [name, factory] : scenes_) {
    if (name == className) return factory ? factory() : nullptr;
  }
  return nullptr;
}

bool Registry::hasScene(const std::string& className) const {
  return std::any_of(scenes_.begin(), scenes_.end(),
                     [&](const auto& entry) { return entry.first == className; });
}

void Registry::addGlobal(const std::string& name, std::function<nlohmann::json()> get,
                         std::function<bool(const std::string&)> set) {
  for (Global& global : globals_) {
    if (global.name == name) {
      global.get = std::move(get);
      global.set = std::move(set);
      return;
    }
  }
  globals_.push_back({name, std::move(get), std::move(set)});
}

nlohmann::json Registry::globals() const {
  nlohmann::json values = nlohmann::json::object();
  for (const Global& global : globals_) values[global.name] = global.get ? global.get() : nullptr;
  return values;
}

bool Registry::setGlobal(const std::string& name, const std::string& value) {
  for (const Global& global : globals_) {
    if (global.name == name) return global.set && global.set(value);
  }
  return false;
}

void Registry::clear() {
  scenes_.clear();
  globals_.clear();
}

// --- The dump. ---

nlohmann::json dumpNode(const Node& node) {
  const Rect box = node.boundingBox();
  nlohmann::json children = nlohmann::json::array();
  for (const Node* child : node.children()) children.push_back(dumpNode(*child));
  nlohmann::json out = {{"type", node.typeName()},
                        {"tag", node.tag()},
                        {"x", number(node.x())},
                        {"y", number(node.y())},
                        {"sx", number(node.scaleX())},
                        {"sy", number(node.scaleY())},
                        {"rot", number(node.rotation())},
                        {"opacity", node.opacity()},
                        {"visible", node.isVisible()},
                        {"z", node.localZOrder()},
                        {"box", rect(box)},
                        {"world", rect(boxToWorld(node).apply(box))},
                        {"actions", node.numberOfRunningActions()},
                        {"children", std::move(children)}};
  node.describe(out);
  return out;
}

// --- The session. ---

Session::Session(RunOptions options, std::unique_ptr<platform::Backend> backend)
    : options_(std::move(options)), backend_(std::move(backend)) {
  Trace& trace = Trace::instance();
  trace.clear();
  trace.open(options_.trace);
  Assets::instance().setRoot(options_.assets.empty() ? defaultAssets() : options_.assets);
  Store::instance().open(options_.data.empty() ? defaultData() : options_.data);
  Random::instance().seed(options_.seed.value_or(
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())));
  for (const auto& [method, text] : options_.java)
    java::StandIn::instance().setAnswer(method, text);

  if (!backend_) backend_ = options_.headless ? platform::makeHeadless() : platform::makeWindow();
  opened_ = backend_->open(kTitle, options_.frame);
  platform::setCurrent(backend_.get());
  Audio::instance().setSink(&backend_->audio());

  RenderView* view = RenderView::create(kTitle);
  const Size frame = backend_->frameSize();
  view->setFrameSize(frame.width > 0 && frame.height > 0 ? frame : options_.frame);
  Director::instance().setRenderView(view);
}

Session::~Session() {
  // Scenes and textures (which may hold renderer handles) go before the backend.
  Director::instance().reset();
  Audio::instance().reset();
  Store::instance().reset();
  java::StandIn::instance().reset();
  Assets::instance().reset();
  platform::setCurrent(nullptr);
  backend_.reset();
  Trace::instance().close();
}

void Session::launch(Application& app) {
  launched_ = true;
  app.initRenderAttributes();
  app.applicationDidFinishLaunching();
}

bool Session::stopped() const { return quit_ || windowClosed_ || Director::instance().hasEnded(); }

Vec2 Session::toFrame(Vec2 point) const {
  if (const RenderView* view = Director::instance().renderView()) return view->designToFrame(point);
  return {point.x, options_.frame.height - point.y};
}

void Session::step() {
  Director& director = Director::instance();
  std::vector<platform::Event> events;
  backend_->poll(events);
  for (const platform::Event& event : events) {
    Application* app = Application::instance();
    switch (event.kind) {
      case platform::EventKind::TouchDown:
        director.queueTouchDown(event.pixel);
        break;
      case platform::EventKind::TouchMove:
        director.queueTouchMove(event.pixel);
        break;
      case platform::EventKind::TouchUp:
        director.queueTouchUp(event.pixel);
        break;
      case platform::EventKind::Back:
        director.queueKey(kKeyBack);
        break;
      case platform::EventKind::Background:
        if (app) app->applicationDidEnterBackground();
        break;
      case platform::EventKind::Foreground:
        if (app) app->applicationWillEnterForeground();
        break;
      case platform::EventKind::Quit:
        windowClosed_ = true;
        break;
    }
  }

  const bool headless = backend_->headless();
  const double start = headless ? 0 : backend_->now();
  double dt = kHeadlessFrame;
  if (!headless) {
    dt = restartClock_ ? 0 : std::clamp(start - lastFrameTime_, 0.0, kLongestFrame);
    lastFrameTime_ = start;
    restartClock_ = false;
  }
  if (director.isAnimating()) {
    Renderer* renderer = headless ? nullptr : backend_->renderer();
    director.frame(dt, renderer);
    if (renderer) backend_->present();
  } else {
    // The loop is stopped: time stands still, and the first frame back has dt 0.
    restartClock_ = true;
  }
  if (!headless) backend_->waitForFrame(director.animationInterval());
}

void Session::frames(int count) {
  for (int i = 0; i < count && !stopped(); ++i) step();
}

void Session::advance(double seconds) {
  if (backend_->headless()) {
    frames(frameCount(seconds));
    return;
  }
  const double end = backend_->now() + seconds;
  while (!stopped() && backend_->now() < end) step();
}

void Session::tap(Vec2 pixel) {
  Director::instance().queueTouchDown(pixel);
  step();
  Director::instance().queueTouchUp(pixel);
  step();
  finger_ = pixel;
}

void Session::drag(Vec2 from, Vec2 to, double seconds, int count) {
  Director& director = Director::instance();
  director.queueTouchDown(from);
  step();
  const int total = frameCount(seconds);
  const int moves = count > 0 ? count : std::max(1, total);
  int done = 0;
  for (int i = 1; i <= moves && !stopped(); ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(moves);
    director.queueTouchMove(from + (to - from) * f);
    const int due = static_cast<int>(std::llround(static_cast<double>(i) * total / moves));
    for (; done < due && !stopped(); ++done) step();
  }
  director.queueTouchUp(to);
  step();
  finger_ = to;
}

int Session::execute(const std::string& line, std::string& message) {
  const std::vector<std::string> w = words(line);
  if (w.empty()) return 0;
  const std::string& command = w[0];
  const size_t n = w.size();
  Director& director = Director::instance();

  const auto bad = [&](const std::string& why) {
    message = "'" + command + "': " + why;
    return 2;
  };
  const auto failed = [&](const std::string& why) {
    message = why;
    return 1;
  };
  // Numbers from w[first], as many as `out` holds.
  const auto numbers = [&](size_t first, std::vector<double>& out) {
    for (size_t i = 0; i < out.size(); ++i) {
      if (first + i >= n || !parseNumber(w[first + i], out[i])) return false;
    }
    return true;
  };
  const auto point = [](const std::vector<double>& v, size_t i) {
    return Vec2(static_cast<float>(v[i]), static_cast<float>(v[i + 1]));
  };
  // The K-th node showing a file, from w[first] (FILE) and w[first + 1] (K, default 1).
  const auto target = [&](size_t first, bool kRequired, Node*& node) {
    long long k = 1;
    if (first >= n || (kRequired && first + 1 >= n)) return bad("wants FILE K");
    if (first + 1 < n && !parseCount(w[first + 1], k)) return bad("K is a count from 1");
    node = nodeShowing(w[first], k);
    if (!node) return failed("no node " + std::to_string(k) + " showing " + w[first]);
    return 0;
  };

  if (command == "wait" || command == "frames") {
    std::vector<double> v(1);
    if (n != 2 || !numbers(1, v) || v[0] < 0) return bad("wants one number, not negative");
    if (command == "wait") {
      advance(v[0]);
    } else {
      long long count = 0;
      if (!parseCount(w[1], count)) return bad("wants a whole number of frames");
      frames(static_cast<int>(count));
    }
    return 0;
  }
  if (command == "down" || command == "move") {
    std::vector<double> v(2);
    if (n != 3 || !numbers(1, v)) return bad("wants X Y");
    finger_ = toFrame(point(v, 0));
    if (command == "down")
      director.queueTouchDown(finger_);
    else
      director.queueTouchMove(finger_);
    step();
    return 0;
  }
  if (command == "up") {
    std::vector<double> v(2);
    if (n != 1 && (n != 3 || !numbers(1, v))) return bad("wants nothing or X Y");
    if (n == 3) finger_ = toFrame(point(v, 0));
    director.queueTouchUp(finger_);
    step();
    return 0;
  }
  if (command == "tap") {
    std::vector<double> v(2);
    if (n != 3 || !numbers(1, v)) return bad("wants X Y");
    tap(toFrame(point(v, 0)));
    return 0;
  }
  if (command == "drag") {
    std::vector<double> v(5);
    if ((n != 6 && n != 7) || !numbers(1, v) || v[4] < 0) return bad("wants X1 Y1 X2 Y2 S [N]");
    long long count = 0;
    if (n == 7 && (!parseCount(w[6], count) || count < 1)) return bad("N is a count from 1");
    drag(toFrame(point(v, 0)), toFrame(point(v, 2)), v[4], static_cast<int>(count));
    return 0;
  }
  if (command == "tap-on") {
    Node* node = nullptr;
    if (n > 3) return bad("wants FILE [K]");
    if (const int status = target(1, false, node)) return status;
    tap(toFrame(worldCentre(*node)));
    return 0;
  }
  if (command == "down-on") {
    Node* node = nullptr;
    if (n != 3) return bad("wants FILE K");
    if (const int status = target(1, true, node)) return status;
    finger_ = toFrame(worldCentre(*node));
    director.queueTouchDown(finger_);
    step();
    return 0;
  }
  if (command == "move-on") {
    Node* node = nullptr;
    std::vector<double> v(2, 0.0);
    if ((n != 3 && n != 5) || (n == 5 && !numbers(3, v))) return bad("wants FILE K [DX DY]");
    if (const int status = target(1, true, node)) return status;
    finger_ = toFrame(worldCentre(*node) + point(v, 0));
    director.queueTouchMove(finger_);
    step();
    return 0;
  }
  if (command == "drag-on") {
    Node* from = nullptr;
    Node* to = nullptr;
    std::vector<double> v(1);
    if (n != 6 || !numbers(5, v) || v[0] < 0) return bad("wants FILE K FILE2 K2 S");
    if (const int status = target(1, true, from)) return status;
    if (const int status = target(3, true, to)) return status;
    drag(toFrame(worldCentre(*from)), toFrame(worldCentre(*to)), v[0], 0);
    return 0;
  }
  if (command == "key") {
    if (n != 2 || w[1] != "back") return bad("knows only 'key back'");
    director.queueKey(kKeyBack);
    step();
    return 0;
  }
  if (command == "background" || command == "foreground") {
    if (n != 1) return bad("takes nothing");
    if (Application* app = Application::instance()) {
      if (command == "background")
        app->applicationDidEnterBackground();
      else
        app->applicationWillEnterForeground();
    }
    return 0;
  }
  if (command == "java") {
    if (n < 2) return bad("wants METHOD TEXT");
    // The text is the rest of the line after the method, and may be empty.
    std::istringstream in(line.substr(0, line.find('#')));
    std::string skipped;
    std::string text;
    in >> skipped >> skipped >> std::ws;
    std::getline(in, text);
    text.erase(text.find_last_not_of(" \t\r") + 1);
    java::StandIn::instance().setAnswer(w[1], text);
    return 0;
  }
  if (command == "set") {
    if (n != 3) return bad("wants NAME VALUE");
    if (!Registry::instance().setGlobal(w[1], w[2])) {
      return bad("no global " + w[1] + " takes '" + w[2] + "'");
    }
    return 0;
  }
  if (command == "open") {
    if (n != 2) return bad("wants SCENE");
    Scene* scene = Registry::instance().makeScene(w[1]);
    if (!scene) return bad("no scene " + w[1] + " can be made");
    if (director.runningScene())
      director.replaceScene(scene);
    else
      director.runWithScene(scene);
    step();
    return 0;
  }
  if (command == "expect-scene") {
    if (n != 2) return bad("wants NAME");
    const Scene* scene = director.runningScene();
    const std::string running = scene ? scene->className() : "no scene";
    if (running != w[1]) return failed("expected scene " + w[1] + ", running " + running);
    return 0;
  }
  if (command == "dump") {
    if (n != 1) return bad("takes nothing");
    const Scene* scene = director.runningScene();
    nlohmann::json stack = nlohmann::json::array();
    for (const Scene* s : director.stack()) stack.push_back(s->className());
    Trace::instance().emit({{"ev", "dump"},
                            {"scene", scene ? nlohmann::json(scene->className()) : nullptr},
                            {"stack", std::move(stack)},
                            {"root", scene ? dumpNode(*scene) : nullptr}});
    Trace::instance().emit({{"ev", "globals"}, {"values", Registry::instance().globals()}});
    return 0;
  }
  if (command == "screenshot") {
    if (n != 2) return bad("wants FILE");
    Renderer* renderer = backend_->renderer();
    if (renderer) {
      director.draw(*renderer);
      backend_->present();
    }
    if (!renderer || !backend_->screenshot(w[1])) return failed("cannot write screenshot " + w[1]);
    return 0;
  }
  if (command == "quit") {
    if (n != 1) return bad("takes nothing");
    quit_ = true;
    return 0;
  }
  message = "unknown command '" + command + "'";
  return 2;
}

int Session::runScript(const std::string& text, std::string& message) {
  std::istringstream in(text);
  int number = 0;
  for (std::string line; !stopped() && std::getline(in, line);) {
    ++number;
    std::string why;
    if (const int status = execute(line, why)) {
      message = "line " + std::to_string(number) + ": " + why;
      return status;
    }
  }
  return 0;
}

int Session::run(Application& app) {
  if (!opened_) {
    std::fprintf(stderr, "brinloft: cannot open the %s\n",
                 options_.headless ? "offscreen frame" : "window");
    return 1;
  }
  if (!launched_) launch(app);
  int status = 0;
  if (!options_.script.empty()) {
    std::ifstream file(options_.script);
    std::stringstream text;
    text << file.rdbuf();
    std::string message;
    if (!file) {
      message = "cannot be read";
      status = 2;
    } else {
      status = runScript(text.str(), message);
    }
    if (status != 0) std::fprintf(stderr, "%s: %s\n", options_.script.c_str(), message.c_str());
  }
  if (status == 0 && !backend_->headless()) {
    while (!stopped()) step();
  }
  Trace::instance().emit({{"ev", "end"}});
  return status;
}

}  // namespace engine
