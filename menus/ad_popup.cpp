/*
 * Shows a pop-up over a paused scene and handles the ways out of it. No and the back key resume
 * the paused sounds and pop back to the scene beneath, Yes goes to the level screen, and a pick
 * from the level strip launches that level. Two states keep these exits from colliding: busy_, and
 * a lock stored in the background's opacity. Each exit also hides the icon ad and the rectangle
 * banner that the pop-up put up.
 */
#include "menus/ad_popup.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/sprite.h"
#include "engine/ui/scroll_view.h"
#include "menus/level_screen.h"
#include "menus/menu_kit.h"
#include "shell/bridges.h"
#include "shell/feedback.h"
#include "shell/gen.h"
#include "shell/globals.h"
#include "shell/launcher.h"
#include "shell/music.h"
#include "shell/screen_fit.h"

namespace act = engine::act;

namespace {

// Opacity doubles as a flag: 254 looks the same as 255 but marks a button, or the whole pop-up, as
// used.
constexpr uint8_t kFree = 255;
constexpr uint8_t kUsed = 254;

}  // namespace

engine::Scene* Ad_Popup::createScene() { return menus::sceneHolding("Ad_Popup", create()); }

Ad_Popup* Ad_Popup::create() { return engine::autoreleasedOrNull(new Ad_Popup()); }

bool Ad_Popup::init() {
  if (!engine::Layer::init()) return false;
  menus::listenKeys(this, [this](int keyCode) { onKeyReleased(keyCode); });
  menus::listenTouches(this, [this](const engine::Touch& touch) { return onTouchBegan(touch); });
  busy_ = false;

  // Pauses rather than stops, so that No and the back key can go on with the same sounds.
  engine::Audio::instance().pauseAll();
  Vessora::hideIconAd();
  Vessora::hideBannerAds();
  Vessora::showRectangleBanner(Vessora::kRectangleBannerGame);
  Vessora::removeVessoraRewardListener();
  shell::ApplyScreenFit(this, shell::ScreenFit::PausePopup);

  const bool wide = WinSize.width > WinSize.height;
  background_ = Gen.GetSprite(this, 1, "AdPopupBg.png",
                              wide ? engine::Vec2{512, 384} : engine::Vec2{384, 512});
  yes_ = Gen.GetSprite(this, 1, "AdPopupYes.png", {100, 230});
  no_ = Gen.GetSprite(this, 1, "AdPopupNo.png", {668, 230});
  // Without ISMOREGAMES the button still exists but is parked, so the touch code needs no extra
  // case for it.
  moreGames_ = Gen.GetSprite(this, 1, "AdPopupMoreGames.png",
                             ISMOREGAMES ? engine::Vec2{384, 230} : GeneratorClass2::kParked);
  Gen.GetSprite(this, 1, "AdPopupText.png", {384, 400});
  strip_.build(this, shell::LevelStrip::Layout::Row, shell::kLevelCount,
               shell::LevelStrip::Order::LeastPlayed,
               [this](engine::ui::Widget* sender, engine::ui::TouchEvent event) {
                 OnButtonClick(sender, event);
               });
  sponsor_ =
      Gen.GetSprite(this, 1, "P_YouTubeIcon_YT.png", {80, static_cast<float>(700 - ToolPosI5)});
  sponsor_->runAction(shell::bounceForever());
  iconFrame_ = Gen.GetSprite(this, 1, "Ad_icon.png", {2000, 2000}, 10);
  iconFrame_->runAction(menus::pulseForever(1, 1.03F));

  menus::showIconAdOver(iconFrame_, {630, static_cast<float>(700 - ToolPosI5)}, 630, 570, 100, 85);
  return true;
}

bool Ad_Popup::locked() const { return background_->opacity() != kFree; }

void Ad_Popup::lock() { background_->setOpacity(kUsed); }

// Tries More Games, Yes and No in turn and takes the first that fits; the sponsor icon is tested
// on its own. busy_ silences them all.
bool Ad_Popup::onTouchBegan(const engine::Touch& touch) {
  if (busy_) return true;
  const engine::Vec2 point = menus::touchIn(this, touch);
  if (menus::hits(moreGames_, point) && moreGames_->opacity() == kFree) {
    pressMoreGames();
  } else if (menus::hits(yes_, point) && !locked()) {
    pressYes();
  } else if (menus::hits(no_, point) && !locked()) {
    pressNo();
  }
  if (menus::hits(sponsor_, point) && sponsor_->isVisible()) menus::pressPopupSponsor(sponsor_);
  return true;
}

void Ad_Popup::pressMoreGames() {
  shell::playFeedback("Tap Button.mp3");
  moreGames_->runAction(shell::pressAnimation());
  // Dropping to 254 blocks further taps until the one-second fade is back at 255. Only this button
  // is held; Yes and No stay open.
  moreGames_->setOpacity(kUsed);
  moreGames_->runAction(act::fadeTo(1, kFree));
  Vessora::showMoreApps();
}

void Ad_Popup::pressYes() {
  shell::playFeedback("Tap Button.mp3");
  lock();
  yes_->runAction(shell::pressAnimation());
  // Nothing may still play from a file the cache lets go of.
  auto& audio = engine::Audio::instance();
  audio.stopAll();
  audio.uncacheAll();
  Vessora::hideIconAd();
  Vessora::showInterstitialAds();
  Vessora::hideRectangleBanner();
  // Has to come after stopAll, which would otherwise end the music again.
  shell::startMusicUnlessLooping();
  busy_ = true;
  shell::replaceWholeStack(LevelScreen::createScene(), 0);
}

// Locks first, so that Yes, a second No and the back key can't act while the press animation
// plays. The sounds resume and the scene pops only after it.
void Ad_Popup::pressNo() {
  lock();
  shell::playFeedback("Tap Button.mp3");
  Vessora::hideIconAd();
  Vessora::showBannerAdsTop();
  Vessora::hideRectangleBanner();
  no_->runAction(act::sequence(shell::pressAnimation(), act::callFunc([] {
                                 engine::Audio::instance().resumeAll();
                                 engine::Director::instance().popScene();
                               })));
}

// The same way out as No, but at once, without the tap sound or the animation.
void Ad_Popup::onKeyReleased(int keyCode) {
  // Not while Yes, No or a pick is already taking the pop-up away.
  if (keyCode != engine::kKeyBack || busy_ || locked()) return;
  busy_ = true;
  Vessora::hideIconAd();
  Vessora::showBannerAdsTop();
  Vessora::hideRectangleBanner();
  engine::Audio::instance().resumeAll();
  engine::Director::instance().popScene();
}

// Acts only on the end of a press; the widget's tag is the level number. The sounds paused by init
// are stopped for good here, since the player isn't going back to the scene beneath.
void Ad_Popup::OnButtonClick(engine::ui::Widget* sender, engine::ui::TouchEvent event) {
  if (event != engine::ui::TouchEvent::Ended || busy_) return;
  const int level = sender->tag();
  shell::countPlay(level);
  engine::Audio::instance().stopAll();
  shell::startMusicUnlessLooping();
  strip_.view()->setEnabled(false);
  // Both are set before launchLevel runs half a second later; RSCENE_NO 1 asks for the level's
  // first sub-scene.
  LEVEL_NO = level;
  RSCENE_NO = 1;
  // The pick takes the pop-up away: Yes, No and the back key stand down.
  busy_ = true;
  lock();
  background_->runAction(act::sequence(act::delay(0.5), act::callFunc([] {
                                         Vessora::hideRectangleBanner();
                                         Vessora::showBannerAdsTop();
                                         Vessora::hideIconAd();
                                         Vessora::showInterstitialAds();
                                         shell::launchLevel();
                                       })));
}
