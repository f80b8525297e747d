#include "levels/afternoon/view11.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/sprite.h"
#include "shell/gen.h"
#include "shell/globals.h"

namespace act = engine::act;

namespace {

// The Next button never shows: the ride home follows the hospital end by
// itself.
constexpr levels::LevelVariant kLevel10Hospital{
    .sceneName = "View11",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = std::nullopt,
    .resumeAudio = true,
    .nextLevel = 0,
    .nextScene = "LoadingScreen",
    .nextFade = std::nullopt,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = false,
};
// The ride has no step and arms nothing.
constexpr auto kAmbulance = levels::subSceneRow(kLevel10Hospital, 0, std::nullopt, true);
constexpr auto kArm = levels::subSceneRow(kLevel10Hospital, 5, 0.51, true);
constexpr auto kLeg = levels::subSceneRow(kLevel10Hospital, 0, 0.51, true);
// Any other number builds only the common nodes and arms nothing.
constexpr auto kEmpty = kAmbulance;

const levels::LevelVariant& variantFor(int subScene, int surgery) {
  if (subScene == 1) return kAmbulance;
  if (subScene != 2) return kEmpty;
  switch (surgery) {
    case 1:
      return kArm;
    case 2:
      return kLeg;
    default:
      return kEmpty;
  }
}

constexpr engine::Vec2 kAmbulanceStart{995, 380};
constexpr engine::Vec2 kAmbulanceGone{-300, 380};
constexpr double kRide = 4;
constexpr int kRubbingBarOrder = 2;

}  // namespace

engine::Scene* View11::createScene() { return makeScene<View11>(kLevel10Hospital.sceneName); }

View11* View11::create() { return makeLayer<View11>(); }

View11::View11()
    : LevelScene(variantFor(RSCENE_NO, SurgeryNO)), subScene_(RSCENE_NO), surgery_(SurgeryNO) {}

void View11::buildContent() {
  if (subScene_ == 2 && surgery_ == 2) buildLegWard();
  if (subScene_ == 2 && surgery_ == 1) buildArmWard();
  if (subScene_ == 1) buildAmbulance();
  probe_ = levels::makeFingerProbe(this);
  targetBox_ = levels::makeTargetBox(this);
}

void View11::buildAfterCorners() { levels::makeRubbingBar(this, rubbing_, kRubbingBarOrder); }

void View11::buildAmbulance() {
  addBackground("KVT_010622_V11BG.png");
  ambulance_ = Gen.GetSprite(this, 1, "KVT_010622_V11Ambulance.png", kAmbulanceStart);
  ambulanceShadow_ =
      Gen.GetSprite(ambulance_, 1, "KVT_010622_V11AmbShd.png", Gen.GetCenter(ambulance_), -1);
  ambulanceLight_ = Gen.GetSprite(ambulance_, 1, "KVT_010622_V11AmbLight1.png", {179, 333}, -1);
  frontWheel_ = Gen.GetSprite(ambulance_, 1, "KVT_010622_V11AmbWheel.png", {129, 65});
  backWheel_ = Gen.GetSprite(ambulance_, 1, "KVT_010622_V11AmbWheel.png", {453, 65});

  ambulanceLight_->runAction(
      act::repeatForever(act::animate("KVT_010622_V11AmbLight%d.png", 1, 2, 0.2)));
  rubbing_.soundId = levels::playObjectSound("KVT_010622_CMNAmbulanceSFX.mp3", true);
  for (auto* wheel : {frontWheel_, backWheel_}) {
    wheel->runAction(act::repeatForever(act::rotateBy(0.5, -360)));
  }
  ambulance_->runAction(act::sequence(act::moveTo(kRide, kAmbulanceGone), act::callFunc([this] {
                                        engine::Audio::instance().stop(rubbing_.soundId);
                                        moveToSubScene<View11>(2);
                                      })));
}

void View11::AllTouchSet() {
  if (subScene_ != 2) return;
  if (surgery_ == 2) legAllTouchSet();
  if (surgery_ == 1) armAllTouchSet();
}

void View11::stepTouchBegan(engine::Vec2 point) {
  if (subScene_ != 2) return;
  if (surgery_ == 2) legTouchBegan(point);
  if (surgery_ == 1) armTouchBegan(point);
}

void View11::stepTouchMoved(engine::Vec2 point) {
  if (subScene_ != 2) return;
  if (surgery_ == 2) legTouchMoved(point);
  if (surgery_ == 1) armTouchMoved(point);
}

void View11::stepTouchEnded(engine::Vec2 point) {
  if (subScene_ != 2) return;
  if (surgery_ == 2) legTouchEnded(point);
  if (surgery_ == 1) armTouchEnded(point);
}

void View11::hospitalEnd(engine::Node* closeUp) {
  levelCheer(background());
  closeUp->runAction(
      act::sequence(act::delay(3), act::callFunc([this] { moveToScene("View13"); })));
}
