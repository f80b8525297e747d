#include "levels/afternoon/view12.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "shell/child.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr levels::LevelVariant kVariant{
    .sceneName = "View12",
    .allCorners = true,
    .hints = true,
    .firstStep = 0,
    .firstAllTouchSet = 0.51,
    .resumeAudio = true,
    .nextLevel = 1,
    .nextScene = "LevelScreen",
    .nextFade = 0.0,
    .lockGuardsSteps = true,
    .levelButtonPausesAudio = false,
};

std::string numbered(const char* prefix, size_t n) { return prefix + std::to_string(n) + ".png"; }

engine::Sprite* hiddenBox(engine::Node* parent, engine::Vec2 at) {
  auto* box = Gen.GetSprite(parent, 2, "CloseNormal.png", at);
  box->setVisible(false);
  return box;
}

}  // namespace

engine::Scene* View12::createScene() { return makeScene<View12>(kVariant.sceneName); }

View12* View12::create() { return makeLayer<View12>(); }

View12::View12() : LevelScene(kVariant) {}

void View12::buildContent() {
  buildRoom();
  buildClock();
  buildLamp();
  auto* handBox = levels::makeTapBox(this, {538, 29}, 3, 2);
  probe_ = levels::makeFingerProbe(this);
  targetBox_ = levels::makeTargetBox(this);
  clockTools_[kHand].pickArea = handBox;
  dustRub_ = {
      .sound = "KVT_010622_CMNTowelRubSnd.mp3",
      .barStep = levels::view12::kRub.bar,
      // The dust keeps the opacity of the last counted move.
      .overlays = {{dust_, -levels::view12::kRub.overlay, {}}},
      .barUpDelay = 0,
  };
}

void View12::buildAfterCorners() { levels::makeRubbingBar(this, rubbing_); }

void View12::buildRoom() {
  addBackground("KVT_010622_V12BG.png");
  Gen.GetSprite(this, 1, "KVT_010622_V12CPipe.png", {468, 793});
  curtainLeft_ = Gen.GetSprite(this, 1, "KVT_010622_V12C1.png", {468, 793});
  curtainRight_ = Gen.GetSprite(this, 1, "KVT_010622_V12C2.png", {468, 793});
  sleepingChild_ = shell::child::create(this, shell::child::scene::kView12Bed);
  Gen.GetSprite(this, 1, "KVT_010622_V1Blanket.png", {597, 135});
  roomClock_ = Gen.GetSprite(this, 1, "KVT_010622_V12Clock1.png", {108, 813});
  Gen.GetSprite(roomClock_, 1, "KVT_010622_V12ClockDot.png", Gen.GetCenter(roomClock_), -1);
  Gen.GetSprite(roomClock_, 1, "KVT_010622_V12ClockArr1.png", {86, 77});
  roomHand2_ = Gen.GetSprite(roomClock_, 1, "KVT_010622_V12ClockArr2.png", {77, 65});
  roomHand2_->setVisible(false);
  Gen.GetSprite(roomClock_, 1, "KVT_010622_V12ClockDot.png", {77, 77});
  nightLamp_ = Gen.GetSprite(this, 1, "KVT_010622_V12NightLamp1.png", {274, 530});
  lampLight_ = Gen.GetSprite(this, 1, "KVT_010622_V12LampLight.png", {274, 530});
  lampLight_->setVisible(false);
  standingChild_ = shell::child::create(this, shell::child::scene::kView12Standing);
}

void View12::buildClock() {
  clockCloseUp_ = levels::makeCloseUp(this, false);
  auto* closeUp = clockCloseUp_.layer;
  Gen.GetSprite(closeUp, 1, "KVT_010622_V12WLBG.png", {384, 512});
  bigClock_ = Gen.GetSprite(closeUp, 1, "KVT_010622_V12WLClock.png", {384, 512});
  const engine::Vec2 centre = Gen.GetCenter(bigClock_);
  Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockShd.png", centre, -1);
  Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockArr1.png", {253, 249})
      ->setAnchorPoint({0.5F, 0.1F});
  bigHand2_ = Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockArr2.png", {261, 240});
  bigHand2_->setAnchorPoint({0.1F, 0.5F});
  bigHand2_->setVisible(false);
  Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockDot.png", {252, 239});
  dust_ = Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockDst.png", {276, 242});
  glass_ = Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockGlass1.png", centre);
  constexpr std::array<engine::Vec2, 4> kScrews{{{252, 412}, {421, 244}, {252, 77}, {85, 244}}};
  for (size_t k = 0; k < clockScrews_.size(); ++k) {
    clockScrews_[k] = Gen.GetSprite(bigClock_, 1, "KVT_010622_V12WLClockScrew.png", kScrews[k]);
  }

  clockTray_ = Gen.GetSprite(this, 1, "KVT_010622_V12WLTray.png", {1351, 15});
  constexpr std::array<engine::Vec2, 6> kTools{
      {{202, 120}, {184, 137}, {193, 120}, {196, 119}, {203, 120}, {199, 134}}};
  for (size_t k = 0; k < clockTools_.size(); ++k) {
    clockTools_[k].rest =
        Gen.GetSprite(clockTray_, 1, numbered("KVT_010622_V12WLPTool", k + 1), kTools[k]);
    clockTools_[k].rest->setVisible(k == kDriver);
  }
  constexpr std::array<engine::Vec2, 4> kTrayScrews{
      {{66, 114}, {145, 120}, {226, 118}, {310, 108}}};
  for (size_t k = 0; k < clockTrayScrews_.size(); ++k) {
    clockTrayScrews_[k].rest =
        Gen.GetSprite(clockTray_, 1, "KVT_010622_V12WLPToolScrew.png", kTrayScrews[k]);
    clockTrayScrews_[k].rest->setVisible(false);
  }

  clockDriver_ = levels::makeInHandCopy(this, "KVT_010622_V12UTool1A1.png");
  clockTools_[kDriver].copy = clockDriver_;
  clockTools_[kTightener].copy = clockDriver_;
  clockTools_[kTowel].copy = levels::makeInHandCopy(this, "KVT_010622_V12UTool2.png");
  clockTools_[kHand].copy = levels::makeInHandCopy(this, "KVT_010622_V12UTool3.png");
  clockTools_[kGlass].copy = levels::makeInHandCopy(this, "KVT_010622_V12WLClockGlass2.png");
  auto* screwCopy = levels::makeInHandCopy(this, "KVT_010622_V12WLPToolScrew.png");
  clockTools_[kSixth].copy = levels::makeInHandCopy(this, "KVT_010622_V12UTool6.png");

  constexpr std::array<engine::Vec2, 4> kHoles{{{383, 617}, {552, 453}, {383, 284}, {215, 451}}};
  for (size_t k = 0; k < clockHoles_.size(); ++k) clockHoles_[k] = hiddenBox(this, kHoles[k]);
  constexpr std::array<engine::Vec2, 4> kSpots{{{422, 26}, {500, 28}, {582, 29}, {665, 23}}};
  for (size_t k = 0; k < clockTrayScrews_.size(); ++k) {
    clockTrayScrews_[k].copy = screwCopy;
    clockTrayScrews_[k].marker = hiddenBox(this, kSpots[k]);
  }
}

void View12::buildLamp() {
  lampCloseUp_ = levels::makeCloseUp(this, false);
  auto* closeUp = lampCloseUp_.layer;
  Gen.GetSprite(closeUp, 1, "KVT_010622_V12L2BG.png", {384, 512});
  bigLamp_ = Gen.GetSprite(closeUp, 1, "KVT_010622_V12L2LampD.png", {394, 533});
  const engine::Vec2 centre = Gen.GetCenter(bigLamp_);
  Gen.GetSprite(bigLamp_, 1, "KVT_010622_V12L2LampShd.png", centre, -1);
  socket_ = Gen.GetSprite(bigLamp_, 1, "KVT_010622_V12L2LampBS1.png", centre);
  lampPart_ = Gen.GetSprite(bigLamp_, 1, "KVT_010622_V12L2LampU1.png", centre);
  constexpr std::array<engine::Vec2, 2> kScrews{{{134, 152}, {118, 83}}};
  for (size_t k = 0; k < lampScrews_.size(); ++k) {
    lampScrews_[k] = Gen.GetSprite(bigLamp_, 1, "KVT_010622_V12L2LampScrew.png", kScrews[k]);
  }

  lampTray_ = Gen.GetSprite(this, 1, "KVT_010622_V12WLTray.png", {1351, 15});
  constexpr std::array<engine::Vec2, 3> kTools{{{203, 119}, {197, 122}, {205, 118}}};
  for (size_t k = 0; k < lampTools_.size(); ++k) {
    lampTools_[k].rest =
        Gen.GetSprite(lampTray_, 1, numbered("KVT_010622_V12WLP2Tool", k + 1), kTools[k]);
    lampTools_[k].rest->setVisible(k == kLampDriver);
  }
  constexpr std::array<engine::Vec2, 2> kTrayScrews{{{119, 119}, {242, 115}}};
  for (size_t k = 0; k < lampTrayScrews_.size(); ++k) {
    lampTrayScrews_[k].rest =
        Gen.GetSprite(lampTray_, 1, "KVT_010622_V12WLP2ToolScrew.png", kTrayScrews[k]);
    lampTrayScrews_[k].rest->setVisible(false);
  }
  constexpr std::array<engine::Vec2, 2> kHoles{{{303, 330}, {285, 260}}};
  constexpr std::array<engine::Vec2, 2> kSpots{{{476, 28}, {597, 26}}};
  for (size_t k = 0; k < lampHoles_.size(); ++k) {
    lampHoles_[k] = hiddenBox(this, kHoles[k]);
    lampTrayScrews_[k].marker = hiddenBox(this, kSpots[k]);
  }

  lampDriver_ = levels::makeInHandCopy(this, "KVT_010622_V12UTool1A1.png");
  lampTools_[kLampDriver].copy = lampDriver_;
  lampTools_[kLampTightener].copy = lampDriver_;
  lampTools_[kSocketTool].copy = levels::makeInHandCopy(this, "KVT_010622_V12WLP2Tool2.png");
  auto* screwCopy = levels::makeInHandCopy(this, "KVT_010622_V12WLP2ToolScrew.png");
  for (auto& screw : lampTrayScrews_) screw.copy = screwCopy;
}

void View12::AllTouchSet() {
  if (StepNo <= 10) {
    armClock();
  } else {
    armLamp();
  }
}

void View12::stepTouchBegan(engine::Vec2 point) {
  const auto tapped = [&](engine::Node* node, uint8_t code, void (View12::*reaction)()) {
    if (!armedAt(node, point, code)) return false;
    (this->*reaction)();
    return true;
  };
  const auto picked = [&](auto& tools) {
    for (auto& tool : tools) {
      if (levels::pickUp(*this, tool, point, 254)) return true;
    }
    return false;
  };
  const auto pickedScrew = [&](auto& screws) {
    for (auto& screw : screws) {
      // A spot keeps its code once its screw is in a hole.
      if (screw.rest->isVisible() && levels::pickUp(*this, screw, point, 254)) return true;
    }
    return false;
  };
  if (tapped(roomClock_, 254, &View12::openClock) || picked(clockTools_) ||
      tapped(clockDriver_, 254, &View12::unscrewClock) || tapped(glass_, 254, &View12::liftGlass) ||
      tapped(clockDriver_, 252, &View12::tightenClock) ||
      tapped(nightLamp_, 254, &View12::openLamp) || picked(lampTools_) ||
      tapped(targetBox_, 254, &View12::openSocket) || tapped(lampPart_, 254, &View12::closeLamp) ||
      tapped(standingChild_, 254, &View12::toBed) ||
      tapped(targetBox_, 252, &View12::closeCurtains) ||
      tapped(nightLamp_, 252, &View12::lightsOut) ||
      tapped(lampDriver_, 254, &View12::unscrewLamp) ||
      tapped(lampDriver_, 252, &View12::tightenLamp) || pickedScrew(clockTrayScrews_)) {
    return;
  }
  pickedScrew(lampTrayScrews_);
}

void View12::stepTouchMoved(engine::Vec2 point) {
  clockMove(point);
  lampMove(point);
}

void View12::stepTouchEnded(engine::Vec2 /*point*/) {
  const auto missed = [this](auto& tools) {
    for (auto& tool : tools) {
      if (levels::missedDrop(*this, tool, levels::kToolReArm)) return true;
    }
    return false;
  };
  // Only the towel rubs; its rub sound stops with the missed drop.
  if (levels::missedDrop(*this, clockTools_[kTowel], levels::kToolReArm, &rubbing_)) return;
  if (missed(clockTools_) || missed(clockTrayScrews_) || missed(lampTools_)) return;
  missed(lampTrayScrews_);
}

engine::Vec2 View12::inLayer(const engine::Node* node) const {
  return convertToNodeSpace(node->parent()->convertToWorldSpace(node->position()));
}

void View12::moveTargetBox(engine::Vec2 at) {
  levels::placeTargetBox(targetBox_, at, boxScale_, boxScale_);
}

void View12::armTool(const levels::DragTool& tool, engine::Vec2 target) {
  levels::armDrag(*this, tool, 254, targetBox_, target);
  targetBox_->setScale(boxScale_);
}

engine::FiniteAction* View12::screwdriverTurn() {
  ++turns_;
  driverSound_ = levels::playObjectSound("KVT_010622_CMNScrewDriverSFX.mp3", true);
  return act::animate("KVT_010622_V12UTool1A%d.png", 1, 4, 0.2, 2);
}

void View12::stopScrewdriver() { engine::Audio::instance().stop(driverSound_); }

void View12::swapTray(engine::Node* tray, const levels::Slide& out, std::function<void()> middle,
                      int step, double rearm) {
  levels::slideOut(tray, out, [this, tray, middle = std::move(middle), step, rearm] {
    middle();
    levels::slideIn(tray, levels::view12::kTraySlide, 0.2);
    // The tray is in 0.2 s plus its 0.5 s slide later.
    tray->runAction(act::sequence(act::delay(0.7),
                                  act::callFunc([this, step, rearm] { nextStep(step, rearm); })));
  });
}

void View12::nextStep(int step, double delay) {
  StepNo = step;
  scheduleAllTouchSet(delay);
}
