/*
 * Runs the breakfast as nine steps in a fixed order: open and pour the juice (0 and 1), drink it
 * (2), eat three foods (3 to 5), then open, fill and close the lunch box (6 to 8). `AllTouchSet`
 * arms the current step, the touch methods handle taps directly and pass steps 2 to 5 to the
 * shared drag helpers through `drags_`, and the method for each result calls `nextStep` when its
 * animation is done. One sprite, `copy_`, stands in for whichever food is moving, and `loopSound_`
 * holds the one running loop.
 */
#include "levels/home/view5.h"

#include <cstdint>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/feedback.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr levels::LevelVariant kVariant{
    .sceneName = "View5",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.5,
    .resumeAudio = true,
    .nextLevel = 6,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
};

// Also places the front of the glass that `pour` draws over the stream, so the two must stay on
// the same point.
constexpr engine::Vec2 kGlassHome{227, 283};
constexpr engine::Vec2 kMouth{378, 549};
constexpr const char* kFood1 = "KVT_010622_V5DishObjU1.png";

}  // namespace

engine::Scene* View5::createScene() { return makeScene<View5>(kVariant.sceneName); }

View5* View5::create() { return makeLayer<View5>(); }

View5::View5() : LevelScene(kVariant) {}

void View5::buildContent() {
  addBackground("KVT_010622_V5BG.png");
  Gen.GetSprite(this, 1, "KVT_010622_V5Chair.png", {390, 328});
  child_ = shell::child::create(this, shell::child::scene::kView5);
  Gen.GetSprite(this, 1, "KVT_010622_V5Table.png", {384, 125});

  glass_ = Gen.GetSprite(this, 1, "KVT_010622_V5Glass.png", kGlassHome);
  const engine::Vec2 glassCentre = Gen.GetCenter(glass_);
  glassShadow_ = Gen.GetSprite(glass_, 1, "KVT_010622_V5GlassShd.png", glassCentre, -1);
  juice_ = Gen.GetSprite(glass_, 1, "KVT_010622_V5GlassA5.png", glassCentre);
  juice_->setVisible(false);
  Gen.GetSprite(glass_, 1, "KVT_010622_V5GlassF.png", glassCentre);

  juiceBox_ = Gen.GetSprite(this, 1, "KVT_010622_V5JBox.png", {70, 367});
  Gen.GetSprite(juiceBox_, 1, "KVT_010622_V5JBoxShd.png", Gen.GetCenter(juiceBox_), -1);
  juiceBoxLid_ = Gen.GetSprite(juiceBox_, 1, "KVT_010622_V5JBoxUp.png", Gen.GetCenter(juiceBox_));

  dish1_ = Gen.GetSprite(this, 1, "KVT_010622_V5Dish.png", {447, 257});
  dish2_ = Gen.GetSprite(this, 1, "KVT_010622_V5Dish.png", {670, 289});
  auto* food1 = Gen.GetSprite(dish1_, 1, kFood1, {92, 50});
  auto* food2 = Gen.GetSprite(dish2_, 1, "KVT_010622_V5DishObjU2.png", {93, 63});
  auto* food3 = Gen.GetSprite(dish2_, 1, "KVT_010622_V5DishObjU3.png", {98, 36});

  lunchBox_ = Gen.GetSprite(this, 1, "KVT_010622_V5LBox.png", {946, 257});
  const engine::Vec2 boxCentre = Gen.GetCenter(lunchBox_);
  Gen.GetSprite(lunchBox_, 1, "KVT_010622_V5LBoxShd.png", boxCentre, -1);
  sandwich_ = Gen.GetSprite(lunchBox_, 1, "KVT_010622_V5LBoxSandWich.png", boxCentre);
  sandwich_->setVisible(false);
  Gen.GetSprite(lunchBox_, 1, "KVT_010622_V5LBoxF.png", boxCentre);
  lunchBoxLid_ = Gen.GetSprite(lunchBox_, 1, "KVT_010622_V5LBoxUp.png", boxCentre);

  // Waits off the left edge, as the lunch box does off the right. The 500 unit slides in `endMeal`
  // bring them to x = 227 and x = 446.
  dish3_ = Gen.GetSprite(this, 1, "KVT_010622_V5Dish.png", {-273, 257});
  dish3Food_ = Gen.GetSprite(dish3_, 1, kFood1, {92, 50});
  copy_ = Gen.GetSprite(this);
  mouthBox_ = levels::makeTargetBox(this);

  // No copy is set, so the glass itself follows the finger, and it needs a home to return to after
  // a miss.
  glassTool_ = {.rest = glass_, .home = kGlassHome};
  // The dish carries the marker; the food hides while the copy carries it.
  const auto food = [this](engine::Node* picture, engine::Node* dish) {
    levels::DragTool tool;
    tool.rest = picture;
    tool.copy = copy_;
    tool.marker = dish;
    return tool;
  };
  // Foods 2 and 3 lie on the same dish and so share a marker. Their steps use different codes, 254
  // and 252, so the dish's opacity tells which of the two is armed.
  foods_ = {food(food1, dish1_), food(food2, dish2_), food(food3, dish2_)};

  // Builds the drag step for one food; `step - 3` maps steps 3, 4 and 5 to foods 0, 1 and 2. The
  // scale is reset at every pick-up because `eat` shrinks the shared copy to 0, and the next food
  // would otherwise be invisible.
  const auto eaten = [this](int step, uint8_t code, const char* picture) {
    return levels::DragStep{.step = step,
                            .tool = &foods_[static_cast<size_t>(step - 3)],
                            .code = code,
                            .picture = picture,
                            .picked = [this] { copy_->setScale(1); },
                            .target = mouthBox_,
                            .at = kMouth,
                            .dropped = [this, step] { eat(step); }};
  };
  // The glass's shadow is hidden while it is carried and comes back 0.5 s after a miss. After a
  // good drop it stays hidden, as `drink` takes the glass away.
  drags_ = {{
      {.step = 2,
       .tool = &glassTool_,
       .picked = [this] { glassShadow_->setVisible(false); },
       .target = mouthBox_,
       .at = kMouth,
       .dropped = [this] { drink(); },
       .missed = [this] { glassShadow_->runAction(act::sequence(act::delay(0.5), act::show())); }},
      eaten(3, 254, kFood1),
      eaten(4, 254, "KVT_010622_V5DishObjU2.png"),
      eaten(5, 252, "KVT_010622_V5DishObjU3.png"),
  }};
}

void View5::AllTouchSet() {
  if (StepNo >= 2) levels::placeTargetBox(mouthBox_, kMouth);
  switch (StepNo) {
    case 0:
      juiceBoxLid_->setOpacity(254);
      // A fixed point in the layer, because the lid is a child of the juice box and its own
      // position is relative to the box.
      tapHint({89, 468});
      break;
    case 1:
      juiceBox_->setOpacity(254);
      tapHint(juiceBox_->position());
      break;
    case 6:
      lunchBox_->setOpacity(254);
      tapHint(lunchBox_->position());
      break;
    case 7:
      dish3_->setOpacity(254);
      tapHint(dish3_->position());
      break;
    case 8:
      lunchBoxLid_->setOpacity(254);
      tapHint(inLayer(lunchBoxLid_));
      break;
    default:
      levels::armDragStep(*this, drags_, StepNo);
      break;
  }
}

void View5::stepTouchBegan(engine::Vec2 point) {
  switch (StepNo) {
    case 0:
      if (!armedAt(juiceBoxLid_, point, 254)) return;
      accept(juiceBoxLid_);
      // Flies off the bottom of the screen.
      juiceBoxLid_->runAction(act::jumpBy(0.5, {100, -800}, 400, 1));
      nextStep(1, 0.51);
      break;
    case 1:
      if (!armedAt(juiceBox_, point, 254)) return;
      accept(juiceBox_);
      // The box tilts for 0.5 s, pours for 2 s, straightens and leaves to the left. The 2 s must
      // match `pour`, where the juice waits 0.5 s and then fills in five frames of 0.3 s; a
      // shorter wait would cut the sound and tip the box back before the glass is full.
      juiceBox_->runAction(act::sequence(
          act::spawn(act::moveTo(0.5, {84, 440}), act::rotateTo(0.5, 90)),
          act::callFunc([this] { pour(); }), act::delay(2), act::callFunc([this] {
            engine::Audio::instance().stop(loopSound_);
            Gen.PlayCompPar(this, glass_->position(), true);
          }),
          act::rotateTo(0.5, 0), act::callFunc([] { shell::playFeedback("exit_sfx.mp3"); }),
          act::easeBackIn(act::moveBy(0.5, {-500, 0})),
          act::callFunc([this] { nextStep(2, 0.1); })));
      break;
    case 6:
      if (!armedAt(lunchBox_, point, 254)) return;
      accept(lunchBox_);
      // In the lunch box's coordinates, since the lid is its child, so it lies beside the box and
      // moves along with it.
      lunchBoxLid_->runAction(act::jumpTo(0.5, {332, 30}, 100, 1));
      nextStep(7, 0.51);
      break;
    case 7:
      if (!armedAt(dish3_, point, 254)) return;
      accept(dish3_);
      // No longer the 254 that this step tests, so a second tap cannot pack the lunch twice.
      dish3_->setOpacity(251);
      packLunch();
      break;
    case 8:
      if (!armedAt(lunchBoxLid_, point, 254)) return;
      accept(lunchBoxLid_);
      closeLunchBox();
      break;
    default:
      levels::dragStepBegan(*this, drags_, StepNo, point);
      break;
  }
}

void View5::stepTouchMoved(engine::Vec2 point) {
  levels::dragStepMoved(*this, drags_, StepNo, point);
}

void View5::stepTouchEnded(engine::Vec2 /*point*/) { levels::dragStepEnded(*this, drags_); }

// Starts the loop but does not stop it: the sequence in step 1 that calls this does so 2 s later
// through `loopSound_`. The stream is attached to the juice box, so its origin is given in the
// box's coordinates.
void View5::pour() {
  loopSound_ = levels::playObjectSound("KVT_010622_CMNWaterOutSFX.mp3", true);
  juice_->runAction(act::sequence(act::delay(0.5), act::show(),
                                  act::animate("KVT_010622_V5GlassA%d.png", 1, 5, 0.3)));
  Gen.PlayParAny(juiceBox_, "KVT_010622_V5JuicePar.plist", {92, 240}, false, 1, 1.5F, -90);
  // Drawn over the stream, so the juice seems to fall inside the glass.
  auto* front = Gen.GetSprite(this, 1, "KVT_010622_V5GlassF.png", kGlassHome);
  front->runAction(act::sequence(act::delay(2), act::hide()));
}

void View5::drink() {
  glass_->runAction(act::sequence(
      act::moveTo(0.5, {381, 492}), act::place(levels::kParked), act::callFunc([this] {
        loopSound_ = levels::playObjectSound("KVT_010622_CMNWaterPumpSFX.mp3", true);
        child_->setAnimation(1, "Juice_s_1_si", false);
        child_->addAnimation(1, "Juice_s_2_si", false, 0);
        child_->addAnimation(1, "Juice_s_3_si", false, 0);
        child_->addAnimation(1, "Idle_normal_si", true, 0);
        // Runs on the background because the glass is busy with its own sequence: the sound stops
        // 3 s after drinking starts, while the reward and the next step wait the full 4 s.
        background()->runAction(act::sequence(
            act::delay(3), act::callFunc([this] { engine::Audio::instance().stop(loopSound_); })));
      }),
      act::delay(4), act::callFunc([this] {
        Gen.PlayCompPar(this, mouthBox_->position(), true);
        nextStep(3, 0.1);
      })));
}

// The food shrinks into the mouth over the length of the first eating clip less 0.3 s, so the
// second clip takes over shortly before the first would end. The copy is left at scale 0.
void View5::eat(int step) {
  const double chew = levels::span(levels::lengthOf(child_, "Eating_s_1_si") - 0.3);
  copy_->runAction(act::sequence(act::moveTo(0.5, {377, 521}), act::callFunc([this] {
                                   child_->setAnimation(1, "Eating_s_1_si", false);
                                   levels::playObjectSound("KVT_010622_CMNEatingSFX.mp3");
                                 }),
                                 act::spawn(act::scaleTo(chew, 0), act::moveBy(chew, {0, 20})),
                                 act::callFunc([this] {
                                   child_->setAnimation(1, "Eating_s_2_si", false);
                                   child_->addAnimation(1, "Idle_normal_si", true, 0);
                                 }),
                                 act::delay(1.5), act::callFunc([this, step] {
                                   Gen.PlayCompPar(this, mouthBox_->position(), true);
                                   // After the last food `endMeal` clears the table and sets step
                                   // 6 itself, with a longer delay.
                                   if (step == 5) {
                                     endMeal();
                                     return;
                                   }
                                   nextStep(step + 1, 0.1);
                                 })));
}

// Swaps the breakfast for the lunch box. The 1.1 s before step 6 covers the dishes' 0.5 s drop and
// the arrival of the box and the third dish, so the box is not armed while it moves.
void View5::endMeal() {
  for (auto* dish : {dish1_, dish2_}) {
    dish->runAction(act::easeBackIn(act::moveBy(0.5, {0, -500})));
  }
  levels::slideIn(lunchBox_, {.distance = 500, .side = levels::Side::Right}, 0.5);
  levels::slideIn(dish3_, {.distance = 500, .side = levels::Side::Left}, 0.5);
  nextStep(6, 1.1);
}

void View5::packLunch() {
  dish3Food_->setVisible(false);
  // The copy still has the picture and the zero scale of the last food eaten, so both are set
  // again before it takes the place of the food on the third dish.
  copy_->setTexture(kFood1);
  copy_->setScale(1);
  copy_->setPosition(inLayer(dish3Food_));
  copy_->runAction(act::sequence(act::jumpTo(0.5, inLayer(sandwich_), 100, 1), act::hide(),
                                 act::callFunc([this] {
                                   // The sandwich has been in the box, hidden, since the scene was
                                   // built. It appears as the copy vanishes on the same spot, so
                                   // the two look like one object.
                                   sandwich_->setVisible(true);
                                   Gen.PlayCompPar(this, lunchBox_->position(), true);
                                   dish3_->runAction(act::easeBackIn(act::moveBy(0.5, {-500, 0})));
                                   nextStep(8, 0.51);
                                 })));
}

// Converts a node's position from its parent's coordinates to this layer's by way of world space;
// the node must have a parent. Without it, the food at {92, 50} on its dish would be taken for a
// point near the layer's corner.
engine::Vec2 View5::inLayer(const engine::Node* node) const {
  return convertToNodeSpace(node->parent()->convertToWorldSpace(node->position()));
}

void View5::closeLunchBox() {
  // The lid returns to the centre of the box, where it was built. The box then shifts 50 to the
  // left, from x = 446 to 396, and the level ends once it has stopped.
  lunchBoxLid_->runAction(act::sequence(
      act::jumpTo(0.5, Gen.GetCenter(lunchBox_), 100, 1), act::callFunc([this] {
        Gen.PlayCompPar(this, lunchBox_->position(), true);
        lunchBox_->runAction(act::sequence(act::easeBackIn(act::moveBy(0.5, {-50, 0})),
                                           act::callFunc([this] { levelEnd(); })));
      })));
}
