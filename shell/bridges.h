// The bridges to the Java side: the Android activity (`AdSponsor`), the
// advertising service (`Vessora`) and its native ads (`VSXNativeJNI`), and the
// rewarded-video callbacks the service calls back into.
#pragma once

#include <string>

#include "engine/scene.h"

// Events of rewarded videos. Delivered on the main thread.
class VessoraRewardListener {
 public:
  virtual void onRewardAdLoaded() = 0;
  virtual void onRewardAdFailedToLoad() = 0;
  virtual void onUserEarnedReward() = 0;

 protected:
  ~VessoraRewardListener() = default;
};

class AdSponsor : public engine::Layer {
 public:
  static constexpr const char* kClassPath = "org/quorrel/cpp/AppActivity";

  static engine::Scene* createScene();
  static AdSponsor* create();

  static void RateGame();
  static void AppOpenMethod();
  static void showVideoSponsorAds();
  static void showSponsorAds();
  static void setFirebaseEvent(const std::string& name);
  // Empty when the Java side has no such method.
  static std::string Show_Level_No(int level);

 private:
  AdSponsor() = default;
};

class Vessora {
 public:
  static constexpr const char* kClassPath = "com/sdk/vessora/VessoraQuorrel";
  // The one position code the game passes.
  enum rectangleBannerPostion { kRectangleBannerGame = 1 };

  Vessora() = delete;

  // Each true exactly when the service answers "YES".
  static bool isIconADLoaded();
  static bool isInterstitalADLoaded();
  static bool isOverlayADLoaded();
  // The top banner's height in screen pixels; 0 for a text without leading digits.
  static int getBannerHeight();
  static void showMoreApps();
  static void showBannerAdsTop();
  static void showBannerAdsBottom();
  static void hideBannerAds();
  static void showInterstitialAds();
  static void showRectangleBanner(int position);
  static void hideRectangleBanner();
  // A design rectangle (centre x, y; width, height), sent in frame pixels.
  static void showIconAd(float x, float y, float width, float height);
  // The same conversion of the empty box at the origin, which reaches the
  // service as (0, frame height, 0, 0).
  static void hideIconAd();
  static void showRewardAds();
  static void showAppOpenAD();
  static void ShowOverlayAD();
  static void setVessoraRewardListener(VessoraRewardListener* listener);
  static void removeVessoraRewardListener();
};

class VSXNativeJNI : public engine::Layer {
 public:
  static constexpr const char* kClassPath = "org/quorrel/cpp/VessoraNative";

  static engine::Scene* createScene();
  static VSXNativeJNI* create();

  static void hideNativeAds();
  static void showNativeAds();

 private:
  VSXNativeJNI() = default;
};

// Called by the service's rewarded-video class, possibly on its own thread.
// The parameters are the Java environment and class, unused here.
extern "C" {
void Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnRewardADLoaded(void* env, void* clazz);
void Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnRewardAdFailedToLoad(void* env,
                                                                             void* clazz);
void Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnUserEarnedReward(void* env, void* clazz);
}
