/*
 * Counts a visible bar to 100 and then opens the title. The count begins once the bar's back has
 * slid in, alongside a poll for the interstitial; when one is loaded, AdLoad swaps the slow
 * schedule for a fast one and the poll ends. The last step also decides whether this run may ask
 * for a rating.
 */
#include "menus/loading_screen_start.h"

#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "menus/main_screen.h"
#include "menus/menu_kit.h"
#include "shell/bridges.h"
#include "shell/gen.h"
#include "shell/globals.h"
#include "shell/screen_fit.h"

namespace act = engine::act;

namespace {

constexpr const char* kStepKey = "progress_done";
constexpr const char* kPollKey = "AdLoad";
// A full count takes 60 s at the slow step and 5 s at the fast one.
constexpr double kSlowStep = 0.6;
constexpr double kFastStep = 0.05;
constexpr double kPollInterval = 1;

}  // namespace

engine::Scene* LoadingScreenStart::createScene() {
  return menus::sceneHolding("LoadingScreenStart", create());
}

LoadingScreenStart* LoadingScreenStart::create() {
  return engine::autoreleasedOrNull(new LoadingScreenStart());
}

bool LoadingScreenStart::init() {
  if (!engine::Layer::init()) return false;
  menus::listenTouches(this, [](const engine::Touch&) { return true; });
  shell::ApplyScreenFit(this);

  Gen.GetSprite(this, 1, "KVT_010622_LSBG.png", menus::backgroundPosition());
  barBack_ = Gen.GetSprite(this, 1, "load_progress_back.png", {-512, 346});
  // Nothing counts until the slide ends, by which time init has created the bar and the number
  // that each step uses.
  barBack_->runAction(
      act::sequence(act::easeBackInOut(act::moveTo(0.5, {384, 346})), act::callFunc([this] {
                      schedule([this](float) { progress_done(); }, kSlowStep, kStepKey);
                      schedule([this](float) { AdLoad(); }, kPollInterval, kPollKey);
                    })));

  bar_ = engine::ProgressTimer::create(engine::Sprite::create("load_Progress_Bar_Up.png"));
  bar_->setType(engine::ProgressTimer::Type::Bar);
  bar_->setMidpoint({0, 0.5F});
  bar_->setBarChangeRate({1, 0});
  bar_->setPercentage(0);
  bar_->setPosition(384, 346);
  addChild(bar_);

  number_ = engine::Label::createWithTTF("0", "fonts/arial.ttf", 40);
  number_->setTextColor({255, 0, 0, 255});
  number_->setPosition(375, 400);
  // Keeps the number out of sight until the first step sets its scale to 1.
  number_->setScale(0);
  addChild(number_);

  auto* spinner = Gen.GetSprite(this, 1, "load_loading_ani_1.png", {400, 250});
  spinner->runAction(act::repeatForever(act::animate(
      {"load_loading_ani_1.png", "load_loading_ani_2.png", "load_loading_ani_3.png"}, 0.2)));
  return true;
}

void LoadingScreenStart::AdLoad() {
  if (!Vessora::isInterstitalADLoaded()) return;
  // The step is removed and scheduled anew at the fast rate while count_ carries on: at 16, the 84
  // steps left take 4.2 s.
  stopCounting();
  schedule([this](float) { progress_done(); }, kFastStep, kStepKey);
}

void LoadingScreenStart::stopCounting() {
  unschedule(kStepKey);
  unschedule(kPollKey);
}

void LoadingScreenStart::progress_done() {
  bar_->setVisible(true);
  ++count_;
  bar_->setPercentage(static_cast<float>(count_));
  number_->setScale(1);
  number_->setString(std::to_string(count_));
  if (count_ < 100) return;

  // Comes before the scene change, so that no further step can run this ending twice.
  stopCounting();
  number_->runAction(act::scaleTo(0.5, 0));
  number_->setVisible(false);
  AdSponsor::AppOpenMethod();

  auto& store = engine::Store::instance();
  // A run that finds the flag unset only stores it; a later start finds it and sets RateUsManage,
  // which LoadingScreen tests before it asks for a rating.
  if (store.getBool("FirstTimeRateUs")) {
    RateUsManage = true;
  } else {
    store.setBool("FirstTimeRateUs", true);
  }
  engine::Director::instance().replaceScene(MainScreen::createScene());
}
