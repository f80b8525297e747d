// The static Java methods the game calls, as the activity, the advertising
// service and the native-ad classes offer them.
#include "app/game.h"
#include "engine/java.h"

namespace app {
namespace {

// One row of the table, in the form JNI uses: a class path with slashes, a method name and a type
// signature. All three point at string literals, so the table is a compile-time constant that owns
// nothing.
struct JavaMethod {
  const char* classPath;
  const char* method;
  const char* signature;
};

constexpr const char* kActivity = "org/quorrel/cpp/AppActivity";
constexpr const char* kAds = "com/sdk/vessora/VessoraQuorrel";
constexpr const char* kNativeAds = "org/quorrel/cpp/VessoraNative";

// The brackets of a signature hold the argument types, and the return type follows: (IIII)V takes
// four ints and returns nothing, (I)Ljava/lang/String; takes an int and returns a string. The
// isIconLoaded kind of question and bannerHeight answer with a string, not a boolean or number.
constexpr JavaMethod kMethods[] = {
    {kActivity, "Review_Popup", "()V"},
    {kActivity, "AppOpenMethod", "()V"},
    {kActivity, "showVideoSponsorAdsMethod", "()V"},
    {kActivity, "showSponsorAdsMethod", "()V"},
    {kActivity, "firebaseEvent", "(Ljava/lang/String;)V"},
    {kActivity, "Show_Level_call", "(I)Ljava/lang/String;"},
    {kAds, "isIconLoaded", "()Ljava/lang/String;"},
    {kAds, "isLoadinterstitialAd", "()Ljava/lang/String;"},
    {kAds, "isAlertLoaded", "()Ljava/lang/String;"},
    {kAds, "bannerHeight", "()Ljava/lang/String;"},
    {kAds, "moreApps", "()V"},
    {kAds, "bannerAdTop", "()V"},
    {kAds, "bannerAdBottom", "()V"},
    {kAds, "hideBanner", "()V"},
    {kAds, "interstitialAd", "()V"},
    {kAds, "showRectangleBanner", "(I)V"},
    {kAds, "rectangleBannerHide", "()V"},
    {kAds, "showIconAd", "(IIII)V"},
    {kAds, "RewardVideoAD", "()V"},
    {kAds, "AppOpenAD", "()V"},
    {kAds, "ShowAlertAD", "()V"},
    {kNativeAds, "hideNativeAds", "()V"},
    {kNativeAds, "showNativeAds", "()V"},
};

}  // namespace

void declareJavaSide() {
  auto& standIn = engine::java::StandIn::instance();
  for (const JavaMethod& m : kMethods) standIn.declare(m.classPath, m.method, m.signature);
}

}  // namespace app
