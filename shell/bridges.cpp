/*
 * Carries calls between the game and the Java side in both directions. Outgoing calls name a
 * static Java method by class path, method name and JNI signature and go through `callVoid` or
 * `callText`, where a method that can't be found becomes a call that does nothing or an empty
 * text. Incoming rewarded-video events enter through the exported C functions, and `deliver`
 * passes them to the one registered listener on the main thread. That listener pointer is shared
 * between threads and is therefore read with an atomic load.
 */
#include "shell/bridges.h"

#include <sstream>
#include <vector>

#include "engine/director.h"
#include "engine/java.h"
#include "engine/ui/web_view.h"
#include "shell/globals.h"

namespace {

namespace java = engine::java;

// The signature must match the Java method exactly and the arguments must follow its order:
// "(IIII)V" takes four ints and returns nothing. A mismatch makes the lookup fail, and the call is
// dropped without a message.
void callVoid(const char* classPath, const char* method, const char* signature,
              const std::vector<java::Arg>& args = {}) {
  java::MethodInfo info;
  if (!java::getStaticMethodInfo(info, classPath, method, signature)) return;
  java::callStaticVoid(info, args);
  // A local reference otherwise lives until native code returns to Java, so repeated calls from
  // the game loop would pile them up.
  java::releaseLocalRef(info);
}

// Empty when the method cannot be found, so a missing query reads as "not
// loaded" and as a banner of no height.
std::string callText(const char* classPath, const char* method, const char* signature,
                     const std::vector<java::Arg>& args = {}) {
  java::MethodInfo info;
  if (!java::getStaticMethodInfo(info, classPath, method, signature)) return {};
  auto text = java::callStaticString(info, args);
  java::releaseLocalRef(info);
  return text;
}

bool answersYes(const char* method) {
  // The comparison is exact: "yes", "YES " and the empty text of a failed lookup all count as no.
  return callText(Vessora::kClassPath, method, "()Ljava/lang/String;") == "YES";
}

void callIconAd(float x, float y, float width, float height) {
  // The web view is only a converter from the design box to frame pixels; it
  // is never shown, and the pool frees it.
  auto* view = engine::ui::WebView::create();
  // Without the converter there are no pixel values to send, so the service isn't called at all.
  if (!view) return;
  view->setPosition(x, y);
  view->setContentSize({width, height});
  view->setBackgroundTransparent();
  view->setTouchEnabled(true);
  view->setSwallowTouches(true);
  // Read only after the position and size are set, as the rectangle is computed from them.
  const auto rect = view->frameRect();
  callVoid(Vessora::kClassPath, "showIconAd", "(IIII)V", {rect.x, rect.y, rect.width, rect.height});
}

// Listeners are game code: they run on the main thread whatever thread the
// service calls back on.
void deliver(void (VessoraRewardListener::*event)()) {
  // The pointer is loaded once, so the null test and the queued call use the same listener even if
  // another thread changes it in between. With no listener the event is dropped. Removing a
  // listener doesn't cancel a call already queued, so it has to outlive the main thread's pending
  // work.
  if (auto* listener = vessoraRewardListener.load()) {
    engine::Director::instance().runOnMainThread([listener, event] { (listener->*event)(); });
  }
}

// Null when the layer cannot be made, so the caller keeps the running scene.
template <class T>
engine::Scene* sceneHolding(const char* name) {
  auto* layer = T::create();
  if (layer == nullptr) return nullptr;
  auto* scene = engine::Scene::create(name);
  if (scene != nullptr) scene->addChild(layer);
  return scene;
}

}  // namespace

// --- The activity. ---

engine::Scene* AdSponsor::createScene() { return sceneHolding<AdSponsor>("AdSponsor"); }

AdSponsor* AdSponsor::create() { return engine::autoreleasedOrNull(new AdSponsor()); }

// The quoted names here and below are looked up at run time: renaming the method on the Java side
// alone still compiles, and the call then silently does nothing.
void AdSponsor::RateGame() { callVoid(kClassPath, "Review_Popup", "()V"); }

void AdSponsor::AppOpenMethod() { callVoid(kClassPath, "AppOpenMethod", "()V"); }

void AdSponsor::showVideoSponsorAds() { callVoid(kClassPath, "showVideoSponsorAdsMethod", "()V"); }

void AdSponsor::showSponsorAds() { callVoid(kClassPath, "showSponsorAdsMethod", "()V"); }

void AdSponsor::setFirebaseEvent(const std::string& name) {
  callVoid(kClassPath, "firebaseEvent", "(Ljava/lang/String;)V", {name});
}

std::string AdSponsor::Show_Level_No(int level) {
  return callText(kClassPath, "Show_Level_call", "(I)Ljava/lang/String;", {level});
}

// --- The advertising service. ---

bool Vessora::isIconADLoaded() { return answersYes("isIconLoaded"); }

bool Vessora::isInterstitalADLoaded() { return answersYes("isLoadinterstitialAd"); }

bool Vessora::isOverlayADLoaded() { return answersYes("isAlertLoaded"); }

int Vessora::getBannerHeight() {
  std::istringstream text(callText(kClassPath, "bannerHeight", "()Ljava/lang/String;"));
  int height = 0;
  // Reads the leading whole number: "120" and "120px" give 120 and "12.5" gives 12. An empty text,
  // one that starts with letters or a number too large for an int fails the read and gives 0.
  if (!(text >> height)) return 0;
  return height;
}

void Vessora::showMoreApps() { callVoid(kClassPath, "moreApps", "()V"); }

void Vessora::showBannerAdsTop() { callVoid(kClassPath, "bannerAdTop", "()V"); }

void Vessora::showBannerAdsBottom() { callVoid(kClassPath, "bannerAdBottom", "()V"); }

void Vessora::hideBannerAds() { callVoid(kClassPath, "hideBanner", "()V"); }

void Vessora::showInterstitialAds() { callVoid(kClassPath, "interstitialAd", "()V"); }

void Vessora::showRectangleBanner(int position) {
  callVoid(kClassPath, "showRectangleBanner", "(I)V", {position});
}

void Vessora::hideRectangleBanner() { callVoid(kClassPath, "rectangleBannerHide", "()V"); }

void Vessora::showIconAd(float x, float y, float width, float height) {
  callIconAd(x, y, width, height);
}

// Java has no separate method for hiding: the same "showIconAd" call receives an empty box.
void Vessora::hideIconAd() { callIconAd(0, 0, 0, 0); }

void Vessora::showRewardAds() { callVoid(kClassPath, "RewardVideoAD", "()V"); }

void Vessora::showAppOpenAD() { callVoid(kClassPath, "AppOpenAD", "()V"); }

void Vessora::ShowOverlayAD() { callVoid(kClassPath, "ShowAlertAD", "()V"); }

void Vessora::setVessoraRewardListener(VessoraRewardListener* listener) {
  // There is one slot, so a new listener replaces the previous one. The pointer is not owned:
  // whoever registers a listener also removes it before destroying it.
  vessoraRewardListener = listener;
}

void Vessora::removeVessoraRewardListener() { vessoraRewardListener = nullptr; }

// --- Native ads. ---

engine::Scene* VSXNativeJNI::createScene() { return sceneHolding<VSXNativeJNI>("VSXNativeJNI"); }

VSXNativeJNI* VSXNativeJNI::create() { return engine::autoreleasedOrNull(new VSXNativeJNI()); }

void VSXNativeJNI::hideNativeAds() { callVoid(kClassPath, "hideNativeAds", "()V"); }

void VSXNativeJNI::showNativeAds() { callVoid(kClassPath, "showNativeAds", "()V"); }

// --- Callbacks from the service's rewarded-video class. ---

extern "C" {

// The Java runtime finds these functions by name, which spells out the package, class and method,
// and C linkage keeps that name unmangled. Changing any part of it breaks the link to the Java
// class.
void Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnRewardADLoaded(void* /*env*/,
                                                                       void* /*clazz*/) {
  // Set on the calling thread before the event is queued, so the listener already sees it as true;
  // it is set even when nobody listens.
  LockManage = true;
  deliver(&VessoraRewardListener::onRewardAdLoaded);
}

void Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnRewardAdFailedToLoad(void* /*env*/,
                                                                             void* /*clazz*/) {
  // A failed load leaves `LockManage` as it was.
  deliver(&VessoraRewardListener::onRewardAdFailedToLoad);
}

void Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnUserEarnedReward(void* /*env*/,
                                                                         void* /*clazz*/) {
  deliver(&VessoraRewardListener::onUserEarnedReward);
}
}
