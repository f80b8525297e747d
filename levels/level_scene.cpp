/*
 * Runs the life that all levels share: init builds the scene in a fixed order and locks the steps,
 * and a timed AllTouchSet unlocks and arms them. A touch passes an early hook, then the corner
 * buttons, then the level's step hooks. Node opacity doubles as state, so a press or an accepted
 * tap shows as a value one lower. StepLock holds back new step touches, while Leaving shuts out
 * touches and the back key once a pop-up or another scene is on its way.
 */
#include "levels/level_scene.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/bridges.h"
#include "shell/feedback.h"
#include "shell/game_application.h"
#include "shell/gen.h"
#include "shell/globals.h"
#include "shell/screen_fit.h"

namespace levels {

namespace {

constexpr int kLayerTag = 1000;
constexpr int kCornerOrder = 8;
constexpr int kNewGameOrder = 15;
constexpr int kConfettiOrder = 500;
// A corner button takes a press only at exactly 255; 254 marks it as already pressed, and putting
// 255 back makes it pressable again.
constexpr uint8_t kIdle = 255;
constexpr uint8_t kPressed = 254;

}  // namespace

int playObjectSound(const std::string& file, bool loop) {
  return engine::Audio::instance().play(file, loop, static_cast<float>(MUSIC));
}

double lengthOf(const engine::SkeletonNode* skeleton, const std::string& animation) {
  return span(skeleton->animationDuration(animation));
}

double span(double seconds) { return std::max(0.0, seconds); }

bool LevelScene::init() {
  namespace act = engine::act;
  if (!Layer::init()) return false;
  auto& director = engine::Director::instance();

  auto* keys = engine::KeyListener::create();
  keys->onReleased = [this](int keyCode) { onKeyReleased(keyCode); };
  director.events().addKeyListener(keys, this);

  visibleSize_ = director.visibleSize();

  auto* touches = engine::TouchListener::create();
  // onBegan returns true on every path, so with swallow set the layer claims even the touches it
  // then ignores, and nothing beneath receives them.
  touches->swallow = true;
  touches->onBegan = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
  touches->onMoved = [this](const engine::Touch& touch) { onTouchMoved(touch); };
  touches->onEnded = [this](const engine::Touch& touch) { onTouchEnded(touch); };
  touches->onCancelled = [this](const engine::Touch& touch) { onTouchEnded(touch); };
  director.events().addTouchListener(touches, this);

  shell::ApplyScreenFit(this);

  GameApplication::GetBannerHeight(this);
  runAction(act::repeatForever(act::sequence(
      act::delay(1), act::callFunc([this] { GameApplication::GetBannerHeight(this); }))));

  setTag(kLayerTag);

  // These virtual calls reach the level's overrides because init runs after the constructors have
  // finished. The corner buttons do not exist yet in buildContent, so nextButton() is still null
  // there.
  buildContent();
  buildCornerButtons();
  buildAfterCorners();

  runAction(act::sequence(act::delay(0.5), act::callFunc([this] {
                            if (variant_.resumeAudio) engine::Audio::instance().resumeAll();
                            onAudioResumed();
                          })));

  // Set after the build steps, so a value they gave StepNo or StepLock is overwritten. The lock
  // then holds until the first AllTouchSet, which the level must schedule itself when its variant
  // gives no delay.
  StepLock = true;
  StepNo = variant_.firstStep;
  if (variant_.firstAllTouchSet) scheduleAllTouchSet(*variant_.firstAllTouchSet);
  return true;
}

engine::Sprite* LevelScene::addBackground(const std::string& file) {
  const engine::Vec2 centre =
      visibleSize_.width > visibleSize_.height ? engine::Vec2{512, 384} : engine::Vec2{384, 512};
  background_ = Gen.GetSprite(this, 1, file, centre);
  return background_;
}

void LevelScene::buildCornerButtons() {
  const auto top = static_cast<float>(950 + BtnPosI5);
  levelButton_ = Gen.GetSprite(this, 1, "UI_Level.png", {60, top}, kCornerOrder);
  if (variant_.allCorners) {
    moreGamesButton_ = Gen.GetSprite(this, 1, "UI_MoreGames.png", {180, top}, kCornerOrder);
    moreGamesButton_->runAction(shell::bounceForever());
  }
  nextButton_ = Gen.GetSprite(this, 1, "UI_Next.png", GeneratorClass2::kParked, kCornerOrder);
  if (!variant_.allCorners) return;
  if (!ISMOREGAMES) moreGamesButton_->setPosition(GeneratorClass2::kParked);
  newGameIcon_ = Gen.GetSprite(this, 1, "NewGameIcon.png", {60, static_cast<float>(820 + BtnPosI5)},
                               kNewGameOrder);
  newGameIcon_->runAction(shell::bounceForever());
}

bool LevelScene::onTouchBegan(const engine::Touch& touch) {
  touchLive_ = false;
  if (Leaving) return true;
  const engine::Vec2 point = convertToNodeSpace(touch.location);
  if (touchBeforeCorners(point)) {
    touchLive_ = true;
    return true;
  }
  if (pressCornerButton(point)) return true;
  touchLive_ = true;
  // The touch is live even when the lock holds back stepTouchBegan, so its moves and release still
  // reach the level. Those hooks have to check for themselves that something was picked up.
  if (!StepLock || !variant_.lockGuardsSteps) stepTouchBegan(point);
  return true;
}

void LevelScene::onTouchMoved(const engine::Touch& touch) {
  if (touchLive_) stepTouchMoved(convertToNodeSpace(touch.location));
}

void LevelScene::onTouchEnded(const engine::Touch& touch) {
  if (!touchLive_) return;
  touchLive_ = false;
  stepTouchEnded(convertToNodeSpace(touch.location));
}

bool LevelScene::pressCornerButton(engine::Vec2 point) {
  namespace act = engine::act;
  auto pressable = [&](engine::Sprite* button) {
    return button != nullptr && button->opacity() == kIdle && touches(button, point);
  };

  if (pressable(moreGamesButton_)) {
    // The fade-in brings the opacity back to 255, which makes the button pressable again. Leaving
    // is not set here, so the level goes on taking touches.
    moreGamesButton_->setOpacity(kPressed);
    shell::playFeedback("Other button.mp3");
    moreGamesButton_->runAction(act::sequence(shell::pressAnimation(), act::fadeIn(0.2)));
    Vessora::showMoreApps();
    return true;
  }
  if (pressable(newGameIcon_)) {
    newGameIcon_->setOpacity(kPressed);
    // Blocks other presses and the back key until the animation ends. The callback clears it as it
    // pushes the pop-up, so the level responds again when the pop-up is closed.
    Leaving = true;
    shell::playFeedback("Other button.mp3");
    newGameIcon_->runAction(act::sequence(shell::pressAnimation(), act::callFunc([this] {
                                            Leaving = false;
                                            newGameIcon_->setOpacity(kIdle);
                                            pushPopup("PopupLevelScreen");
                                          })));
    return true;
  }
  if (pressable(levelButton_)) {
    if (variant_.levelButtonPausesAudio) engine::Audio::instance().pauseAll();
    levelButton_->setOpacity(kPressed);
    Leaving = true;
    shell::playFeedback("Other button.mp3");
    levelButton_->runAction(shell::pressAnimation());
    // Runs beside the press animation as a second action, so the pop-up comes 0.2 s after the tap
    // whatever the animation's length.
    levelButton_->runAction(act::sequence(act::delay(0.2), act::callFunc([this] {
                                            pushPopup("Ad_Popup");
                                            levelButton_->setOpacity(kIdle);
                                            Leaving = false;
                                          })));
    return true;
  }
  // nextAllowed is asked only for a touch on the idle button; when it refuses, the touch goes on
  // to the step.
  if (pressable(nextButton_) && nextAllowed()) {
    shell::playFeedback("Other button.mp3");
    nextButton_->setOpacity(kPressed);
    nextButton_->runAction(shell::pressAnimation());
    Leaving = true;
    goNext();
    return true;
  }
  return false;
}

void LevelScene::goNext() {
  LEVEL_NO = variant_.nextLevel;
  auto* scene = engine::Registry::instance().makeScene(variant_.nextScene);
  if (scene == nullptr) return;
  if (variant_.nextFade) {
    engine::Director::instance().replaceScene(scene, *variant_.nextFade);
  } else {
    engine::Director::instance().replaceScene(scene);
  }
}

void LevelScene::moveToSubScene(int next, engine::Scene* (*createScene)(), double fade) {
  // The new layer reads `RSCENE_NO` as it is made.
  const int current = RSCENE_NO;
  RSCENE_NO = next;
  engine::Scene* scene = createScene();
  if (scene == nullptr) {
    RSCENE_NO = current;
    return;
  }
  leaveWith(scene, fade);
}

void LevelScene::leaveWith(engine::Scene* scene, double fade) {
  if (scene == nullptr) return;
  // Nothing here clears it again: the outgoing layer ignores touches and the back key for the rest
  // of the fade.
  Leaving = true;
  engine::Director::instance().replaceScene(scene, fade);
}

void LevelScene::pushPopup(const char* className) {
  if (auto* popup = engine::Registry::instance().makeScene(className)) {
    engine::Director::instance().pushScene(popup);
  }
}

void LevelScene::onKeyReleased(int keyCode) {
  // A pop-up push of the level button or the new-game icon is already on its
  // way; a second one would come back when the first is closed.
  if (keyCode != engine::kKeyBack || Leaving) return;
  engine::Audio::instance().pauseAll();
  pushPopup("Ad_Popup");
}

void LevelScene::accept(engine::Node* node, engine::Node* closeUp) {
  shell::playFeedback("Tap Button.mp3");
  // A node armed with 254 drops to 253, so armedAt no longer matches and a second tap finds
  // nothing. The opacity must be at least 1 on entry, as 0 would wrap to 255.
  node->setOpacity(static_cast<uint8_t>(node->opacity() - 1));
  StepLock = true;
  if (closeUp != nullptr) clearHint(closeUp);
  clearHint();
}

bool LevelScene::touches(const engine::Node* node, engine::Vec2 point) const {
  // Going through world space makes the test work for nodes nested inside others, such as those of
  // a close-up. A node that is not a skeleton must have a parent, whose space is used here.
  const engine::Vec2 world = convertToWorldSpace(point);
  const engine::Node* space =
      dynamic_cast<const engine::SkeletonNode*>(node) != nullptr ? node : node->parent();
  return node->boundingBox().containsPoint(space->convertToNodeSpace(world));
}

bool LevelScene::armedAt(const engine::Node* node, engine::Vec2 point, uint8_t code) const {
  return node->opacity() == code && touches(node, point);
}

void LevelScene::scheduleAllTouchSet(double seconds) {
  scheduleOnce(
      [this](float) {
        // Cleared first, so an override that wants the steps kept locked can set it again.
        StepLock = false;
        AllTouchSet();
      },
      seconds, "AllTouchSet");
}

// StepNo changes at once but is read when the timer fires: after nextStep(1, 0.1) and straight
// away nextStep(2, 0.5), AllTouchSet runs once, 0.5 s later, for step 2. The lock is left as it
// is, so a reaction relies on the one set by accept.
void LevelScene::nextStep(int step, double delay) {
  StepNo = step;
  scheduleAllTouchSet(delay);
}

void LevelScene::tapHint(engine::Vec2 at, engine::Node* parent) {
  if (variant_.hints) Gen.SetScaleInstruction(parent != nullptr ? parent : this, at, 0);
}

void LevelScene::dragHint(engine::Vec2 from, engine::Vec2 to, engine::Node* parent) {
  if (variant_.hints) Gen.SetMoveInstruction(parent != nullptr ? parent : this, from, to, 0);
}

void LevelScene::clearHint(engine::Node* parent) {
  if (variant_.hints) Gen.ClearInstruction(parent != nullptr ? parent : this);
}

void LevelScene::levelEnd(engine::Node* cheerOn, engine::Node* nextOn) {
  levelCheer(cheerOn);
  levelNext(nextOn);
}

void LevelScene::levelCheer(engine::Node* cheerOn) {
  namespace act = engine::act;
  (cheerOn != nullptr ? cheerOn : this)
      ->runAction(act::sequence(act::delay(1), act::callFunc([this] { cheer(); })));
}

void LevelScene::levelNext(engine::Node* nextOn) {
  namespace act = engine::act;
  (nextOn != nullptr ? nextOn : this)
      ->runAction(act::sequence(act::delay(1.5), act::callFunc([this] { nextEntrance(); })));
}

void LevelScene::moveToScene(const char* className, double fade) {
  leaveWith(engine::Registry::instance().makeScene(className), fade);
}

void LevelScene::cheer() {
  // Only the sounds depend on MUSIC; the confetti comes either way.
  if (MUSIC == 1) {
    const int voice = engine::Random::instance().uniformInt(1, 2);
    shell::playFeedback(voice == 1 ? "vac_snd_8.mp3" : "vac_snd_9.mp3");
    shell::playFeedback("Level Complete particle.mp3");
  }
  for (int i = 1; i <= 3; ++i) {
    auto* confetti = engine::ParticleSystem::create("PC_Particle" + std::to_string(i) + ".plist");
    confetti->setPosition(384, 512);
    // Each finished system removes itself, so no pointer to it is kept.
    confetti->setAutoRemoveOnFinish(true);
    addChild(confetti, kConfettiOrder);
  }
}

void LevelScene::nextEntrance() {
  nextButton_->setPosition(700, static_cast<float>(950 + BtnPosI5));
  // pressCornerButton needs exactly 255, so the opacity is reset before the button can be used.
  nextButton_->setOpacity(kIdle);
  nextButton_->runAction(engine::act::repeatForever(shell::pressAnimation()));
}

}  // namespace levels
