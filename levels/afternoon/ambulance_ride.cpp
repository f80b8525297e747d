/*
 * Runs a scene that needs no touch. The shadow, light and wheels hang on the ambulance sprite, so
 * one timed move of that sprite carries them all across while they loop on their own. The end of
 * the move stops the siren and opens sub-scene 2.
 */
#include "levels/afternoon/ambulance_ride.h"

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/sprite.h"
#include "shell/gen.h"

namespace act = engine::act;

namespace {

constexpr engine::Vec2 kAmbulanceStart{995, 380};
constexpr engine::Vec2 kAmbulanceGone{-300, 380};
// From x 995 to -300 is 1295 points, so about 324 points a second.
constexpr double kRide = 4;

}  // namespace

// The ride has no step and arms nothing.
AmbulanceRide::AmbulanceRide() : View11(levels::subSceneRow(kLevel, 0, std::nullopt, true)) {}

void AmbulanceRide::buildSubScene() {
  addBackground("KVT_010622_V11BG.png");
  ambulance_ = Gen.GetSprite(this, 1, "KVT_010622_V11Ambulance.png", kAmbulanceStart);
  ambulanceShadow_ =
      Gen.GetSprite(ambulance_, 1, "KVT_010622_V11AmbShd.png", Gen.GetCenter(ambulance_), -1);
  ambulanceLight_ = Gen.GetSprite(ambulance_, 1, "KVT_010622_V11AmbLight1.png", {179, 333}, -1);
  frontWheel_ = Gen.GetSprite(ambulance_, 1, "KVT_010622_V11AmbWheel.png", {129, 65});
  backWheel_ = Gen.GetSprite(ambulance_, 1, "KVT_010622_V11AmbWheel.png", {453, 65});

  ambulanceLight_->runAction(
      act::repeatForever(act::animate("KVT_010622_V11AmbLight%d.png", 1, 2, 0.2)));
  // The id is kept so that the end of the ride can stop this sound.
  rubbing_.soundId = levels::playObjectSound("KVT_010622_CMNAmbulanceSFX.mp3", true);
  for (auto* wheel : {frontWheel_, backWheel_}) {
    wheel->runAction(act::repeatForever(act::rotateBy(0.5, -360)));
  }
  // The callback sits last in the sequence, so the scene changes only once the ambulance has gone.
  ambulance_->runAction(act::sequence(act::moveTo(kRide, kAmbulanceGone), act::callFunc([this] {
                                        engine::Audio::instance().stop(rubbing_.soundId);
                                        moveToSubScene(2, &View11::createScene);
                                      })));
}
