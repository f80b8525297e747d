/*
 * Runs an invisible count while pens and dots animate, then goes where LEVEL_NO points: to the
 * title for 0, otherwise into that level. init starts the count after 0.2 s, progress_done
 * advances it, and ReplaceScreen makes the move. A pick from the strip cancels the count,
 * overwrites LEVEL_NO and reaches the same ReplaceScreen after half a second. The named schedules
 * are what let the pick stop a count or a launch that is already pending.
 */
#include "menus/loading_screen.h"

#include <array>
#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/ui/scroll_view.h"
#include "menus/main_screen.h"
#include "menus/menu_kit.h"
#include "shell/bridges.h"
#include "shell/feedback.h"
#include "shell/gen.h"
#include "shell/globals.h"
#include "shell/launcher.h"
#include "shell/screen_fit.h"

namespace act = engine::act;

namespace {

constexpr const char* kTickKey = "progress_done";
constexpr const char* kReplaceKey = "ReplaceScreen";
constexpr uint8_t kLive = 255;
constexpr uint8_t kPressed = 254;

}  // namespace

engine::Scene* LoadingScreen::createScene() {
  return menus::sceneHolding("LoadingScreen", create());
}

LoadingScreen* LoadingScreen::create() { return engine::autoreleasedOrNull(new LoadingScreen()); }

bool LoadingScreen::init() {
  if (!engine::Layer::init()) return false;
  menus::listenTouches(this, [this](const engine::Touch& touch) { return onTouchBegan(touch); });
  RSCENE_NO = 1;
  shell::ApplyScreenFit(this);

  // Fixes only the look and the ads of this screen. ReplaceScreen reads LEVEL_NO afresh, so a
  // level picked on the way to the title is launched instead.
  const bool toTitle = LEVEL_NO == 0;
  background_ = Gen.GetSprite(this, 1, "KVT_010622_LSBG.png", menus::backgroundPosition());
  if (toTitle) {
    Gen.GetSprite(this, 1, "KVT_010622_LSTxt1.png", {523, 147});
  } else {
    Gen.GetSprite(this, 1, "KVT_010622_LSTxt2.png", {463, 147});
  }
  buildDots();
  Gen.GetSprite(this, 1, "KVT_010622_LSPatti.png", {387, 180});
  buildPens();

  // The timer is never seen: it wraps an empty sprite, stays hidden and serves as the store for
  // the count, which progress_done reads back through percentage().
  progress_ = engine::ProgressTimer::create(engine::Sprite::create());
  progress_->setType(engine::ProgressTimer::Type::Bar);
  progress_->setMidpoint({0, 1});
  progress_->setBarChangeRate({1, 0});
  progress_->setPercentage(0);
  progress_->setVisible(false);
  addChild(progress_);

  auto* timerHolder = Gen.GetSprite(this);
  // The dots appear at 0.5, 0.8 and 1.1 s and vanish together at 1.4 s, when the cycle restarts.
  timerHolder->runAction(act::repeatForever(act::sequence(
      act::delay(0.5), act::callFunc([this] { dots_[0]->setVisible(true); }), act::delay(0.3),
      act::callFunc([this] { dots_[1]->setVisible(true); }), act::delay(0.3),
      act::callFunc([this] { dots_[2]->setVisible(true); }), act::delay(0.3), act::callFunc([this] {
        for (auto* dot : dots_) dot->setVisible(false);
      }))));

  iconFrame_ = Gen.GetSprite(this, 1, "Ad_icon.png", {2948, 2670}, 50);
  iconFrame_->runAction(menus::pulseForever(1, 1.03F));
  moreGames_ = Gen.GetSprite(this, 1, "KVT_010622_MSMoreBtn.png", {700, 460});
  moreGames_->runAction(menus::rock(-10, 10, 20, -20));
  sponsor_ = Gen.GetSprite(this, 0.8F, "P_YouTubeIcon_YT.png", {104, 460}, 12);
  sponsor_->runAction(menus::pulseForever(0.9F, 0.8F));

  menus::showIconAdOver(iconFrame_, {404, 460}, 404, 485, 100, 85);
  strip_.build(this, shell::LevelStrip::Layout::Row, shell::kLevelCount,
               shell::LevelStrip::Order::LeastPlayed,
               [this](engine::ui::Widget* sender, engine::ui::TouchEvent event) {
                 OnButtonClick(sender, event);
               });

  if (!toTitle) {
    Vessora::hideBannerAds();
    // Levels 2 and 5 go without an interstitial here, and so does the way to the title, which the
    // outer test excludes.
    if (LEVEL_NO != 2 && LEVEL_NO != 5) Vessora::showInterstitialAds();
  }
  // Reaching a level through Next counts as playing it.
  background_->runAction(act::sequence(act::delay(0.15), act::callFunc([] {
                                         Vessora::showRectangleBanner(
                                             Vessora::kRectangleBannerGame);
                                         shell::countPlay(LEVEL_NO);
                                       })));
  scheduleOnce([this](float) { progressbar_fill_start(); }, 0.2, "progressbar_fill_start");
  return true;
}

void LoadingScreen::buildDots() {
  // The dots follow on from the text, whose picture and place differ: they stand at 643, 658 and
  // 673 before the title, and at 656, 671 and 686 before a level.
  const float x = LEVEL_NO == 0 ? 643 : 656;
  for (size_t i = 0; i < dots_.size(); ++i) {
    dots_[i] =
        Gen.GetSprite(this, 1, "KVT_010622_LSDot.png", {x + 15 * static_cast<float>(i), 134});
  }
}

void LoadingScreen::buildPens() {
  constexpr std::array<engine::Vec2, 5> kPens{
      {{154, 275}, {271, 275}, {388, 275}, {504, 276}, {617, 279}}};
  std::array<engine::Sprite*, 5> pens{};
  for (size_t i = 0; i < pens.size(); ++i) {
    pens[i] = Gen.GetSprite(this, 1, "KVT_010622_LSPen" + std::to_string(i + 1) + ".png", kPens[i]);
    pens[i]->setVisible(i == 0);
  }
  // Pens 2 to 5 appear one by one, then vanish together; a cycle lasts 1.5 s.
  auto showPen = [pens](size_t number) {
    // The array of pointers is captured by copy because the actions outlive this function and its
    // local pens. Numbers run from 1 like the file names, hence the - 1.
    return act::callFunc([pens, number] { pens[number - 1]->setVisible(true); });
  };
  // The strokes take 0.9 s, but the spawn lasts as long as its 1.3 s delay. Pens 2 to 5 thus show
  // at 0.2, 0.4, 0.6 and 0.8 s, vanish at 1.1 s, and pen 1 stands alone until the cycle ends.
  auto* strokes = act::sequence(act::delay(0.2), showPen(3), act::delay(0.2), showPen(4),
                                act::delay(0.2), showPen(5), act::delay(0.3), act::callFunc([pens] {
                                  for (size_t i = 1; i < pens.size(); ++i)
                                    pens[i]->setVisible(false);
                                }));
  pens[1]->runAction(act::repeatForever(
      act::sequence(act::delay(0.2), showPen(2), act::spawn(strokes, act::delay(1.3)))));
}

void LoadingScreen::progressbar_fill_start() {
  schedule([this](float) { progress_done(); }, 0.1, kTickKey);
}

// Ticks 1 to 100 raise the count to 100 and tick 101 finds it full. With 0.2 s before the first
// interval and 0.2 s after the last tick, the screen lasts about 10.5 s.
void LoadingScreen::progress_done() {
  const float percent = progress_->percentage();
  // First true on the tick that reads 51, and then only if RateUsManage is set; rateAsked_ keeps
  // the remaining ticks from asking again.
  if (percent > 50 && RateUsManage && !rateAsked_) {
    rateAsked_ = true;
    AdSponsor::RateGame();
  }
  if (percent < 100) {
    progress_->setPercentage(percent + 1);
    return;
  }
  unschedule(kTickKey);
  scheduleOnce([this](float) { ReplaceScreen(); }, 0.2, kReplaceKey);
}

void LoadingScreen::ReplaceScreen() {
  if (LEVEL_NO == 0) {
    // The rectangle banner came with this screen and leaves with it, this way too.
    Vessora::hideRectangleBanner();
    engine::Director::instance().replaceScene(MainScreen::createScene(), 0.5);
    return;
  }
  VSXNativeJNI::hideNativeAds();
  Vessora::hideRectangleBanner();
  Vessora::hideIconAd();
  Vessora::showBannerAdsTop();
  shell::launchLevel();
}

void LoadingScreen::OnButtonClick(engine::ui::Widget* sender, engine::ui::TouchEvent event) {
  if (event != engine::ui::TouchEvent::Ended) return;
  // The pick is the one launch: the count stops and prompts no rating.
  unschedule(kTickKey);
  // Covers a pick made after the count is full, when the tick is already gone and the launch is
  // waiting out its 0.2 s.
  unschedule(kReplaceKey);
  const int level = sender->tag();
  shell::countPlay(level);
  strip_.view()->setEnabled(false);
  // Has to be stored before ReplaceScreen runs, as that chooses between title and level by this
  // value.
  LEVEL_NO = level;
  RSCENE_NO = 1;
  background_->runAction(
      act::sequence(act::delay(0.5), act::callFunc([this] { ReplaceScreen(); })));
}

bool LoadingScreen::onTouchBegan(const engine::Touch& touch) {
  const engine::Vec2 point = menus::touchIn(this, touch);
  if (menus::hits(sponsor_, point)) {
    sponsor_->runAction(
        act::sequence(act::scaleTo(0.2, 0.4F), act::easeElasticOut(act::scaleTo(0.3, 0.5F), 0.3F)));
    menus::playSound("chat.mp3", 1);
    AdSponsor::showVideoSponsorAds();
  } else if (menus::hits(moreGames_, point) && moreGames_->opacity() == kLive) {
    shell::playFeedback("Other button.mp3");
    moreGames_->setOpacity(kPressed);
    // The fade back to 255 ends the lock set by kPressed, so the button can be used again.
    moreGames_->runAction(act::sequence(shell::pressAnimation(), act::fadeTo(0.1, kLive)));
    Vessora::showMoreApps();
  }
  return true;
}
