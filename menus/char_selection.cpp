/*
 * Builds the two-page choice of child and leaves it in one of two directions. A tap on a child
 * stores that button's tag in CHARACTER_NO and opens the level list; the level button and the back
 * key share one path to the title. Taps on the sprites are hit-tested by hand in onTouchBegan,
 * while the children are widgets with their own listener. Both routes check leaving_, so the first
 * exit taken shuts the others, and each exit hides the icon and rectangle ads before it replaces
 * the scene.
 */
#include "menus/char_selection.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/page_view.h"
#include "menus/level_screen.h"
#include "menus/main_screen.h"
#include "menus/menu_kit.h"
#include "shell/bridges.h"
#include "shell/child.h"
#include "shell/feedback.h"
#include "shell/gen.h"
#include "shell/globals.h"
#include "shell/screen_fit.h"

namespace act = engine::act;

namespace {

constexpr engine::Size kPageSize{768, 630};
// The buttons answer at 255 and show a press at 254.
constexpr uint8_t kLive = 255;
// One step below kLive looks the same on screen but fails the equality test, so a second tap is
// ignored until the opacity is back at 255.
constexpr uint8_t kPressed = 254;

// Waits for the page view's opening scroll, then glides in by `by`.
engine::FiniteAction* slideIn(engine::Vec2 by) {
  // The move is relative: a sprite at x -430 moved by 500 stands at 70 one second after the start.
  return act::sequence(act::delay(0.5), act::easeBackOut(act::moveBy(0.5, by)));
}
// A button's slide-in: it is fully opaque, and so live, once it has arrived.
engine::FiniteAction* buttonSlideIn(engine::Vec2 by) {
  return act::sequence(slideIn(by), act::fadeIn(0));
}

}  // namespace

engine::Scene* CharSelection::createScene() {
  return menus::sceneHolding("CharSelection", create());
}

CharSelection* CharSelection::create() { return engine::autoreleasedOrNull(new CharSelection()); }

bool CharSelection::init() {
  if (!engine::Layer::init()) return false;
  menus::listenKeys(this, [this](int keyCode) { onKeyReleased(keyCode); });
  menus::listenTouches(this, [this](const engine::Touch& touch) { return onTouchBegan(touch); });
  shell::ApplyScreenFit(this);
  Vessora::showRectangleBanner(Vessora::kRectangleBannerGame);

  Gen.GetSprite(this, 1, "KVT_010622_CSBG.png", menus::backgroundPosition());
  buildPages();

  iconFrame_ = Gen.GetSprite(this, 1, "Ad_icon.png", {2948, 2670}, 50);
  iconFrame_->runAction(menus::pulseForever(1.1F, 1));
  if (Vessora::isIconADLoaded()) {
    // The slide of -500 takes the frame from 1180 to 680, the x that showIconAd is given. The ad
    // call waits for the end of the slide, so the frame is already there to surround it.
    iconFrame_->setPosition(1180, static_cast<float>(110 - ToolPosI5));
    iconFrame_->runAction(act::sequence(slideIn({-500, 0}), act::callFunc([this] {
                                          // Too late once the player has moved on.
                                          if (!leaving_) Vessora::showIconAd(680, 98, 100, 85);
                                        })));
  } else {
    Vessora::hideIconAd();
  }
  buildButtons();
  return true;
}

void CharSelection::buildPages() {
  pages_ = engine::ui::PageView::create();
  pages_->setDirection(engine::ui::ScrollView::Direction::Horizontal);
  pages_->setContentSize(kPageSize);
  // Placed by its lower-left corner, as the page positions below assume.
  pages_->setAnchorPoint({0, 0});
  pages_->setPosition(0, 50);
  pages_->setBounceEnabled(true);
  pages_->setEnabled(false);
  addChild(pages_);

  for (int character = 1; character <= 2; ++character) {
    auto* page = engine::ui::Layout::create();
    page->setContentSize(kPageSize);
    auto* button = engine::ui::Button::create("QOB_25219_CS_Btn1.png");
    button->setPosition(kPageSize.width / 2, kPageSize.height / 2 - 20);
    // The tag carries the choice: onButtonClicked copies it to CHARACTER_NO, so it has to stay 1
    // or 2.
    button->setTag(character);
    button->setScale(0.85F);
    // Opacity 0 hides the button's own picture; the button remains as the touch area and as the
    // parent of the child created below.
    button->setOpacity(0);
    button->setZoomScale(0);
    button->addTouchEventListener([this](engine::ui::Widget* sender, engine::ui::TouchEvent event) {
      onButtonClicked(sender, event);
    });
    page->addChild(button);
    shell::child::create(button,
                         character == 1 ? shell::child::scene::kCharSelectionFirst
                                        : shell::child::scene::kCharSelectionSecond,
                         character);
    // Pages count from 0, so character 1 is page 0 and character 2 is page 1, the target of
    // scrollToPage below.
    pages_->addPage(page);
  }

  // Shows the second child first; the first is a swipe back.
  pages_->runAction(
      act::sequence(act::delay(0.3), act::callFunc([this] { pages_->scrollToPage(1, 1); }),
                    act::delay(1), act::callFunc([this] { pages_->setEnabled(true); })));
}

void CharSelection::buildButtons() {
  // The sprites start beyond the sides and are moved in by 500: the sponsor from -406 to 94, the
  // level button from -430 to 70, more games from 1190 to 690. A changed start needs a changed
  // slide.
  sponsor_ = Gen.GetSprite(this, 0.7F, "P_YouTubeIcon_YT.png",
                           {-406, static_cast<float>(110 - ToolPosI5)}, 12);
  sponsor_->runAction(menus::pulseForever(0.8F, 0.7F));
  levelButton_ =
      Gen.GetSprite(this, 1, "UI_Level.png", {-430, static_cast<float>(560 + BtnPosI5)}, 8);
  moreGames_ =
      Gen.GetSprite(this, 1, "UI_MoreGames.png", {1190, static_cast<float>(560 + BtnPosI5)}, 8);
  // Parking comes before the slide, which is relative and so shifts the parked button as well. The
  // sprite still exists, so the touch test needs no null case.
  if (!ISMOREGAMES) moreGames_->setPosition(GeneratorClass2::kParked);
  moreGames_->runAction(shell::bounceForever(true));

  sponsor_->runAction(buttonSlideIn({500, 0}));
  levelButton_->runAction(buttonSlideIn({500, 0}));
  moreGames_->runAction(act::sequence(buttonSlideIn({-500, 0}), act::callFunc([this] {
                                        // Started from the callback, so that this endless bounce
                                        // begins only when the slide is over.
                                        moreGames_->runAction(shell::bounceForever());
                                      })));
}

void CharSelection::onButtonClicked(engine::ui::Widget* sender, engine::ui::TouchEvent event) {
  if (event != engine::ui::TouchEvent::Ended || leaving_) return;
  // Set before anything else, so that a second release cannot replace the scene twice.
  leaving_ = true;
  CHARACTER_NO = sender->tag();
  pages_->setEnabled(false);
  Vessora::hideIconAd();
  Vessora::hideRectangleBanner();
  engine::Director::instance().replaceScene(LevelScreen::createScene(), 0);
}

bool CharSelection::onTouchBegan(const engine::Touch& touch) {
  if (leaving_) return true;
  const engine::Vec2 point = menus::touchIn(this, touch);
  if (menus::hits(sponsor_, point)) {
    menus::playSound("chat.mp3", 1);
    AdSponsor::showVideoSponsorAds();
  } else if (menus::hits(moreGames_, point) && moreGames_->opacity() == kLive) {
    moreGames_->setOpacity(kPressed);
    shell::playFeedback("Other button.mp3");
    // The closing fade brings the opacity from 254 back to 255, which makes the button answer
    // again.
    moreGames_->runAction(act::sequence(shell::pressAnimation(), act::fadeIn(0.2)));
    Vessora::showMoreApps();
  } else if (menus::hits(levelButton_, point) && levelButton_->opacity() == kLive) {
    shell::playFeedback("Other button.mp3");
    // No fade follows here: the button stays locked because the scene is on its way out.
    levelButton_->setOpacity(kPressed);
    levelButton_->runAction(shell::pressAnimation());
    leaveToTitle();
  }
  return true;
}

void CharSelection::onKeyReleased(int keyCode) {
  if (keyCode != engine::kKeyBack || leaving_) return;
  leaveToTitle();
}

void CharSelection::leaveToTitle() {
  // Set here rather than by the callers, so the level button and the back key both lock the scene.
  leaving_ = true;
  Vessora::hideIconAd();
  Vessora::hideRectangleBanner();
  engine::Director::instance().replaceScene(MainScreen::createScene(), 0.5);
}
