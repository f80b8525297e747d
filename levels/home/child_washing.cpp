/*
 * Takes the child through undressing, shampoo, foam, soap, two rinses and drying, as steps 9 to
 * 19. Two skeletons stand for the child, one in the tub and one standing, and only their
 * visibility is switched. Rubbing raises rubbing_.amount, which showAmount copies to the alpha of
 * a slot on the tub child; rinse lowers the same amount again. So each rub has to leave the amount
 * at 1 before its rinse starts. The drying works on the opacity of the body drops instead, and its
 * end closes the level.
 */
#include "levels/home/child_washing.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

// At 0.005 a step, going from 0 to 1 takes 200 rub steps, and 200 bar steps of 0.51 make 102.
constexpr levels::RubRate kAmountRub{.bar = 0.51, .amount = 0.005F};

constexpr engine::Vec2 kFoamSpot{384, 619};
// armTap puts the target box here, and closeTap plays its effect at the box.
constexpr engine::Vec2 kRinseSpot{384, 659};
constexpr engine::Vec2 kBodySpot{388, 466};
// The three tools share one start place, because they slide in one at a time.
constexpr engine::Vec2 kToolStart{1086, 179};
// The hints of the standing child and the towel's target lie this far above it.
constexpr float kAboveChild = 300;

constexpr std::array<engine::Vec2, 16> kShowerDrops{{
    {343, 565},
    {392, 600},
    {428, 549},
    {390, 516},
    {353, 476},
    {430, 477},
    {391, 466},
    {358, 434},
    {415, 431},
    {386, 423},
    {324, 447},
    {453, 441},
    {326, 625},
    {362, 650},
    {409, 644},
    {446, 644},
}};
constexpr std::array<engine::Vec2, 30> kBodyDrops{{
    {318, 588}, {356, 611}, {400, 612}, {430, 591}, {349, 576}, {392, 566}, {332, 499}, {425, 496},
    {379, 541}, {379, 463}, {353, 419}, {410, 418}, {317, 398}, {442, 390}, {340, 375}, {378, 373},
    {418, 373}, {355, 343}, {397, 336}, {341, 313}, {377, 312}, {419, 314}, {339, 264}, {397, 264},
    {351, 226}, {415, 227}, {344, 159}, {412, 155}, {345, 109}, {412, 106},
}};

// The order is also that of tools_, drags_ and the numbered pictures: kShampoo is 0 and uses
// picture 1.
enum Tool { kShampoo, kSoap, kTowel };

// The washing slots show their amount of foam or shampoo through their alpha.
void setSlotAlpha(engine::SkeletonNode* skeleton, const char* slot, float alpha) {
  // A slot name the skeleton does not have is ignored.
  if (auto* found = skeleton->findSlot(slot)) found->color.a = alpha;
}

// Every drop keeps a rhythm of its own.
engine::FiniteAction* dropRest() {
  // The random part is drawn once, when the action is built, so a drop repeats the same rest of
  // 0.1 to 0.2 seconds and the drops drift apart from one another.
  return act::delay(0.1 + 0.1 * engine::Random::instance().uniform01());
}

}  // namespace

ChildWashing::ChildWashing() : View3(levels::subSceneRow(kLevel, 9, 0.51, false)) {}

void ChildWashing::buildSubScene() {
  addBackground("KVT_010622_V3BG.png");
  tub_ = Gen.GetSprite(this, 1, "KVT_010622_V3Tub2.png", {384, 344});
  const engine::Vec2 tubCentre = Gen.GetCenter(tub_);
  Gen.GetSprite(tub_, 1, "KVT_010622_V3TubShd.png", tubCentre, -1);
  Gen.GetSprite(tub_, 1, "KVT_010622_V3TubWater.png", tubCentre);
  tubChild_ = shell::child::create(tub_, shell::child::scene::kView3Tub);
  Gen.GetSprite(tub_, 1, "KVT_010622_V3TubWaterFrnt.png", tubCentre - engine::Vec2{0, 5});
  Gen.GetSprite(tub_, 1, "KVT_010622_V3TubFrnt.png", tubCentre);
  showerHead_ = Gen.GetSprite(this, 1, "KVT_010622_V3Shower1.png", {606, 756});
  tap_ = Gen.GetSprite(this, 1, "KVT_010622_V3Nal2.png", {655, 509});
  for (size_t k = 0; k < showerDrops_.size(); ++k) {
    auto* drop = Gen.GetSprite(this, 1, "KVT_010622_V3S3WaterDrop.png", kShowerDrops[k]);
    drop->setVisible(false);
    // The rhythm runs from the start even while the drop is hidden, so the drops are already out
    // of step when they are shown. The move of 0 seconds undoes the fall of 25, so a drop never
    // wanders from its spot.
    drop->runAction(
        act::repeatForever(act::sequence(act::fadeIn(0.2), act::moveBy(0.5, {0, -25}),
                                         act::fadeOut(0.1), act::moveBy(0, {0, 25}), dropRest())));
    showerDrops_[k] = drop;
  }
  showerParticles_ = engine::ParticleSystem::create("KVT_010622_V3S3ShowerPar.plist");
  showerParticles_->setPosition(570, 724);
  addChild(showerParticles_);
  // Silences the new shower until rinse restarts it.
  showerParticles_->stopSystem();
  Gen.GetSprite(this, 1, "KVT_010622_V3CurtainPipe.png", {384, 512});
  curtain1_ = Gen.GetSprite(this, 1, "KVT_010622_V3Curtain1A1.png", {384, 512});
  curtain2_ = Gen.GetSprite(this, 1, "KVT_010622_V3Curtain1A1.png", {384, 512});
  standingChild_ = shell::child::create(this, shell::child::scene::kView3Standing);
  for (size_t k = 0; k < bodyDrops_.size(); ++k) {
    auto* drop = Gen.GetSprite(this, 1, "KVT_010622_V3S3WaterDrop.png", kBodyDrops[k], 0, 0);
    // These drops blink by show and hide, not by fading as the shower drops do. Their opacity is
    // left to the game: 0 until the child leaves the tub, then 255, then lowered by the towel. A
    // fade in this loop would overwrite what the towel has rubbed away.
    drop->runAction(
        act::repeatForever(act::sequence(act::show(), act::moveBy(0.5, {0, -25}), act::hide(),
                                         act::moveBy(0, {0, 25}), dropRest())));
    bodyDrops_[k] = drop;
  }
  for (size_t k = 0; k < 3; ++k) {
    tools_[k] =
        Gen.GetSprite(this, 1, "KVT_010622_V3S3PTool" + std::to_string(k + 1) + ".png", kToolStart);
  }
  auto* bottle = levels::makeInHandCopy(this, "KVT_010622_V3S3UTool1.png");
  shampooDrop_ = Gen.GetSprite(bottle, 1, "KVT_010622_V3S3UTool1Drop.png", {17, 125});
  shampooDrop_->setRotation(90);
  shampooDrop_->setVisible(false);
  auto* soap = levels::makeInHandCopy(this, "KVT_010622_V3S3UTool2.png");
  auto* towel = levels::makeInHandCopy(this, "KVT_010622_V3S3UTool3.png");

  const std::array<engine::Node*, 3> copies{bottle, soap, towel};
  for (size_t k = 0; k < copies.size(); ++k) {
    drags_[k].rest = tools_[k];
    drags_[k].copy = copies[k];
  }

  foamRub_ = {
      .sound = "KVT_010622_CMNSoapSFX.mp3",
      .barStep = kAmountRub.bar,
      .amountStep = kAmountRub.amount,
      .threshold = levels::kAmountRubbed,
      .rising = true,
      .exitSound = true,
  };
  latherRub_ = {
      .sound = "KVT_010622_CMNSoapSFX.mp3",
      .barStep = kAmountRub.bar,
      .amountStep = kAmountRub.amount,
      .threshold = levels::kAmountRubbed,
      .rising = true,
  };
  // Must come after the body drops are created, since the overlays hold pointers to them.
  dryRub_ = {.sound = "KVT_010622_CMNTowelRubSnd.mp3", .barStep = kRub.bar};
  // Body drop 1 is the measure; all thirty fall together.
  for (auto* drop : bodyDrops_) dryRub_.overlays.push_back({drop, -kRub.overlay, 0});
}

void ChildWashing::buildDragSteps() {
  dragSteps_ = {{
      {.step = 11,
       .tool = &drags_[kShampoo],
       .target = targetBox_,
       .at = kFoamSpot,
       .dropped = [this] { shampoo(); }},
  }};
}

// Arms the current step. The tap is used four times, so steps 13, 14, 16 and 17 mark it with 254,
// 252, 250 and 248, and the standing child has 254 and 252 for steps 9 and 10. A code reused on
// the same node would run the wrong branch of stepTouchBegan.
void ChildWashing::AllTouchSet() {
  const engine::Vec2 aboveChild = standingChild_->position() + engine::Vec2{0, kAboveChild};
  switch (StepNo) {
    case 9:
      standingChild_->setOpacity(254);
      tapHint(aboveChild);
      break;
    case 10:
      standingChild_->setOpacity(252);
      tapHint(aboveChild);
      break;
    case 11:
      levels::armDragStep(*this, dragSteps_, StepNo);
      // Placed after armDragStep, so this 5 by 5 size is the one that holds. Steps 15 and 19 keep
      // the same order.
      levels::placeTargetBox(targetBox_, kFoamSpot, 5, 5);
      break;
    case 12:
      levels::placeTargetBox(targetBox_, kFoamSpot, 5, 5);
      rubbing_.finger = true;
      // The only rub hint that sweeps from right to left, and only 10 each way.
      dragHint(kFoamSpot + engine::Vec2{10, 0}, kFoamSpot - engine::Vec2{10, 0});
      break;
    case 13:
      armTap(254);
      break;
    case 14:
      armTap(252);
      break;
    case 15:
      levels::armDrag(*this, drags_[kSoap], 254, targetBox_, kBodySpot);
      levels::placeTargetBox(targetBox_, kBodySpot, 5, 6);
      break;
    case 16:
      armTap(250);
      break;
    case 17:
      armTap(248);
      break;
    case 18:
      levels::armTapBox(*this, targetBox_, kBodySpot, 5, 6, 252);
      break;
    case 19:
      levels::armDrag(*this, drags_[kTowel], 254, targetBox_, aboveChild);
      levels::placeTargetBox(targetBox_, aboveChild, 5, 10);
      break;
    default:
      break;
  }
}

void ChildWashing::stepTouchBegan(engine::Vec2 point) {
  if (armedAt(standingChild_, point, 254)) {
    accept(standingChild_);
    shell::child::nightWearReset(standingChild_);
    nextStep(10, 0.1);
    return;
  }
  if (armedAt(standingChild_, point, 252)) {
    accept(standingChild_);
    standingChild_->setVisible(false);
    tubChild_->setVisible(true);
    levels::slideIn(tools_[kShampoo], kTraySlide);
    nextStep(11, 0.51);
    return;
  }
  if (levels::dragStepBegan(*this, dragSteps_, StepNo, point)) return;
  if (armedAt(tap_, point, 254)) {
    accept(tap_);
    // Both hair slots stand at 1 by now, one from the shampoo and one from the foam rub, so a
    // single amount can drain them together.
    rinse({"Sh_bubbls", "Sh_image"}, [this] { nextStep(14, 0.1); });
    return;
  }
  if (armedAt(tap_, point, 252)) {
    accept(tap_);
    closeTap();
    levels::barDown(rubbing_);
    levels::slideIn(tools_[kSoap], kTraySlide);
    nextStep(15, 0.51);
    return;
  }
  if (levels::pickUp(*this, drags_[kSoap], point, 254)) return;
  if (armedAt(tap_, point, 250)) {
    accept(tap_);
    rinse({"BUBBLE"}, [this] {
      // The drops on the tub child appear only after the lather has been rinsed away.
      for (auto* drop : showerDrops_) drop->setVisible(true);
      nextStep(17, 0.1);
    });
    return;
  }
  if (armedAt(tap_, point, 248)) {
    accept(tap_);
    closeTap();
    nextStep(18, 0.2);
    return;
  }
  if (armedAt(targetBox_, point, 252)) {
    accept(targetBox_);
    tubChild_->setVisible(false);
    standingChild_->setVisible(true);
    // The shower drops belong to the child in the tub, so they go as the standing child appears,
    // and the body drops become visible for the towel to dry.
    for (auto* drop : showerDrops_) drop->setVisible(false);
    for (auto* drop : bodyDrops_) drop->setOpacity(255);
    levels::barDown(rubbing_);
    levels::slideIn(tools_[kTowel], kTraySlide);
    nextStep(19, 0.51);
    return;
  }
  levels::pickUp(*this, drags_[kTowel], point, 254);
}

// Each branch runs only while its own tool, or the finger, is in use, so StepNo is not asked after
// the drag table.
void ChildWashing::stepTouchMoved(engine::Vec2 point) {
  if (levels::dragStepMoved(*this, dragSteps_, StepNo, point)) return;
  if (levels::fingerFollow(*this, rubbing_, point, probe_)) {
    const levels::Rubbed rubbed =
        levels::rub(*this, rubbing_, foamRub_, rubbing_.finger, probe_, targetBox_);
    if (rubbed == levels::Rubbed::Nothing) return;
    if (rubbed == levels::Rubbed::Done) {
      // Sets the amount to exactly 1 and carries on to showAmount, so the slot is fully opaque and
      // the rinse starts from a known value.
      rubbing_.amount = 1;
      probe_->setPosition(levels::kParked);
      nextStep(13, 0.2);
    }
    showAmount("Sh_bubbls");
  } else if (levels::follow(*this, drags_[kSoap], point, probe_)) {
    const levels::Rubbed rubbed =
        levels::rub(*this, rubbing_, latherRub_, drags_[kSoap].dragging, probe_, targetBox_);
    if (rubbed == levels::Rubbed::Nothing) return;
    if (rubbed == levels::Rubbed::Done) {
      rubbing_.amount = 1;
      levels::dragged(drags_[kSoap])->runAction(levels::goHome(drags_[kSoap], [this] {
        levels::slideOut(tools_[kSoap], kTraySlide);
      }));
      nextStep(16, 0.2);
    }
    showAmount("BUBBLE");
  } else if (levels::follow(*this, drags_[kTowel], point, probe_)) {
    // No showAmount here: dryRub_ fades the drops through its overlays.
    if (levels::rub(*this, rubbing_, dryRub_, drags_[kTowel].dragging, probe_, targetBox_) !=
        levels::Rubbed::Done) {
      return;
    }
    levels::dragged(drags_[kTowel])->runAction(levels::goHome(drags_[kTowel], [this] {
      levels::slideOut(tools_[kTowel], kTraySlide,
                       [this] { levelEnd(background(), nextButton()); });
    }));
  }
}

void ChildWashing::stepTouchEnded(engine::Vec2 /*point*/) {
  if (levels::dragStepEnded(*this, dragSteps_)) return;
  if (levels::missedFingerRub(*this, rubbing_, probe_, kFingerRubReArm)) return;
  if (levels::missedDrop(*this, drags_[kSoap], levels::kToolReArm, &rubbing_)) return;
  levels::missedDrop(*this, drags_[kTowel], levels::kToolReArm, &rubbing_);
}

void ChildWashing::shampoo() {
  shampooAmount_ = 0;
  auto* bottle = static_cast<engine::Sprite*>(levels::dragged(drags_[kShampoo]));
  const auto squeeze = [this, bottle] {
    levels::squeezeDrop(bottle, shampooDrop_, "KVT_010622_V3S3UTool11.png",
                        "KVT_010622_V3S3UTool1.png", [this] {
                          shampooAmount_ += 0.5F;
                          setSlotAlpha(tubChild_, "Sh_image", shampooAmount_);
                        });
  };
  bottle->runAction(levels::squeezeTwice(*this, {440, 749}, targetBox_, squeeze,
                                         levels::goHome(drags_[kShampoo], [this] {
                                           levels::barDown(rubbing_);
                                           levels::slideOut(tools_[kShampoo], kTraySlide);
                                           nextStep(12, 0.71);
                                         })));
}

void ChildWashing::rinse(std::initializer_list<const char*> slots, std::function<void()> then) {
  tap_->setTexture("KVT_010622_V3Nal1.png");
  showerParticles_->resetSystem();
  showerSound_ = levels::playObjectSound("KVT_010622_CMNShowerSFX.mp3", true);
  // The ticks run long after this call has returned, when the initializer list's array is gone, so
  // the names are copied into a vector that the callbacks own.
  const std::vector<const char*> drained(slots);
  auto* drain = act::callFunc([this, drained] {
    rubbing_.amount -= 0.05F;
    for (const char* slot : drained) showAmount(slot);
  });
  background()->runAction(act::sequence(act::repeat(act::sequence(drain, act::delay(0.05)), 12),
                                        act::callFunc([this, drained, then = std::move(then)] {
                                          rubbing_.amount = 0;
                                          for (const char* slot : drained) showAmount(slot);
                                          then();
                                        })));
}

// The code must be the one stepTouchBegan tests for this step.
void ChildWashing::armTap(uint8_t code) {
  levels::placeTargetBox(targetBox_, kRinseSpot);
  tap_->setOpacity(code);
  tapHint(tap_->position());
}

// Ends what rinse began and relies on armTap having left the target box at kRinseSpot. It needs
// the sound id from the latest rinse, so the two must alternate.
void ChildWashing::closeTap() {
  tap_->setTexture("KVT_010622_V3Nal2.png");
  showerParticles_->stopSystem();
  Gen.PlayCompPar(this, targetBox_->position(), true);
  engine::Audio::instance().stop(showerSound_);
}

void ChildWashing::showAmount(const char* slot) { setSlotAlpha(tubChild_, slot, rubbing_.amount); }
