// The Java wire contract: class paths, methods, signatures, answers, callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/java.h"
#include "game_fixture.h"
#include "shell/bridges.h"

namespace {

using engine::java::StandIn;
using nlohmann::json;

// Runs the bridge wrappers against StandIn, which plays the Java side: setAnswer fixes what a
// method returns, forget takes a method away and heldReferences counts the references still held.
// Outgoing calls are read back from the trace as "java" events through callsOf. The callback tests
// go the other way and call the native entry points directly.
class BridgeTest : public GameTest {
 protected:
  // The Java calls one action sends out.
  static std::vector<json> callsOf(const std::function<void()>& action) {
    // Clearing first leaves only this action's calls in the trace, so a count of one or none means
    // something.
    clearTrace();
    action();
    return events("java");
  }
};

// The answer arrives as text. Leading blanks are skipped, a sign is kept and reading stops at the
// first other character, so "90px" gives 90; text without leading digits gives 0.
TEST_F(BridgeTest, BannerHeightReadsLeadingDigits) {
  const struct {
    const char* text;
    int height;
  } cases[] = {{"150", 150}, {" 90", 90},  {"90px", 90}, {"", 0},
               {"tall", 0},  {"-20", -20}, {"+35", 35}};
  for (const auto& c : cases) {
    StandIn::instance().setAnswer("bannerHeight", c.text);
    EXPECT_EQ(Vessora::getBannerHeight(), c.height) << '"' << c.text << '"';
  }
}

// The comparison is exact: another case or a trailing blank counts as not loaded, just like an
// empty answer.
TEST_F(BridgeTest, LoadQueriesAnswerTrueOnlyForExactYes) {
  const struct {
    const char* method;
    bool (*query)();
  } queries[] = {{"isIconLoaded", &Vessora::isIconADLoaded},
                 {"isLoadinterstitialAd", &Vessora::isInterstitalADLoaded},
                 {"isAlertLoaded", &Vessora::isOverlayADLoaded}};
  const struct {
    const char* text;
    bool loaded;
  } answers[] = {{"YES", true}, {"yes", false}, {"YES ", false}, {"", false}, {"NO", false}};
  for (const auto& q : queries) {
    for (const auto& a : answers) {
      // Answers are kept under the Java method's name, which differs from the wrapper's:
      // isOverlayADLoaded asks isAlertLoaded.
      StandIn::instance().setAnswer(q.method, a.text);
      EXPECT_EQ(q.query(), a.loaded) << q.method << " \"" << a.text << '"';
    }
  }
}

TEST_F(BridgeTest, QueriesWithoutAJavaMethodAnswerNothing) {
  auto& standIn = StandIn::instance();
  // These answers are set before the methods are forgotten, so the empty results below come from
  // the failed lookup and not from a lack of answers.
  standIn.setAnswer("isIconLoaded", "YES");
  standIn.setAnswer("bannerHeight", "150");
  standIn.setAnswer("Show_Level_call", "Level");
  standIn.forget(Vessora::kClassPath, "isIconLoaded");
  standIn.forget(Vessora::kClassPath, "bannerHeight");
  standIn.forget(AdSponsor::kClassPath, "Show_Level_call");
  standIn.forget(Vessora::kClassPath, "moreApps");

  // A missing method yields the neutral value of each return type: false, 0 or an empty string.
  // The void wrapper simply returns.
  const auto calls = callsOf([] {
    EXPECT_FALSE(Vessora::isIconADLoaded());
    EXPECT_EQ(Vessora::getBannerHeight(), 0);
    EXPECT_EQ(AdSponsor::Show_Level_No(3), "");
    Vessora::showMoreApps();
  });
  EXPECT_TRUE(calls.empty());
  // References taken during a lookup must be released on the failing path too.
  EXPECT_EQ(standIn.heldReferences(), 0);
}

// Each row pins one wrapper to its class, method, JNI signature, arguments and answer. The "NO"
// results are what StandIn gives when no answer was set. hideIconAd has no Java method of its own:
// it calls showIconAd with an empty size at (0, 1024). For the icon at centre (100, 200) sized 100
// x 85, left is 100 - 50 = 50 and top is 1024 - 242.5 = 781.5, cut to 781.
TEST_F(BridgeTest, EveryWrapperReachesItsJavaMethod) {
  const char* activity = AdSponsor::kClassPath;
  const char* ads = Vessora::kClassPath;
  const char* native = VSXNativeJNI::kClassPath;
  const struct {
    std::function<void()> call;
    const char* classPath;
    const char* method;
    const char* sig;
    // One argument in braces becomes a one-element array; a call without arguments needs
    // json::array(), since empty braces would make null.
    json args;
    // Null for a void method, otherwise the raw Java text before the wrapper converts it.
    json ret;
  } cases[] = {
      {[] { AdSponsor::RateGame(); }, activity, "Review_Popup", "()V", json::array(), nullptr},
      {[] { AdSponsor::AppOpenMethod(); }, activity, "AppOpenMethod", "()V", json::array(),
       nullptr},
      {[] { AdSponsor::showVideoSponsorAds(); }, activity, "showVideoSponsorAdsMethod", "()V",
       json::array(), nullptr},
      {[] { AdSponsor::showSponsorAds(); }, activity, "showSponsorAdsMethod", "()V", json::array(),
       nullptr},
      {[] { AdSponsor::setFirebaseEvent("level_start"); },
       activity,
       "firebaseEvent",
       "(Ljava/lang/String;)V",
       {"level_start"},
       nullptr},
      {[] { EXPECT_EQ(AdSponsor::Show_Level_No(7), "NO"); },
       activity,
       "Show_Level_call",
       "(I)Ljava/lang/String;",
       {7},
       "NO"},
      {[] { Vessora::isIconADLoaded(); }, ads, "isIconLoaded", "()Ljava/lang/String;",
       json::array(), "NO"},
      {[] { Vessora::isInterstitalADLoaded(); }, ads, "isLoadinterstitialAd",
       "()Ljava/lang/String;", json::array(), "NO"},
      {[] { Vessora::isOverlayADLoaded(); }, ads, "isAlertLoaded", "()Ljava/lang/String;",
       json::array(), "NO"},
      {[] { Vessora::getBannerHeight(); }, ads, "bannerHeight", "()Ljava/lang/String;",
       json::array(), "NO"},
      {[] { Vessora::showMoreApps(); }, ads, "moreApps", "()V", json::array(), nullptr},
      {[] { Vessora::showBannerAdsTop(); }, ads, "bannerAdTop", "()V", json::array(), nullptr},
      {[] { Vessora::showBannerAdsBottom(); }, ads, "bannerAdBottom", "()V", json::array(),
       nullptr},
      {[] { Vessora::hideBannerAds(); }, ads, "hideBanner", "()V", json::array(), nullptr},
      {[] { Vessora::showInterstitialAds(); }, ads, "interstitialAd", "()V", json::array(),
       nullptr},
      {[] { Vessora::showRectangleBanner(Vessora::kRectangleBannerGame); },
       ads,
       "showRectangleBanner",
       "(I)V",
       {1},
       nullptr},
      {[] { Vessora::hideRectangleBanner(); }, ads, "rectangleBannerHide", "()V", json::array(),
       nullptr},
      // Centre (100, 200), 100 x 85 on a frame of the design's own size: the top-left
      // corner counted from the frame's top, truncated.
      {[] { Vessora::showIconAd(100, 200, 100, 85); },
       ads,
       "showIconAd",
       "(IIII)V",
       {50, 781, 100, 85},
       nullptr},
      {[] { Vessora::hideIconAd(); }, ads, "showIconAd", "(IIII)V", {0, 1024, 0, 0}, nullptr},
      {[] { Vessora::showRewardAds(); }, ads, "RewardVideoAD", "()V", json::array(), nullptr},
      {[] { Vessora::showAppOpenAD(); }, ads, "AppOpenAD", "()V", json::array(), nullptr},
      {[] { Vessora::ShowOverlayAD(); }, ads, "ShowAlertAD", "()V", json::array(), nullptr},
      {[] { VSXNativeJNI::hideNativeAds(); }, native, "hideNativeAds", "()V", json::array(),
       nullptr},
      {[] { VSXNativeJNI::showNativeAds(); }, native, "showNativeAds", "()V", json::array(),
       nullptr},
  };
  for (const auto& c : cases) {
    const auto calls = callsOf(c.call);
    // Exactly one call per wrapper. The assertion also ends the test before calls[0] could index
    // an empty vector.
    ASSERT_EQ(calls.size(), 1U) << c.method;
    EXPECT_EQ(calls[0]["class"], c.classPath) << c.method;
    EXPECT_EQ(calls[0]["method"], c.method);
    EXPECT_EQ(calls[0]["sig"], c.sig) << c.method;
    EXPECT_EQ(calls[0]["args"], c.args) << c.method;
    EXPECT_EQ(calls[0]["ret"], c.ret) << c.method;
  }
  // Checked once after all rows, so a reference leaked by any wrapper, string arguments and
  // answers included, shows up here.
  EXPECT_EQ(StandIn::instance().heldReferences(), 0);
}

TEST_F(BridgeTest, BridgeScenesHoldTheirLayer) {
  auto* activity = AdSponsor::createScene();
  auto* native = VSXNativeJNI::createScene();
  // The sizes are asserted first because children()[0] below needs an element.
  ASSERT_EQ(activity->children().size(), 1U);
  ASSERT_EQ(native->children().size(), 1U);
  EXPECT_NE(dynamic_cast<AdSponsor*>(activity->children()[0]), nullptr);
  EXPECT_NE(dynamic_cast<VSXNativeJNI*>(native->children()[0]), nullptr);
}

// Counts each kind of callback and remembers the thread of the latest one. The fields have no
// lock, which is enough as long as callbacks arrive on the thread that reads them, as the test
// below demands.
class CountingListener : public VessoraRewardListener {
 public:
  void onRewardAdLoaded() override { record(loaded); }
  void onRewardAdFailedToLoad() override { record(failed); }
  void onUserEarnedReward() override { record(earned); }
  int loaded = 0, failed = 0, earned = 0;
  std::thread::id thread;

 private:
  void record(int& count) {
    ++count;
    thread = std::this_thread::get_id();
  }
};

// The entry points follow JNI's Java_package_class_method naming, by which the Java side can find
// them, so renaming one breaks the link. They get null for both parameters here and so must not
// depend on them.
TEST_F(BridgeTest, LoadedCallbackWithoutListenerOnlySetsLockManage) {
  Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnRewardADLoaded(nullptr, nullptr);
  Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnRewardAdFailedToLoad(nullptr, nullptr);
  Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnUserEarnedReward(nullptr, nullptr);
  // Gives work queued by the callbacks a chance to run while no listener is registered; it must
  // cope with that.
  wait(0.1);
  EXPECT_TRUE(LockManage);
}

TEST_F(BridgeTest, RewardCallbacksFromAnotherThreadReachTheListenerOnTheMainThread) {
  CountingListener listener;
  Vessora::setVessoraRewardListener(&listener);
  std::thread service([] {
    Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnRewardADLoaded(nullptr, nullptr);
    Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnRewardAdFailedToLoad(nullptr, nullptr);
    Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnUserEarnedReward(nullptr, nullptr);
  });
  // After the join all three callbacks have returned, so the checks below cannot race with the
  // service thread.
  service.join();
  // LockManage is already set before any frame has run, unlike the listener's calls, which wait
  // for the next one.
  EXPECT_TRUE(LockManage);
  EXPECT_EQ(listener.loaded + listener.failed + listener.earned, 0) << "ran off the frame";

  // A single frame delivers all three queued callbacks.
  session().frames(1);
  EXPECT_EQ(listener.loaded, 1);
  EXPECT_EQ(listener.failed, 1);
  EXPECT_EQ(listener.earned, 1);
  EXPECT_EQ(listener.thread, std::this_thread::get_id());

  // The listener is a local object, so it must be unregistered before it goes out of scope. The
  // late reward then leaves the count at 1.
  Vessora::removeVessoraRewardListener();
  Java_com_sdk_vessora_VessoraRewardedAdmob_VessoraOnUserEarnedReward(nullptr, nullptr);
  session().frames(1);
  EXPECT_EQ(listener.earned, 1);
}

}  // namespace
