/*
 * Runs the dressing scene, in which the player may open the three categories in any order. A touch
 * goes first to the fail card, then to the category buttons and to the garments of the open panel;
 * `openCategory` slides a panel in and `choose` dresses the child, compares the numbers and calls
 * `fail` or `finish`. The step number stays 0 throughout, and progress is kept in `chosen_`,
 * `done_` and `failed_`. Opacities just below 255 serve as touch states, and the card's scale
 * tells whether it is showing.
 */
#include "levels/home/view4.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/feedback.h"
#include "shell/gen.h"
#include "shell/globals.h"

namespace act = engine::act;

namespace {

constexpr levels::LevelVariant kVariant{
    .sceneName = "View4",
    .allCorners = true,
    .hints = false,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 5,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    // Only the category buttons wait for it; choices and the card answer
    // while a panel slides.
    .lockGuardsSteps = false,
};

constexpr engine::Vec2 kPanelOpen{680, 464};
constexpr engine::Vec2 kPanelOut{1200, 464};
// In the panel's own coordinates, so the choices travel with it.
constexpr std::array<engine::Vec2, 3> kChoiceAt{{{95, 527}, {95, 327}, {95, 127}}};

struct Category {
  engine::Vec2 button;
  // Where the step reward shows on the child.
  engine::Vec2 bodyPart;
  // Sets the category's outfit global and puts the garment on.
  void (*dress)(engine::SkeletonNode*, int);
};
constexpr std::array<Category, 3> kCategories{{
    {{166, 26}, {393, 506}, shell::child::chooseShirt},
    {{386, 26}, {394, 347}, shell::child::choosePants},
    {{606, 26}, {365, 227}, shell::child::chooseShoes},
}};

std::string numbered(const char* pattern, int a, int b = 0) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, a, b);
  return name;
}

// Character 2 has its own trousers buttons: garment 3 gives "KVT_010622_V4C2SBtn23.png" there and
// "KVT_010622_V4SBtn23.png" for any other character. Shirts and shoes share one set of pictures.
std::string choicePicture(int category, int k) {
  if (category == 2 && CHARACTER_NO == 2) return numbered("KVT_010622_V4C2SBtn2%d.png", k);
  return numbered("KVT_010622_V4SBtn%d%d.png", category, k);
}

// Both card buttons call this, because `choose` has already written the mismatched garments to the
// outfit globals that later scenes read.
void resetOutfit() {
  TSHIRTNO = 1;
  PANTNO = 1;
  SHOESNO = 1;
}

}  // namespace

engine::Scene* View4::createScene() { return makeScene<View4>(kVariant.sceneName); }

View4* View4::create() { return makeLayer<View4>(); }

View4::View4() : LevelScene(kVariant) {}

void View4::buildContent() {
  const engine::Vec2 centre = addBackground("KVT_010622_V4BG.png")->position();
  auto* lights = Gen.GetSprite(this, 1, "KVT_010622_V4BG.png", centre);
  lights->runAction(act::repeatForever(act::animate("KVT_010622_V4Bulb%d.png", 1, 3, 0.2)));
  auto* mirror = Gen.GetSprite(this, 1, "KVT_010622_V4Mirror.png", {390, 731});
  Gen.GetSprite(mirror, 1, "KVT_010622_V4MirrorB.png", Gen.GetCenter(mirror), -1);
  auto* mirrorLights =
      Gen.GetSprite(mirror, 1, "KVT_010622_V4MirrorBlb1.png", Gen.GetCenter(mirror));
  mirrorLights->runAction(
      act::repeatForever(act::animate("KVT_010622_V4MirrorBlb%d.png", 1, 3, 0.2)));
  child_ = shell::child::create(this, shell::child::scene::kView4);
  for (int c = 1; c <= 3; ++c) {
    categoryButtons_[c - 1] =
        Gen.GetSprite(this, 1, numbered("KVT_010622_V4MBtn%d.png", c), kCategories[c - 1].button);
  }
  for (int c = 1; c <= 3; ++c) {
    panels_[c - 1] = Gen.GetSprite(this, 1, "KVT_010622_V4SidePan.png", kPanelOut);
    for (int k = 1; k <= 3; ++k) {
      choices_[c - 1][k - 1] =
          Gen.GetSprite(panels_[c - 1], 1, choicePicture(c, k), kChoiceAt[k - 1]);
    }
  }
  backdrop_ = Gen.GetSprite(this, 1, "BlackBg.png", {384, 512}, 9, 0);
  // The card starts at scale 0 and the backdrop at opacity 0, both at depth 9 above the scene, so
  // `fail` has only to grow the one and fade in the other.
  card_ = Gen.GetSprite(this, 0, "KVT_010622_V4LvlFail.png", {384, 512}, 9);
  cardButton1_ = Gen.GetSprite(card_, 1, "KVT_010622_V4LFBtn1.png", {181, 222});
  cardButton2_ = Gen.GetSprite(card_, 1, "KVT_010622_V4LFBtn2.png", {398, 222});
}

void View4::AllTouchSet() {
  if (StepNo != 0) return;
  for (auto* button : categoryButtons_) button->setOpacity(254);
}

void View4::stepTouchBegan(engine::Vec2 point) {
  if (pressCardButton(point)) return;
  // Every round is tested; after an accepted one, the later rounds find
  // nothing armed under the finger.
  for (int n = 1; n <= 3; ++n) {
    if (!openCategory(n, point)) chooseAt(n, point);
  }
}

bool View4::nextAllowed() const { return card_->scale() == 0; }

bool View4::pressCardButton(engine::Vec2 point) {
  // The card's buttons sit at their armed opacity, 255, from the start; this test is what keeps
  // them from answering until the card has grown to full size.
  if (card_->scale() != 1) return false;
  if (armedAt(cardButton1_, point, 255)) {
    shell::playFeedback("Other button.mp3");
    resetOutfit();
    cardButton1_->setOpacity(254);
    cardButton1_->runAction(shell::pressAnimation());
    // At 254 the button ignores further taps while it bounces. It returns to 255 as the pop-up
    // opens, so it can be pressed again afterwards.
    cardButton1_->runAction(act::sequence(act::delay(0.2), act::callFunc([this] {
                                            pushPopup("Ad_Popup");
                                            cardButton1_->setOpacity(255);
                                          })));
    return true;
  }
  if (armedAt(cardButton2_, point, 255)) {
    shell::playFeedback("Other button.mp3");
    resetOutfit();
    cardButton2_->setOpacity(254);
    cardButton2_->runAction(shell::pressAnimation());
    Leaving = true;
    if (auto* retry = createScene()) engine::Director::instance().replaceScene(retry, 0.5);
    return true;
  }
  return false;
}

// Returns true when the press was taken. The button of a panel that is already fully open is
// refused, so that panel does not slide out and in again.
bool View4::openCategory(int n, engine::Vec2 point) {
  engine::Sprite* button = categoryButtons_[n - 1];
  engine::Sprite* panel = panels_[n - 1];
  if (StepLock || !armedAt(button, point, 254) || panel->position() == kPanelOpen) return false;
  accept(button);
  currentCategory_ = n;
  for (auto* each : panels_) {
    each->runAction(act::sequence(act::callFunc([] { shell::playFeedback("exit_sfx.mp3"); }),
                                  act::easeBackIn(act::moveTo(0.3, kPanelOut))));
  }
  panel->runAction(act::sequence(act::callFunc([] { shell::playFeedback("entry_sfx.mp3"); }),
                                 act::easeBackOut(act::moveTo(0.6, kPanelOpen)),
                                 act::callFunc([this] { setChoices(currentCategory_, 254); })));
  // The slide lasts 0.6 s, so the category buttons are re-armed just after the panel has arrived.
  // Step 0 is repeated on purpose: it is the step `AllTouchSet` arms.
  nextStep(0, 0.61);
  return true;
}

// Here `n` is a garment number, while in `openCategory` the same loop counter is a category; the
// category used here is the open one.
void View4::chooseAt(int n, engine::Vec2 point) {
  if (armedAt(choices_[currentCategory_ - 1][n - 1], point, 254)) choose(currentCategory_, n);
}

void View4::choose(int category, int k) {
  const Category& chosen = kCategories[category - 1];
  shell::playFeedback("Tap Button.mp3");
  setChoices(category, 253);
  chosen_[category - 1] = k;
  Gen.PlayCompPar(this, chosen.bodyPart, true);
  // Compares the new number with the other categories, skipping those still at 0. Shirt 2 followed
  // by trousers 2 passes, and shoes 3 would then fail on the shirt. Changing shirt 1 to shirt 2
  // before anything else is chosen also passes, since a category is not compared with itself.
  for (int other = 1; other <= 3; ++other) {
    const int number = chosen_[other - 1];
    if (other != category && number != 0 && number != k) {
      fail();
      break;
    }
  }
  // A mismatched garment is put on all the same.
  chosen.dress(child_, k);
  done_[category - 1] = true;
  // `fail` has to run before this test: a mismatch in the third category also completes `done_`,
  // and `failed_` is what stops the level from ending as a success. Nothing clears `failed_`, so a
  // new try needs a new scene.
  if (!failed_ && std::all_of(done_.begin(), done_.end(), [](bool done) { return done; })) {
    finish();
  }
  // The buttons re-armed are those of the category open when the bounce ends,
  // which may be another one by then.
  choices_[category - 1][k - 1]->runAction(act::sequence(
      shell::pressAnimation(), act::callFunc([this] { setChoices(currentCategory_, 254); })));
}

void View4::fail() {
  failed_ = true;
  backdrop_->runAction(act::sequence(act::delay(0.1), act::fadeIn(0.5)));
  card_->runAction(act::sequence(act::delay(0.1),
                                 act::callFunc([] { shell::playFeedback("ZoomIn2.mp3"); }),
                                 act::easeBackOut(act::scaleTo(0.5, 1))));
}

void View4::finish() {
  for (auto* panel : panels_) panel->runAction(act::easeBackIn(act::moveTo(0.3, kPanelOut)));
  for (auto* button : categoryButtons_) {
    button->runAction(act::easeBackIn(act::moveBy(0.3, {0, -500})));
  }
  levelEnd();
}

// Code 254 lets a category's garments be chosen and 253 blocks them during the bounce; the
// difference is too small to notice on screen.
void View4::setChoices(int category, uint8_t code) {
  for (auto* choice : choices_[category - 1]) choice->setOpacity(code);
}
