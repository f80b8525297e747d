// How fast the engine runs headless: one busy frame, and the whole game on the
// virtual clock against real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/game.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/particle_system.h"
#include "engine/runner.h"
#include "engine/scene.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/trace.h"

namespace {

engine::RunOptions headless() {
  engine::RunOptions options;
  options.headless = true;
  options.seed = 1;
  options.data = (std::filesystem::temp_directory_path() / "brinloft-bench").string();
  return options;
}

// Runs the first scene it is given; enough to time the director's frame alone.
class BareApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

// The busy frame's scene: 500 sprites, each with a long chain of actions.
engine::Scene* sceneOf500Sprites() {
  using namespace engine;
  Scene* scene = Scene::create("Bench");
  for (int i = 0; i < 500; ++i) {
    Sprite* sprite = Sprite::create(i % 2 ? "ball.png" : "star.png");
    sprite->setPosition(static_cast<float>(i % 25) * 30, static_cast<float>(i / 25) * 50);
    scene->addChild(sprite, i % 7);
    sprite->runAction(act::repeatForever(act::sequence(
        act::spawn(act::moveBy(0.5, {40, 10}), act::rotateBy(0.5, 90)),
        act::easeSineInOut(act::scaleTo(0.3, 1.5F)), act::fadeTo(0.2, 100),
        act::jumpBy(0.4, {-40, -10}, 20, 2), act::fadeIn(0.1), act::scaleTo(0.1, 1))));
  }
  return scene;
}

// Times the frame once half a second has run, so emitters are in full flow.
void runFrames(benchmark::State& state, engine::Scene* scene) {
  using namespace engine;
  Director::instance().runWithScene(scene);
  for (int i = 0; i < 30; ++i) Director::instance().frame(1.0 / 60);
  if (scene->children().front()->numberOfRunningActions() != 1) {
    state.SkipWithError("the sprites' actions do not run");
  }
  for (auto _ : state) Director::instance().frame(1.0 / 60);
}

void frameOf500Sprites(benchmark::State& state) {
  engine::Trace::instance().setKeepInMemory(false);
  engine::Session session(headless());
  BareApplication app;
  session.launch(app);
  runFrames(state, sceneOf500Sprites());
  engine::Trace::instance().setKeepInMemory(true);
}
BENCHMARK(frameOf500Sprites)->Unit(benchmark::kMicrosecond);

// The same frame with 10 particle systems and 5 animated skeletons from the
// media test files (real particle and skeleton files, not stand-ins).
void frameOf500SpritesWithMedia(benchmark::State& state) {
  using namespace engine;
  Trace::instance().setKeepInMemory(false);
  RunOptions options = headless();
  options.assets =
      (std::filesystem::path(BRINLOFT_SOURCE_DIR) / "tests" / "data" / "media").string();
  Session session(options);
  BareApplication app;
  session.launch(app);
  Scene* scene = sceneOf500Sprites();
  ParticleSystem* sparks = nullptr;
  for (int i = 0; i < 10; ++i) {
    sparks = ParticleSystem::create("sparks.plist");
    sparks->setDuration(ParticleSystem::kDurationInfinity);
    sparks->setPosition(static_cast<float>(70 * i + 40), 500);
    scene->addChild(sparks, 8);
  }
  for (int i = 0; i < 5; ++i) {
    SkeletonNode* figure = SkeletonNode::create("figure.json", "figure.atlas");
    if (figure->isPlaceholder()) state.SkipWithError("the skeleton files are missing");
    figure->setPosition(static_cast<float>(150 * i + 80), 100);
    figure->setAnimation(1, i % 2 ? "wave" : "idle", true);
    scene->addChild(figure, 9);
  }
  runFrames(state, scene);
  if (sparks->particleCount() == 0) state.SkipWithError("the particle systems emit nothing");
  Trace::instance().setKeepInMemory(true);
}
BENCHMARK(frameOf500SpritesWithMedia)->Unit(benchmark::kMicrosecond);

// The game from launch through 60 s of virtual time; `x_realtime` is how many
// times faster than the real clock that runs.
void gameFor60Seconds(benchmark::State& state) {
  engine::Trace::instance().setKeepInMemory(false);
  app::registerGame();
  app::declareJavaSide();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    {
      engine::Session session(headless());
      const auto application = app::makeApplication();
      session.launch(*application);
      session.advance(60);
      if (engine::Director::instance().time() < 60 - 1e-6)
        state.SkipWithError("the game stopped early");
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["x_realtime"] = 60.0 * static_cast<double>(state.iterations()) / seconds;
  engine::Trace::instance().setKeepInMemory(true);
}
BENCHMARK(gameFor60Seconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
