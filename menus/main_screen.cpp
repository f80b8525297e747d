/*
 * Shows the title scene and handles its buttons: play leads to the character choice, the sound
 * switch toggles MUSIC, and the back key ends the program. Sprites start outside the picture and
 * slide in through entry, whose fade to kLive is what makes a button answer. The title has a lock
 * of its own, titleLocked_, which AllTouchSet opens on a timer, and it must also be running
 * nothing but its rocking. After play is pressed, playPressed_ swallows further touches until the
 * scene is replaced.
 */
#include "menus/main_screen.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "menus/char_selection.h"
#include "menus/menu_kit.h"
#include "shell/bridges.h"
#include "shell/child.h"
#include "shell/feedback.h"
#include "shell/gen.h"
#include "shell/globals.h"
#include "shell/screen_fit.h"

namespace act = engine::act;

namespace {

// The buttons answer at 254 and show a press at 253.
constexpr uint8_t kLive = 254;
// Only 254 passes the test for a live button. Even a sprite at full 255 is dead, so one that is
// still sliding in cannot be pressed before its fade.
constexpr uint8_t kPressed = 253;
constexpr const char* kSoundOn = "KVT_010622_MSSoundBtn1.png";
constexpr const char* kSoundOff = "KVT_010622_MSSoundBtn2.png";
constexpr const char* kAllTouchSetKey = "AllTouchSet";

// Slides in, turns live, then moves for ever in its own way.
engine::FiniteAction* entry(engine::Vec2 by, engine::FiniteAction* idle) {
  // The idle motion has to come last, since it does not end and a step after it would never run.
  return act::sequence(act::easeBackOut(act::moveBy(0.5, by)), act::fadeTo(0.2, kLive), idle);
}

}  // namespace

engine::Scene* MainScreen::createScene() { return menus::sceneHolding("MainScreen", create()); }

MainScreen* MainScreen::create() { return engine::autoreleasedOrNull(new MainScreen()); }

bool MainScreen::init() {
  if (!engine::Layer::init()) return false;
  menus::listenKeys(this, [this](int keyCode) { onKeyReleased(keyCode); });
  menus::listenTouches(this, [this](const engine::Touch& touch) { return onTouchBegan(touch); });
  playPressed_ = false;
  shell::ApplyScreenFit(this);

  Gen.GetSprite(this, 1, "KVT_010622_MSBG.png", menus::backgroundPosition());
  play_ = Gen.GetSprite(this, 1, "KVT_010622_MSPlayBtn.png", {-387, 243});
  moreGames_ = Gen.GetSprite(this, 1, "KVT_010622_MSMoreBtn.png", {239, -456});
  soundSwitch_ = Gen.GetSprite(this, 1, MUSIC == 1 ? kSoundOn : kSoundOff, {92, -480});
  title_ = Gen.GetSprite(this, 1, "KVT_010622_MSTitle.png", {429, 1860});
  shell::child::create(this, shell::child::scene::kMainScreen,
                       engine::Random::instance().uniformInt(1, 2));
  // Started even when MUSIC is 0, in which case it plays at volume 0.
  menus::playSound("KVT_010622_TitleSFX1.mp3", static_cast<float>(MUSIC));

  if (!ISMOREGAMES) {
    moreGames_->setPosition(GeneratorClass2::kParked);
    // Takes the place left free by the parked button: the slide of 500 brings the switch to (113,
    // 100) instead of (92, 20).
    soundSwitch_->setPosition(113, -400);
  }
  play_->runAction(
      entry({500, 0},
            act::repeat(act::sequence(act::spawn(act::scaleTo(0.7, 0.9F), act::rotateTo(0.7, -10)),
                                      act::spawn(act::scaleTo(0.7, 1), act::rotateTo(0.7, 10))),
                        menus::kForever)));
  moreGames_->runAction(entry({0, 500}, menus::rock(-10, 10, 20, -20)));
  soundSwitch_->runAction(entry({0, 500}, menus::rock(10, -10, -20, 20)));
  // Two separate actions: the title may hop only while it runs its rocking alone.
  title_->runAction(act::easeBackOut(act::moveBy(0.5, {0, -900})));
  // This endless action counts as one running action. The drop makes it two for the first 0.5 s,
  // and a hop does the same later, so a count of exactly 1 in onTouchBegan means the title is at
  // rest.
  title_->runAction(act::repeat(act::sequence(act::turnY(0.5, 0, -5), act::turnY(0.5, -5, 5),
                                              act::turnY(0.5, 0, 5), act::turnY(0.5, 5, -5)),
                                menus::kForever));

  iconFrame_ = Gen.GetSprite(this, 1, "Ad_icon.png", {2948, 2670}, 50);
  iconFrame_->runAction(menus::pulseForever(1.1F, 1));
  menus::showIconAdOver(iconFrame_, {102, 518}, 102, 528, 90, 90);
  sponsor_ = Gen.GetSprite(this, 0.7F, "P_YouTubeIcon_YT.png", {658, -44}, 12);
  sponsor_->runAction(menus::pulseForever(0.8F, 0.7F));

  titleLocked_ = true;
  // The title refuses taps for 2.52 s, well past its 0.5 s drop.
  scheduleOnce([this](float) { AllTouchSet(); }, 2.52, kAllTouchSetKey);
  return true;
}

// Unlocks the title alone; the buttons depend on their opacity and playPressed_.
void MainScreen::AllTouchSet() { titleLocked_ = false; }

bool MainScreen::onTouchBegan(const engine::Touch& touch) {
  if (playPressed_) return true;
  const engine::Vec2 point = menus::touchIn(this, touch);
  // The sponsor has no opacity lock and is tested first, so it wins over a button that it
  // overlaps.
  if (menus::hits(sponsor_, point)) {
    menus::playSound("chat.mp3", 1);
    AdSponsor::showVideoSponsorAds();
  } else if (menus::hits(play_, point) && play_->opacity() == kLive) {
    pressPlay();
  } else if (menus::hits(soundSwitch_, point) && soundSwitch_->opacity() == kLive) {
    pressSoundSwitch();
  } else if (menus::hits(moreGames_, point) && moreGames_->opacity() == kLive) {
    pressMoreGames();
  } else if (menus::hits(title_, point) && !titleLocked_ && title_->numberOfRunningActions() == 1) {
    hopTitle();
  }
  return true;
}

void MainScreen::pressPlay() {
  // Not restored afterwards, as the press leads out of the scene.
  play_->setOpacity(kPressed);
  Gen.PlayCompPar(play_, Gen.GetCenter(play_), false);
  shell::playFeedback("Tap Button.mp3");
  play_->setLocalZOrder(10);
  // Set before the animation starts, since the scene is replaced only when it ends and a second
  // tap in between would start another.
  playPressed_ = true;
  play_->runAction(
      act::sequence(shell::pressAnimation(), act::callFunc([this] {
                      scheduleOnce([this](float) { AllTouchSet(); }, 0.2, kAllTouchSetKey);
                      Vessora::hideIconAd();
                      engine::Director::instance().replaceScene(CharSelection::createScene(), 0.5);
                    })));
}

void MainScreen::pressSoundSwitch() {
  // Switching off clicks; switching on is silent.
  shell::playFeedback("Other button.mp3");
  soundSwitch_->setOpacity(kPressed);
  soundSwitch_->runAction(act::sequence(shell::pressAnimation(), act::fadeTo(0.2, kLive)));
  // Flipped only after the click above, which is what makes switching off audible and switching on
  // silent. The texture and the volume below need the new value.
  MUSIC = MUSIC == 1 ? 0 : 1;
  soundSwitch_->setTexture(MUSIC == 1 ? kSoundOn : kSoundOff);
  // Changes the volume without stopping the sound, so playback goes on silently when MUSIC is 0.
  engine::Audio::instance().setVolume(soundID, static_cast<float>(MUSIC));
}

void MainScreen::pressMoreGames() {
  shell::playFeedback("Other button.mp3");
  moreGames_->setOpacity(kPressed);
  moreGames_->runAction(act::sequence(shell::pressAnimation(), act::fadeTo(0.1, kLive)));
  Vessora::showMoreApps();
}

void MainScreen::hopTitle() {
  // Stays locked for about 3 s: two hops of 0.4 s, the delay of 1.99 s and the scheduled 0.2 s.
  titleLocked_ = true;
  shell::playFeedback("Other button.mp3");
  // One hop goes up 20 and down 20 and returns the scale to 1, so repeating it leaves the title
  // where it was.
  auto* hop = act::sequence(
      act::spawn(act::scaleTo(0.2, 0.9F), act::jumpBy(0.2, {0, 20}, 10, 1)),
      act::easeSineOut(act::spawn(act::scaleTo(0.2, 1), act::jumpBy(0.2, {0, -20}, 10, 1))));
  title_->runAction(act::sequence(act::repeat(hop, 2), act::delay(1.99), act::callFunc([this] {
                                    scheduleOnce([this](float) { AllTouchSet(); }, 0.2,
                                                 kAllTouchSetKey);
                                  })));
  menus::playSound("KVT_010622_TitleSFX2.mp3", static_cast<float>(MUSIC));
}

void MainScreen::onKeyReleased(int keyCode) {
  if (keyCode != engine::kKeyBack) return;
  Vessora::hideIconAd();
  engine::Director::instance().end();
}
