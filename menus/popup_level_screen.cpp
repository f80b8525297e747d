/*
 * Runs a level picker over a paused level, silencing its audio and hiding the banner on entry.
 * Taps arrive by two paths: the layer's own listener tests the two icon sprites, while the level
 * grid and the close button report through widget callbacks. Closing resumes the audio and pops
 * the scene; picking a level stops the audio, stores the choice in globals and launches after half
 * a second. Both exits bring the top banner back and hide the icon ad.
 */
#include "menus/popup_level_screen.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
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

constexpr int kShownLevels = 10;
// Opacity doubles as the button's state: 255 accepts a tap and 254, which looks the same, marks
// one already taken.
constexpr uint8_t kLive = 255;
constexpr uint8_t kPressed = 254;

}  // namespace

engine::Scene* PopupLevelScreen::createScene() {
  return menus::sceneHolding("PopupLevelScreen", create());
}

PopupLevelScreen* PopupLevelScreen::create() {
  return engine::autoreleasedOrNull(new PopupLevelScreen());
}

bool PopupLevelScreen::init() {
  if (!engine::Layer::init()) return false;
  shell::ApplyScreenFit(this, shell::ScreenFit::PopupLevelScreen);
  Vessora::hideBannerAds();
  // Only paused, so that closing can resume the level's sounds where they were; a pick stops them
  // for good.
  engine::Audio::instance().pauseAll();

  moreGames_ = Gen.GetSprite(this, 1, "UI_MoreGames.png", {120, -10}, 8);
  moreGames_->runAction(shell::bounceForever());
  // At x 10650 the frame lies far off screen; `showIconAdOver` brings it to x 650 if an ad has
  // loaded.
  iconFrame_ = Gen.GetSprite(this, 1, "Ad_icon.png", {10650, -10}, 8);
  iconFrame_->runAction(menus::pulseForever(1.1F, 1));
  menus::showIconAdOver(iconFrame_, {650, -10}, 650, 105, 90, 90);
  sponsor_ =
      Gen.GetSprite(this, 1, "P_YouTubeIcon_YT.png", {384, static_cast<float>(850 + ToolPosI5)}, 8);
  sponsor_->runAction(act::sequence(
      act::scaleTo(0.5, 1),
      act::repeat(act::sequence(act::scaleTo(0.3, 1.1F), act::scaleTo(0.3, 1), act::delay(2)),
                  menus::kForever)));

  // Nodes built so far keep their pictures.
  engine::TextureCache::instance().removeAll();

  Gen.GetSprite(this, 1, "AdPopupBg.png", {384, 512});
  auto* shade = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512});
  shade->setOpacity(100);
  Gen.GetSprite(this, 1, "NewPopLS.png", {375, 510});
  Gen.GetSprite(this, 1, "New_Level-Scroll_Panal.png", {745, 493});
  knob_ = Gen.GetSprite(this, 1, "New_Level-Scroll_Button.png", {745, 643});
  // Built before the scroll listener below is attached, since that listener goes on the view the
  // strip provides.
  strip_.build(this, shell::LevelStrip::Layout::Grid, kShownLevels,
               shell::LevelStrip::Order::LeastPlayed,
               [this](engine::ui::Widget* sender, engine::ui::TouchEvent event) {
                 OnButtonClick(sender, event);
               });
  strip_.view()->addEventListener(
      [this](engine::ui::ScrollView*, engine::ui::ScrollEvent) { btnmove(); });

  close_ = engine::ui::Button::create("N_Close_Button.png", "N_Close_Button.png");
  close_->setPosition(703, 843);
  close_->addTouchEventListener([this](engine::ui::Widget* sender, engine::ui::TouchEvent event) {
    CloseButton_OnButtonClick(sender, event);
  });
  addChild(close_);
  menus::listenTouches(this, [this](const engine::Touch& touch) { return onTouchBegan(touch); });
  return true;
}

void PopupLevelScreen::btnmove() {
  const float percent = strip_.view()->scrolledPercentVertical();
  // The knob drops 3 units per percent: 0 % gives 643, held to 642; 50 % gives 493, the middle of
  // the panel; 100 % gives 343. The clamp matters when the grid is dragged past its ends: 110 %
  // would give 313 and is held at 340.
  knob_->setPositionY(std::clamp(643 - 3 * percent, 340.F, 642.F));
}

bool PopupLevelScreen::onTouchBegan(const engine::Touch& touch) {
  const engine::Vec2 point = menus::touchIn(this, touch);
  if (menus::hits(moreGames_, point) && moreGames_->opacity() == kLive) {
    // Blocks further taps until the fade-in at the end of the sequence brings the opacity back to
    // 255.
    moreGames_->setOpacity(kPressed);
    shell::playFeedback("Other button.mp3");
    moreGames_->runAction(act::sequence(shell::pressAnimation(), act::fadeIn(0.2)));
    Vessora::showMoreApps();
  }
  if (menus::hits(sponsor_, point) && sponsor_->isVisible()) menus::pressPopupSponsor(sponsor_);
  // Claims the touch even when it hit neither icon, so it goes no further than this layer.
  return true;
}

void PopupLevelScreen::CloseButton_OnButtonClick(engine::ui::Widget*,
                                                 engine::ui::TouchEvent event) {
  if (event != engine::ui::TouchEvent::Ended) return;
  Vessora::showBannerAdsTop();
  Vessora::hideIconAd();
  // Both controls go dead before the scene is popped, so a second tap can't pop another scene or
  // start a level on the way out.
  strip_.view()->setEnabled(false);
  close_->setEnabled(false);
  engine::Audio::instance().resumeAll();
  engine::Director::instance().popScene();
}

void PopupLevelScreen::OnButtonClick(engine::ui::Widget* sender, engine::ui::TouchEvent event) {
  if (event != engine::ui::TouchEvent::Ended) return;
  engine::Audio::instance().stopAll();
  shell::startMusic();
  // The tag of the tapped grid button is the level number itself.
  const int level = sender->tag();
  shell::countPlay(level);
  // The launch is still half a second away; without this, another pick could queue a second
  // launch, or the close button could pop the scene first.
  strip_.view()->setEnabled(false);
  close_->setEnabled(false);
  LEVEL_NO = level;
  RSCENE_NO = 1;
  // The button's position is relative to its parent inside the scrolling grid, so the parent
  // converts it to world space for the effect to appear where the finger was.
  Gen.PlayCompPar(this, WorldPoint{sender->parent()->convertToWorldSpace(sender->position())},
                  false);
  // The delay leaves the effect time to show. The callback captures nothing: the picked level is
  // already in `LEVEL_NO`.
  runAction(act::sequence(act::delay(0.5), act::callFunc([] {
                            Vessora::showInterstitialAds();
                            Vessora::showBannerAdsTop();
                            Vessora::hideIconAd();
                            shell::launchLevel();
                          })));
}
