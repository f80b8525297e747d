/*
 * Drives a Session with small scripts, and once with a hand-clocked window, and checks which
 * touches the board hears, how far game time moves, and what the status, the messages and the
 * trace report. The board's listeners turn touches into text in one shared list, so their order
 * and place are compared together. The fixture registers the scenes and one global before a script
 * can name them, and clears the registry afterwards. A Session is built first, then launched with
 * an app or handed one by run, and only then is the outcome read. The last two tests need no
 * Session: they check option parsing and pixel mapping.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/platform/platform.h"
#include "engine/registry.h"
#include "engine/runner.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/trace.h"
#include "tests/test_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Shared by the touch listeners, whose lambdas capture nothing. SetUp empties it, and a test that
// launches several boards in a loop has to empty it again before it counts.
std::vector<std::string> touches;

// The expected strings rest on the stream's default of six significant digits: 10 + 100 / 6 reads
// 26.6667, and a million reads 1e+06.
std::string said(const char* what, const Touch& touch) {
  std::ostringstream out;
  out << what << ' ' << touch.location.x << ' ' << touch.location.y;
  return out.str();
}

// A scene that hears every touch, with a placeholder ball at (300, 400).
Scene* makeBoard(const std::string& name) {
  Scene* scene = Scene::create(name);
  Sprite* ball = Sprite::create("ball.png");
  ball->setPosition(300, 400);
  scene->addChild(ball);
  auto* listener = TouchListener::create();
  listener->onBegan = [](const Touch& t) {
    touches.push_back(said("began", t));
    return true;
  };
  listener->onMoved = [](const Touch& t) { touches.push_back(said("moved", t)); };
  listener->onEnded = [](const Touch& t) { touches.push_back(said("ended", t)); };
  Director::instance().events().addTouchListener(listener, scene);
  return scene;
}

class BoardApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    // Twice the frame that headless() gives, in both directions, so one frame pixel covers two
    // design points and a mix-up of the two shows in the coordinates.
    Director::instance().renderView()->setDesignResolution(768, 1024, FitPolicy::ExactFit);
    Director::instance().runWithScene(makeBoard("Board"));
    return true;
  }
  void applicationDidEnterBackground() override {
    ++backgrounds;
    Director::instance().stopAnimation();
  }
  void applicationWillEnterForeground() override { Director::instance().startAnimation(); }
  int backgrounds = 0;
};

class RunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    touches.clear();
    folder_ = tests::freshTestFolder("svc_runner_");
    auto& registry = Registry::instance();
    registry.addScene("Board", [] { return makeBoard("Board"); });
    registry.addScene("Other", [] { return makeBoard("Other"); });
    // Both lambdas hold this fixture's address, so they must not be called once it is gone. A
    // script's set line ends up in level_, which starts at 0; a test that still finds 0 knows that
    // no set line ran.
    registry.addGlobal(
        "LEVEL_NO", [this] { return nlohmann::json(level_); },
        [this](const std::string& v) {
          level_ = std::stoi(v);
          return true;
        });
  }
  void TearDown() override {
    // The registry is one instance for the whole process; without this it would keep lambdas that
    // point into a destroyed fixture.
    Registry::instance().clear();
    fs::remove_all(folder_);
  }
  // `extra` is the path of the trace file. Tests that leave it empty read the events from the
  // Trace instance instead, through eventsOf.
  RunOptions headless(const std::string& extra = {}) const {
    RunOptions options;
    options.headless = true;
    options.seed = 1;
    options.data = (folder_ / "data").string();
    options.assets = (folder_ / "assets").string();
    options.frame = {384, 512};
    options.trace = extra;
    return options;
  }
  static std::vector<nlohmann::json> eventsOf(const std::string& ev) {
    std::vector<nlohmann::json> out;
    for (const auto& e : Trace::instance().events()) {
      if (e["ev"] == ev) out.push_back(e);
    }
    return out;
  }

  fs::path folder_;
  int level_ = 0;
};

TEST_F(RunnerTest, ScriptTapsDragsAndDumpsInDesignPoints) {
  Session session(headless());
  BoardApp app;
  session.launch(app);
  std::string message;
  // Comments and the empty line must not cost a frame, or the time in the dump would come out
  // later than the sum below.
  ASSERT_EQ(session.runScript("# taps and drags on a half-size frame\n"
                              "tap 100 200\n"
                              "drag 10 20 110 220 0.1   # six moves, one a frame\n"
                              "\n"
                              "wait 0.5\n"
                              "tap-on ball.png\n"
                              "set LEVEL_NO 3\n"
                              "dump\n",
                              message),
            0)
      << message;
  // The drag's 0.1 s is 6 frames at 60 a second, so one step is 100 / 6 = 16.6667 across and 200 /
  // 6 = 33.3333 up. The first move is therefore at (26.6667, 53.3333), and the sixth lies on the
  // end point, where the finger lifts.
  EXPECT_EQ(touches, (std::vector<std::string>{"began 100 200", "ended 100 200", "began 10 20",
                                               "moved 26.6667 53.3333", "moved 43.3333 86.6667",
                                               "moved 60 120", "moved 76.6667 153.333",
                                               "moved 93.3333 186.667", "moved 110 220",
                                               "ended 110 220", "began 300 400", "ended 300 400"}));

  const auto dumps = eventsOf("dump");
  ASSERT_EQ(dumps.size(), 1U);
  const auto& dump = dumps[0];
  // tap 2 frames, drag 1 + 6 + 1, wait 30, tap-on 2.
  EXPECT_NEAR(dump["t"].get<double>(), 42.0 / 60, 1e-9);
  EXPECT_EQ(dump["scene"], "Board");
  EXPECT_EQ(dump["stack"], nlohmann::json::array({"Board"}));
  EXPECT_EQ(dump["root"]["type"], "scene");
  const auto& ball = dump["root"]["children"][0];
  EXPECT_EQ(ball["type"], "sprite");
  EXPECT_EQ(ball["x"], 300);
  // The box is 64 by 64 and centred on the ball's position, so its corner is at 300 - 32 = 268 and
  // 400 - 32 = 368.
  EXPECT_EQ(ball["world"], (nlohmann::json{{"x", 268}, {"y", 368}, {"w", 64}, {"h", 64}}));
  for (const char* key : {"tag", "sx", "sy", "rot", "opacity", "visible", "z", "box", "actions"}) {
    EXPECT_TRUE(ball.contains(key)) << key;
  }
  EXPECT_EQ(eventsOf("globals").at(0)["values"], (nlohmann::json{{"LEVEL_NO", 3}}));
}

// Status 2 stands for a line that cannot be read or names something unknown, status 1 for a line
// that was understood but failed when it ran, such as a wrong scene or a sprite that is not there.
TEST_F(RunnerTest, FailingLineStopsTheScriptWithItsNumberAndStatus) {
  struct Case {
    const char* script;
    int status;
    const char* says;
    // Frames run before the failing line; a tap is heard once a frame.
    int frames = 0;
  };
  const Case cases[] = {
      {"wait 1\nfrobnicate\nset LEVEL_NO 9\n", 2, "line 2:"},
      {"wait\n", 2, "line 1:"},
      {"wait -1\n", 2, "line 1:"},
      {"frames 1.5\n", 2, "line 1:"},
      {"tap 1\n", 2, "line 1:"},
      {"drag 0 0 1 1 0.5 0\n", 2, "line 1:"},
      {"key home\n", 2, "line 1:"},
      {"open Nowhere\n", 2, "line 1:"},
      {"set NOPE 1\n", 2, "line 1:"},
      {"# fine\n\nexpect-scene Board\nexpect-scene Other\nset LEVEL_NO 9\n", 1,
       "line 4: expected scene Other, running Board"},
      {"tap-on nothing.png\n", 1, "line 1:"},
      {"tap-on ball.png 2\n", 1, "line 1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Session session(headless());
    BoardApp app;
    session.launch(app);
    std::string message;
    EXPECT_EQ(session.runScript(c.script, message), c.status);
    // With position 0, rfind can match at the start alone, so the message must begin with this
    // text.
    EXPECT_EQ(message.rfind(c.says, 0), 0U) << message;
    EXPECT_EQ(level_, 0) << "nothing after the failing line runs";
  }
}

// Every line is read and checked before the first one runs: a number that
// does not fit its command, or a bad line far down, runs nothing at all
// (status 2). A point that no finger can reach is found when its line runs
// (status 1), and queues nothing.
TEST_F(RunnerTest, ScriptThatDoesNotReadOrReachRunsNothing) {
  std::string late;
  // Puts the bad line at number 500. If lines ran as they were read, 499 frames would have passed
  // before it was found.
  for (int i = 0; i < 499; ++i) late += "frames 1\n";
  late += "tap ten 10\n";
  struct Case {
    std::string script;
    int status;
    const char* says;
    // Frames run before the failing line; a tap is heard once a frame.
    int frames = 0;
  };
  const Case cases[] = {
      {"frames 4294967296\n", 2, "line 1: 'frames'"},
      {"frames 2147483648\n", 2, "line 1: 'frames'"},
      {"wait 1e9\n", 2, "line 1: 'wait'"},
      {"wait nan\n", 2, "line 1: 'wait'"},
      {"drag 0 0 100 100 0 1000000\n", 2, "line 1: 'drag'"},
      {"drag 0 0 100 100 1e9\n", 2, "line 1: 'drag'"},
      {"tap 1e39 100\n", 2, "line 1: 'tap'"},
      {"tap 100 1e30\n", 2, "line 1: 'tap'"},
      {"down inf 0\n", 2, "line 1: 'down'"},
      {"up 0 -1e7\n", 2, "line 1: 'up'"},
      {"move-on ball.png 1 nan 0\n", 2, "line 1: 'move-on'"},
      {"tap-on ball.png 0\n", 2, "line 1: 'tap-on'"},
      {"tap-on ball.png 99999999999999999999\n", 2, "line 1: 'tap-on'"},
      {"drag-on ball.png 1 ball.png 1 inf\n", 2, "line 1: 'drag-on'"},
      {"wait 1\nfrobnicate\n", 2, "line 2: unknown command 'frobnicate'"},
      {"wait 1\nopen Nowhere\n", 2, "line 2: 'open'"},
      {"wait 1\nset NOPE 1\n", 2, "line 2: 'set'"},
      {late, 2, "line 500: 'tap'"},
      {"move-on ball.png 1 100000 0\n", 1, "line 1: ball.png 1 is at (100300, 400), outside"},
      {"tap-on ball.png 1\nmove-on ball.png 1 0 -500\n", 1, "line 2: ball.png 1 is at (300, -100)",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 40));
    touches.clear();
    Session session(headless());
    BoardApp app;
    session.launch(app);
    std::string message;
    EXPECT_EQ(session.runScript(c.script, message), c.status);
    EXPECT_EQ(message.rfind(c.says, 0), 0U) << message;
    // One count serves both checks, because a tap takes two frames and is heard twice, as began
    // and ended.
    EXPECT_NEAR(Director::instance().time(), c.frames / 60.0, 1e-9);
    EXPECT_EQ(touches.size(), static_cast<size_t>(c.frames));
  }
}

TEST_F(RunnerTest, NumbersAtTheirBoundsAreTaken) {
  Session session(headless());
  BoardApp app;
  session.launch(app);
  std::string message;
  ASSERT_EQ(session.runScript("frames 0\ndrag 0 0 1 1 0 10000\ntap 1000000 -1000000\n", message), 0)
      << message;
  // All 10000 moves fall into the frame of the up.
  ASSERT_EQ(touches.size(), 10004U);
  // Index 0 is the drag's began and 1 to 10000 are its moves; the tap then fills 10002 and 10003.
  EXPECT_EQ(touches[10001], "ended 1 1");
  EXPECT_EQ(touches[10002], "began 1e+06 -1e+06");
  EXPECT_NEAR(Director::instance().time(), 4.0 / 60, 1e-9);
}

TEST_F(RunnerTest, RunWritesTheTraceFileAndEndsIt) {
  const fs::path script = folder_ / "script.txt";
  std::ofstream(script) << "open Other\nexpect-scene Other\nbackground\nwait 1\nforeground\n"
                           "frames 3\nquit\nwait 100\n";
  const fs::path trace = folder_ / "trace.jsonl";
  RunOptions options = headless(trace.string());
  options.script = script.string();
  // Declared outside the block, so its count can still be read after the Session is gone.
  BoardApp app;
  {
    Session session(options);
    EXPECT_EQ(session.run(app), 0);
    // One frame enters Other; the background second stands still; quit skips the rest.
    EXPECT_NEAR(Director::instance().time(), 4.0 / 60, 1e-9);
  }
  EXPECT_EQ(app.backgrounds, 1);

  // Read back once the Session is destroyed. Each line must be a whole JSON value: parse throws on
  // a broken one, which fails the test.
  std::ifstream in(trace);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) EXPECT_TRUE(line.contains("t") && line.contains("ev")) << line;
  EXPECT_EQ(lines.back()["ev"], "end");
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) {
    return l["ev"] == "enter" && l["name"] == "Other";
  }));
}

TEST_F(RunnerTest, RunReportsAnUnreadableOrFailingScript) {
  RunOptions options = headless();
  options.script = (folder_ / "absent.txt").string();
  BoardApp app;
  // The capture spans both sessions, since run returns a status alone and its message, led by the
  // script's path, goes to stderr.
  testing::internal::CaptureStderr();
  {
    Session session(options);
    EXPECT_EQ(session.run(app), 2);
  }
  std::ofstream(folder_ / "bad.txt") << "wait 0.1\nexpect-scene Other\n";
  options.script = (folder_ / "bad.txt").string();
  {
    Session session(options);
    EXPECT_EQ(session.run(app), 1);
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("absent.txt: cannot be read"), std::string::npos) << errors;
  EXPECT_NE(errors.find("bad.txt: line 2: expected scene Other"), std::string::npos) << errors;
}

// A window backend with a clock the test sets, and events it hands out frame by frame.
class ScriptedWindow : public platform::Backend {
 public:
  // Serves as sound sink and media at once. A start answers -1, as for a sound that does not play,
  // and finished is true for any handle, so nothing has to wait for a sound to end.
  class Silent : public platform::AudioSink, public platform::Media {
   public:
    int start(const std::string&, bool, float) override { return -1; }
    void stop(int) override {}
    void pause(int) override {}
    void resume(int) override {}
    void setVolume(int, float) override {}
    bool finished(int) override { return true; }
    void uncacheAll() override {}
    std::optional<Size> imageSize(const std::string&) override { return std::nullopt; }
    std::optional<Size> textSize(const std::string&, float, const std::string&) override {
      return std::nullopt;
    }
  };

  explicit ScriptedWindow(std::deque<double> clock) : clock_(std::move(clock)) {}
  bool open(const std::string&, Size frame) override {
    frame_ = frame;
    return true;
  }
  [[nodiscard]] bool headless() const override { return false; }
  // Each frame reads the clock once, at its start.
  double now() override {
    // Readings are used up until one is left, and that one then stays: from 20 and 20.05 the calls
    // give 20, 20.05, 20.05 and so on. Frames beyond the list thus measure no time at all.
    if (clock_.size() > 1) {
      last_ = clock_.front();
      clock_.pop_front();
    } else if (!clock_.empty()) {
      last_ = clock_.front();
    }
    return last_;
  }
  void poll(std::vector<platform::Event>& out) override {
    // Hands out one event a call, so that two events queued together arrive in different frames.
    if (!events.empty()) {
      out.push_back(events.front());
      events.pop_front();
    }
  }
  platform::AudioSink& audio() override { return silent_; }
  platform::Media& media() override { return silent_; }
  Renderer* renderer() override { return nullptr; }
  void present() override {}
  void waitForFrame(double interval) override { waits.push_back(interval); }
  bool screenshot(const std::string&) override { return false; }
  [[nodiscard]] Size frameSize() const override { return frame_; }

  std::deque<platform::Event> events;
  std::vector<double> waits;

 private:
  std::deque<double> clock_;
  double last_ = 0;
  Silent silent_;
  Size frame_;
};

TEST_F(RunnerTest, WindowFramesMeasureTheirTimeClampedAndRestartAtZero) {
  // Frame starts at 10 (the first: dt 0), 10.02, 13 (clamped to 0.1), 12 (back: 0),
  // a background frame, then 20 after it (dt 0 again) and 20.05.
  auto window =
      std::make_unique<ScriptedWindow>(std::deque<double>{10, 10.02, 13, 12, 15, 20, 20.05});
  // The Session takes over the window, so this pointer is good only as long as the Session lives.
  auto* raw = window.get();
  Session session(headless(), std::move(window));
  BoardApp app;
  session.launch(app);
  session.frames(4);
  EXPECT_NEAR(Director::instance().time(), 0.12, 1e-9);
  EXPECT_EQ(raw->waits, std::vector<double>(4, 1.0 / 60)) << "each frame waits out its interval";

  raw->events = {{platform::EventKind::Background, {}}, {platform::EventKind::Foreground, {}}};
  session.frames(3);
  EXPECT_EQ(app.backgrounds, 1);
  // The background frame uses up 15 and adds nothing, 20 starts the measuring afresh, and 20.05
  // adds 0.05 to the 0.12.
  EXPECT_NEAR(Director::instance().time(), 0.17, 1e-9);

  raw->events = {{platform::EventKind::TouchDown, {50, 100}}, {platform::EventKind::Quit, {}}};
  EXPECT_EQ(session.run(app), 0) << "runs until the window closes";
  // Across, 2 * 50 = 100. Pixels count down from the top and points up from the bottom, so the
  // height is 1024 - 2 * 100 = 824.
  EXPECT_EQ(touches.at(0), "began 100 824") << "window pixels on a half-size frame";
  EXPECT_EQ(Trace::instance().events().back()["ev"], "end");
}

TEST(RunnerOptions, ParsesEveryOptionAndRejectsBadOnes) {
  std::string error;
  // --java may be repeated and its pairs keep their order. The value after the equals sign may be
  // empty, but the list below refuses an empty name or a missing sign.
  const auto options =
      parseOptions({"--headless", "--assets", "a", "--data", "d", "--seed", "42", "--script",
                    "s.txt", "--trace", "-", "--frame", "640x960", "--java", "isIconLoaded=YES",
                    "--java", "bannerHeight=", "--help"},
                   error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->assets, "a");
  EXPECT_EQ(options->data, "d");
  EXPECT_EQ(options->seed, 42U);
  EXPECT_EQ(options->script, "s.txt");
  EXPECT_EQ(options->trace, "-");
  EXPECT_EQ(options->frame, Size(640, 960));
  EXPECT_EQ(options->java, (std::vector<std::pair<std::string, std::string>>{
                               {"isIconLoaded", "YES"}, {"bannerHeight", ""}}));
  EXPECT_TRUE(options->help);

  const auto shortHelp = parseOptions({"-h"}, error);
  ASSERT_TRUE(shortHelp) << error;
  EXPECT_TRUE(shortHelp->help);

  const auto defaults = parseOptions({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->frame, Size(768, 1024));
  EXPECT_FALSE(defaults->seed);

  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--fast"},
                                             {"--seed"},
                                             {"--seed", "-1"},
                                             {"--seed", "x"},
                                             {"--frame", "768"},
                                             {"--frame", "0x10"},
                                             {"--frame", "10x"},
                                             {"--java", "=YES"},
                                             {"--java", "YES"},
                                             {"--data", ""},
                                             {"--trace", ""},
                                             {"--assets", ""},
                                             {"--script", ""},
                                             {"headless"}}) {
    // Emptied first, so that any text found afterwards comes from this call.
    error.clear();
    EXPECT_FALSE(parseOptions(bad, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(RenderViewTest, ExactFitMapsFramePixelsOntoDesignPoints) {
  Ptr<RenderView> view = RenderView::create("test");
  view->setFrameSize({384, 2048});
  view->setDesignResolution(768, 1024, FitPolicy::ExactFit);
  EXPECT_FLOAT_EQ(view->scaleX(), 0.5F);
  EXPECT_FLOAT_EQ(view->scaleY(), 2.0F);
  // Pixels grow downwards and points upwards: (96, 512) gives 96 / 0.5 = 192 across and 1024 - 512
  // / 2 = 768 up. Both scales are powers of two, so the results are exact and may be compared with
  // EXPECT_EQ in either direction.
  const std::pair<Vec2, Vec2> cases[] = {
      {{0, 0}, {0, 1024}}, {{384, 2048}, {768, 0}}, {{96, 512}, {192, 768}}};
  for (const auto& [pixel, point] : cases) {
    EXPECT_EQ(view->frameToDesign(pixel), point);
    EXPECT_EQ(view->designToFrame(point), pixel);
  }
}

}  // namespace
}  // namespace engine
