/*
 * Shows the level list, scrolls it from bottom to top as an opening, and launches the level that
 * is picked. The strip reports picks to OnButtonClick and scrolling to btnmove, which drags a knob
 * along a drawn scroll bar. A pick stores its level in LEVEL_NO and launches after half a second
 * through ReplaceScreen; the back key returns to the character choice instead. Whichever comes
 * first sets leaving_ and shuts out the other.
 */
#include "menus/level_screen.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/sprite.h"
#include "engine/ui/scroll_view.h"
#include "menus/char_selection.h"
#include "menus/menu_kit.h"
#include "shell/bridges.h"
#include "shell/gen.h"
#include "shell/globals.h"
#include "shell/launcher.h"
#include "shell/screen_fit.h"

namespace act = engine::act;

engine::Scene* LevelScreen::createScene() { return menus::sceneHolding("LevelScreen", create()); }

LevelScreen* LevelScreen::create() { return engine::autoreleasedOrNull(new LevelScreen()); }

bool LevelScreen::init() {
  if (!engine::Layer::init()) return false;
  Vessora::hideBannerAds();
  Vessora::hideIconAd();
  Vessora::removeVessoraRewardListener();
  Vessora::showRectangleBanner(Vessora::kRectangleBannerGame);

  menus::listenKeys(this, [this](int keyCode) { onKeyReleased(keyCode); });
  menus::listenTouches(this, [](const engine::Touch&) { return true; });
  shell::ApplyScreenFit(this);

  background_ = Gen.GetSprite(this, 1, "KVT_010622_LvlBG.png", menus::backgroundPosition());
  Gen.GetSprite(this, 1, "Level_Popup.png", {384, 200});
  Gen.GetSprite(this, 1, "New_Level-Scroll_Panal.png", {700, 332});
  knob_ = Gen.GetSprite(this, 1, "New_Level-Scroll_Button.png", {700, 480});
  strip_.build(this, shell::LevelStrip::Layout::List, shell::kLevelCount,
               shell::LevelStrip::Order::Level,
               [this](engine::ui::Widget* sender, engine::ui::TouchEvent event) {
                 OnButtonClick(sender, event);
               });
  auto* list = strip_.view();
  list->addEventListener([this](engine::ui::ScrollView*, engine::ui::ScrollEvent) { btnmove(); });

  // The list scrolls itself up from the bottom before it takes a pick.
  list->setEnabled(false);
  list->jumpToBottom();
  // The second delay equals the 2 s passed to scrollToTop, so the list takes picks 2.5 s after the
  // start, when the scroll has run out.
  list->runAction(act::sequence(act::delay(0.5),
                                act::callFunc([list] { list->scrollToTop(2, true); }),
                                act::delay(2), act::callFunc([list] { list->setEnabled(true); })));
  return true;
}

void LevelScreen::btnmove() {
  const float percent = strip_.view()->scrolledPercentVertical();
  // The knob falls 3.1 units per percent: 0 gives 485, held at 479; 50 gives 330; 100 gives 175,
  // held at 176. The clamp keeps the knob on its track if the percentage leaves 0 to 100.
  knob_->setPositionY(std::clamp(485 - 3.1F * percent, 176.F, 479.F));
}

void LevelScreen::OnButtonClick(engine::ui::Widget* sender, engine::ui::TouchEvent event) {
  if (event != engine::ui::TouchEvent::Ended || leaving_) return;
  leaving_ = true;
  const int level = sender->tag();
  shell::countPlay(level);
  strip_.view()->setEnabled(false);
  LEVEL_NO = level;
  RSCENE_NO = 1;
  // The button's position is in its parent's space, so the parent has to convert it, not the
  // button.
  Gen.PlayCompPar(this, WorldPoint{sender->parent()->convertToWorldSpace(sender->position())},
                  false);
  // The half second lets the particle effect show before the launch; the background merely carries
  // the timer.
  background_->runAction(
      act::sequence(act::delay(0.5), act::callFunc([this] { ReplaceScreen(); })));
}

void LevelScreen::ReplaceScreen() {
  VSXNativeJNI::hideNativeAds();
  Vessora::hideRectangleBanner();
  Vessora::showInterstitialAds();
  Vessora::hideIconAd();
  Vessora::showBannerAdsTop();
  engine::Audio::instance().pauseAll();
  shell::launchLevel();
}

void LevelScreen::onKeyReleased(int keyCode) {
  if (keyCode != engine::kKeyBack || leaving_) return;
  leaving_ = true;
  VSXNativeJNI::hideNativeAds();
  Vessora::hideIconAd();
  Vessora::hideRectangleBanner();
  engine::Director::instance().replaceScene(CharSelection::createScene(), 0.5);
}
