/*
 * Runs a game session frame by frame, for a person at a window or for a script without one. The
 * constructor wires the shared singletons to a backend, and the destructor takes them down again.
 * Input, scene changes and waiting all advance through step(), which polls the backend, queues
 * events on the director, runs one frame and paces it. Helpers find nodes by the file they show
 * and turn design points into frame pixels, so a script can touch what is on screen. run() ties it
 * together: check options, parse the script, launch, play, then close the trace and return an exit
 * status.
 */
#include "engine/runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/application.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/java.h"
#include "engine/node.h"
#include "engine/platform/platform.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/store.h"
#include "engine/trace.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Without a window each frame advances by exactly this much, so a scripted run doesn't depend on
// the speed of the machine.
constexpr double kHeadlessFrame = 1.0 / 60;
// Upper bound on dt in a window: after a stall of 3 s the game advances by 0.1 s instead of
// jumping.
constexpr double kLongestFrame = 0.1;
constexpr const char* kTitle = "Brinloft";
// Far beyond any script a person or a generator writes, yet little memory.
constexpr size_t kLargestScript = size_t{64} << 20;

// Rounds to the nearest frame: 0.5 s gives 30 frames, 0.02 s (1.2 frames) gives 1, and anything
// under 1/120 s gives 0.
int frameCount(double seconds) { return static_cast<int>(std::llround(seconds / kHeadlessFrame)); }

// Dump numbers are floats; four decimals keep them readable and stable.
double number(float value) {
  const double rounded = std::round(static_cast<double>(value) * 1e4) / 1e4;
  // A tiny negative such as -0.00001 rounds to -0.0, which compares equal to 0 and is returned as
  // plain 0.0, so dumps don't differ by a sign.
  return rounded == 0 ? 0.0 : rounded;
}

nlohmann::json rect(const Rect& r) {
  return {{"x", number(r.origin.x)},
          {"y", number(r.origin.y)},
          {"w", number(r.size.width)},
          {"h", number(r.size.height)}};
}

// Adds the node itself, then its subtree, without looking at visibility: hidden nodes are found
// too.
void collect(Node* node, const std::string& file, std::vector<Node*>& out) {
  if (node->fileName() == file) out.push_back(node);
  for (Node* child : node->children()) collect(child, file, out);
}

// Skeletons answer their box in their own space; every other node in its parent's.
Transform boxToWorld(const Node& node) {
  // The string_view makes this compare the text of the name; comparing two char pointers would
  // compare addresses.
  if (std::string_view(node.typeName()) == "skeleton") return node.nodeToWorldTransform();
  return node.parent() ? node.parent()->nodeToWorldTransform() : Transform::identity();
}

std::string defaultAssets() {
  // A variable that is set but empty counts as unset, here and in defaultData().
  if (const char* env = std::getenv("BRINLOFT_ASSETS"); env && *env) return env;
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  // If the link to the running binary can't be read, the result is relative to the working
  // directory.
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
  // Runs last, on the finished object, so a node type can add to the common fields or replace
  // them.
  node.describe(out);
  return out;
}

// --- The nodes a finger can touch. ---

std::vector<Node*> nodesShowing(const std::string& file) {
  std::vector<Node*> found;
  if (Scene* scene = Director::instance().runningScene()) collect(scene, file, found);
  // Ordering by serial instead of tree position keeps the k of nodeShowing() steady when children
  // are reordered.
  std::sort(found.begin(), found.end(),
            [](const Node* a, const Node* b) { return a->serial() < b->serial(); });
  return found;
}

// k counts from 1: with two matches, 1 and 2 give a node while 0 and 3 give null.
Node* nodeShowing(const std::string& file, int k) {
  const std::vector<Node*> found = nodesShowing(file);
  return k >= 1 && k <= static_cast<int>(found.size()) ? found[k - 1] : nullptr;
}

// The centre is transformed from the space the box is expressed in, so it is right for skeletons
// and ordinary nodes alike.
Vec2 worldCentre(const Node& node) { return boxToWorld(node).apply(node.boundingBox().center()); }

// --- The session. ---

Session::Session(RunOptions options, std::unique_ptr<platform::Backend> backend)
    : options_(std::move(options)), backend_(std::move(backend)) {
  Trace& trace = Trace::instance();
  trace.clear();
  // A trace is made anew when it opens: one that names the script would empty
  // it before it is read.
  if (sameFile(options_.trace, options_.script)) {
    traceProblem_ = "--trace " + options_.trace + " names the script itself, which it would empty";
  } else if (!trace.open(options_.trace)) {
    traceProblem_ = trace.failure();
  }
  Assets::instance().setRoot(options_.assets.empty() ? defaultAssets() : options_.assets);
  Store::instance().open(options_.data.empty() ? defaultData() : options_.data);
  // A seed in the options makes the random sequence repeatable; otherwise the clock picks one.
  Random::instance().seed(options_.seed.value_or(
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())));
  for (const auto& [method, text] : options_.java)
    java::StandIn::instance().setAnswer(method, text);

  // A backend passed in by the caller takes precedence over the headless option.
  if (!backend_) backend_ = options_.headless ? platform::makeHeadless() : platform::makeWindow();
  // A failed open doesn't stop construction; run() reports it through opened_.
  opened_ = backend_->open(kTitle, options_.frame);
  platform::setCurrent(backend_.get());
  Audio::instance().setSink(&backend_->audio());

  RenderView* view = RenderView::create(kTitle);
  const Size frame = backend_->frameSize();
  // The backend may settle on another size than the one asked for, so its answer wins unless a
  // side is zero or negative.
  view->setFrameSize(frame.width > 0 && frame.height > 0 ? frame : options_.frame);
  Director::instance().setRenderView(view);
}

// Audio holds a pointer to the backend's sink and the platform holds one to the backend itself, so
// both are reset before backend_ is destroyed.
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
  // Lets run() skip the launch when the caller has already done it, so the application isn't
  // started twice.
  launched_ = true;
  app.initRenderAttributes();
  app.applicationDidFinishLaunching();
}

// A trace that can no longer be written ends the run: what follows could not be checked.
bool Session::stopped() const {
  // The looping methods test this between frames; step() itself doesn't, so a single step still
  // runs after the end.
  return quit_ || windowClosed_ || Director::instance().hasEnded() ||
         !Trace::instance().failure().empty();
}

Vec2 Session::toFrame(Vec2 point) const {
  if (const RenderView* view = Director::instance().renderView()) return view->designToFrame(point);
  // Without a view only the y axis is flipped, since design y grows upwards and frame y downwards:
  // at a frame height of 1024, y = 24 becomes 1000.
  return {point.x, options_.frame.height - point.y};
}

// The order matters: events are queued before the frame so that this same frame can handle them,
// and the wait comes after presenting.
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
        // Only sets a flag: the rest of this step still runs, and the loops end at their next
        // stopped() check.
        windowClosed_ = true;
        break;
    }
  }

  const bool headless = backend_->headless();
  const double start = headless ? 0 : backend_->now();
  double dt = kHeadlessFrame;
  if (!headless) {
    // The lower bound keeps time from running backwards, and a restarted clock gives 0 so that a
    // pause isn't counted as play time.
    dt = restartClock_ ? 0 : std::clamp(start - lastFrameTime_, 0.0, kLongestFrame);
    lastFrameTime_ = start;
    restartClock_ = false;
  }
  if (director.isAnimating()) {
    // Headless frames update the game without drawing; screenshot() draws on demand instead.
    Renderer* renderer = headless ? nullptr : backend_->renderer();
    director.frame(dt, renderer);
    if (renderer) backend_->present();
  } else {
    // The loop is stopped: time stands still, and the first frame back has dt 0.
    restartClock_ = true;
  }
  // Waits even while the director is stopped, which keeps the loop from spinning at full speed.
  if (!headless) backend_->waitForFrame(director.animationInterval());
}

void Session::frames(int count) {
  for (int i = 0; i < count && !stopped(); ++i) step();
}

// Headless, 2 s is always 120 frames unless the run stops early; in a window it is real time, and
// the number of frames depends on the pace.
void Session::advance(double seconds) {
  if (backend_->headless()) {
    frames(frameCount(seconds));
    return;
  }
  const double end = backend_->now() + seconds;
  while (!stopped() && backend_->now() < end) step();
}

void Session::down(Vec2 point) {
  // Remembered so that up() without a point can lift the finger where it last was.
  finger_ = toFrame(point);
  Director::instance().queueTouchDown(finger_);
  step();
}

void Session::move(Vec2 point) {
  finger_ = toFrame(point);
  Director::instance().queueTouchMove(finger_);
  step();
}

void Session::up() {
  Director::instance().queueTouchUp(finger_);
  step();
}

void Session::up(Vec2 point) {
  finger_ = toFrame(point);
  up();
}

void Session::tap(Vec2 point) { tapPixel(toFrame(point)); }

void Session::drag(Vec2 from, Vec2 to, double seconds, int moves) {
  dragPixels(toFrame(from), toFrame(to), seconds, moves);
}

void Session::back() {
  Director::instance().queueKey(kKeyBack);
  step();
}

void Session::background() {
  if (Application* app = Application::instance()) app->applicationDidEnterBackground();
}

void Session::foreground() {
  if (Application* app = Application::instance()) app->applicationWillEnterForeground();
}

// Down and up go into separate frames, so the game sees the finger resting for one frame before it
// lifts.
void Session::tapPixel(Vec2 pixel) {
  Director::instance().queueTouchDown(pixel);
  step();
  Director::instance().queueTouchUp(pixel);
  step();
  finger_ = pixel;
}

void Session::dragPixels(Vec2 from, Vec2 to, double seconds, int moves) {
  Director& director = Director::instance();
  director.queueTouchDown(from);
  step();
  const int total = frameCount(seconds);
  // With no count given there is one move per frame, and at least one move even when the drag
  // lasts no time.
  const int count = moves > 0 ? moves : std::max(1, total);
  // Each move is queued just before the frame that delivers it, so a frame
  // holds only its own share of the moves.
  int done = 0;
  for (int i = 1; i <= count && !stopped(); ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(count);
    director.queueTouchMove(from + (to - from) * f);
    // Spreads the frames evenly over the moves. For 0.1 s and 4 moves, total is 6 and due runs 2,
    // 3, 5, 6, so the moves get 2, 1, 2 and 1 frames. With more moves than frames, some get none
    // and share the next one.
    const int due = static_cast<int>(std::llround(static_cast<double>(i) * total / count));
    for (; done < due && !stopped(); ++done) step();
  }
  // Queued even when the run stopped midway, so the finger isn't left down.
  director.queueTouchUp(to);
  step();
  finger_ = to;
}

// Gives the frame pixel of the k-th node's centre plus an offset in design points. On failure it
// returns nothing and fills message; on success message is left untouched.
std::optional<Vec2> Session::reach(const std::string& file, int k, Vec2 offset,
                                   std::string& message) const {
  const Node* node = nodeShowing(file, k);
  if (!node) {
    message = "no node " + std::to_string(k) + " showing " + file;
    return std::nullopt;
  }
  const Vec2 point = worldCentre(*node) + offset;
  const Vec2 pixel = toFrame(point);
  const RenderView* view = Director::instance().renderView();
  const Size frame = view ? view->frameSize() : options_.frame;
  // The edges count as inside, so a pixel at exactly the frame's width is still reachable.
  if (pixel.x >= 0 && pixel.x <= frame.width && pixel.y >= 0 && pixel.y <= frame.height) {
    return pixel;
  }
  std::ostringstream out;
  out << file << " " << k << " is at (" << point.x << ", " << point.y
      << "), outside the frame, where no finger can reach";
  message = out.str();
  return std::nullopt;
}

bool Session::tapOn(const std::string& file, int k, std::string& message) {
  const std::optional<Vec2> pixel = reach(file, k, {}, message);
  if (pixel) tapPixel(*pixel);
  return pixel.has_value();
}

bool Session::downOn(const std::string& file, int k, std::string& message) {
  const std::optional<Vec2> pixel = reach(file, k, {}, message);
  if (!pixel) return false;
  finger_ = *pixel;
  Director::instance().queueTouchDown(finger_);
  step();
  return true;
}

bool Session::moveOn(const std::string& file, int k, Vec2 offset, std::string& message) {
  const std::optional<Vec2> pixel = reach(file, k, offset, message);
  if (!pixel) return false;
  finger_ = *pixel;
  Director::instance().queueTouchMove(finger_);
  step();
  return true;
}

bool Session::dragOn(const std::string& file, int k, const std::string& file2, int k2,
                     double seconds, std::string& message) {
  const std::optional<Vec2> from = reach(file, k, {}, message);
  if (!from) return false;
  // Both ends are resolved before the finger goes down: a missing target leaves no half-made drag,
  // and a target that moves during the drag isn't followed.
  const std::optional<Vec2> to = reach(file2, k2, {}, message);
  if (!to) return false;
  dragPixels(*from, *to, seconds, 0);
  return true;
}

bool Session::open(const std::string& className) {
  Scene* scene = Registry::instance().makeScene(className);
  if (!scene) return false;
  Director& director = Director::instance();
  if (director.runningScene())
    director.replaceScene(scene);
  else
    director.runWithScene(scene);
  // One frame runs with the change requested before the caller gets control back.
  step();
  return true;
}

// Emits two records, the scene tree and then the globals. With no running scene, scene and root
// are null.
void Session::dump() {
  const Director& director = Director::instance();
  const Scene* scene = director.runningScene();
  nlohmann::json stack = nlohmann::json::array();
  for (const Scene* s : director.stack()) stack.push_back(s->className());
  Trace::instance().emit({{"ev", "dump"},
                          {"scene", scene ? nlohmann::json(scene->className()) : nullptr},
                          {"stack", std::move(stack)},
                          {"root", scene ? dumpNode(*scene) : nullptr}});
  Trace::instance().emit({{"ev", "globals"}, {"values", Registry::instance().globals()}});
}

bool Session::screenshot(const std::string& file) {
  Renderer* renderer = backend_->renderer();
  if (!renderer) return false;
  // Draws directly instead of stepping, so taking a picture polls no input and passes no time to
  // the game.
  Director::instance().draw(*renderer);
  backend_->present();
  return backend_->screenshot(file);
}

int Session::runScript(const std::string& text, std::string& message) {
  const std::optional<Script> script = Script::read(text, message);
  // 2 means the text didn't parse and nothing was run; otherwise the status is the script's own.
  return script ? script->run(*this, message) : 2;
}

void Session::loop() {
  while (!stopped()) step();
}

bool Session::checkOptions(std::string& message) const {
  if (!traceProblem_.empty()) {
    message = traceProblem_;
    return false;
  }
  for (const auto& [method, text] : options_.java) {
    std::string problem;
    if (!java::StandIn::instance().takesAnswer(method, problem)) {
      message = "--java " + method + "=" + text + ": " + problem;
      return false;
    }
  }
  return true;
}

// Returns 2 for bad options or an unreadable script, 1 when the backend didn't open or the trace
// failed, and otherwise the script's status, or 0 without a script.
int Session::run(Application& app) {
  std::string message;
  if (!checkOptions(message)) {
    std::fprintf(stderr, "brinloft: %s\n", message.c_str());
    return 2;
  }
  if (!opened_) {
    std::fprintf(stderr, "brinloft: cannot open the %s\n",
                 options_.headless ? "offscreen frame" : "window");
    return 1;
  }
  int status = 0;
  std::optional<Script> script;
  if (!options_.script.empty()) {
    std::string problem;
    if (const auto text = readRegularFile(options_.script, kLargestScript, problem); !text) {
      message = "cannot be read: " + problem;
      status = 2;
    } else if (script = Script::read(*text, message); !script) {
      status = 2;
    }
  }
  // A script that does not read stops the run before the game starts.
  if (status == 0) {
    if (!launched_) launch(app);
    if (script) status = script->run(*this, message);
  }
  if (status != 0) std::fprintf(stderr, "%s: %s\n", options_.script.c_str(), message.c_str());
  // After a script succeeds the window stays open for play until stopped; a headless run, or one
  // whose script failed, ends here.
  if (status == 0 && !backend_->headless()) loop();
  Trace& trace = Trace::instance();
  trace.emit({{"ev", "end"}});
  trace.close();
  // Checked after closing, so that a failure in the last writes is noticed too. It changes the
  // status only from 0, keeping an earlier error's code.
  if (!trace.failure().empty()) {
    std::fprintf(stderr, "brinloft: %s\n", trace.failure().c_str());
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace engine
