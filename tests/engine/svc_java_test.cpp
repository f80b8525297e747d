#include <gtest/gtest.h>

#include "engine/java.h"
#include "engine/trace.h"

namespace engine::java {
namespace {

constexpr const char* kAds = "com/example/Ads";

class JavaTest : public testing::Test {
 protected:
  void SetUp() override {
    // The signatures are JNI descriptors: the parentheses hold the argument types and the result
    // type follows. "(IIII)V" takes four ints and returns nothing.
    standIn_.declare(kAds, "isIconLoaded", "()Ljava/lang/String;");
    standIn_.declare(kAds, "bannerHeight", "()I");
    standIn_.declare(kAds, "showIconAd", "(IIII)V");
    standIn_.declare(kAds, "event", "(Ljava/lang/String;)V");
    Trace::instance().clear();
  }
  void TearDown() override {
    // `reset` drops the answers but keeps the declared methods, so each of those has to be
    // forgotten by name. A test that declares another method must forget it itself.
    standIn_.reset();
    for (const char* m : {"isIconLoaded", "bannerHeight", "showIconAd", "event"}) {
      standIn_.forget(kAds, m);
    }
  }
  static MethodInfo lookUp(const char* method, const char* signature) {
    MethodInfo info;
    EXPECT_TRUE(getStaticMethodInfo(info, kAds, method, signature)) << method;
    return info;
  }

  StandIn& standIn_ = StandIn::instance();
};

TEST_F(JavaTest, LookupOfAnUndeclaredMethodFindsNothing) {
  struct Case {
    const char* classPath;
    const char* method;
    const char* signature;
  };
  // Each case misses in one respect: the first has an undeclared name, the second a known name
  // with another signature, the third the right name and signature in another class.
  for (const Case& c : {Case{kAds, "hideBanner", "()V"}, Case{kAds, "showIconAd", "(II)V"},
                        Case{"com/example/Other", "showIconAd", "(IIII)V"}}) {
    MethodInfo info;
    EXPECT_FALSE(getStaticMethodInfo(info, c.classPath, c.method, c.signature)) << c.method;
    EXPECT_FALSE(info.classRefHeld);
  }
  EXPECT_EQ(standIn_.heldReferences(), 0);
}

TEST_F(JavaTest, LookupHoldsAClassReferenceUntilReleased) {
  MethodInfo first = lookUp("showIconAd", "(IIII)V");
  MethodInfo second = lookUp("isIconLoaded", "()Ljava/lang/String;");
  EXPECT_EQ(standIn_.heldReferences(), 2);
  releaseLocalRef(first);
  // `second` still holds its reference here, so a release that counted twice would bring the total
  // to 0 instead of 1.
  releaseLocalRef(first);
  EXPECT_EQ(standIn_.heldReferences(), 1) << "a second release of the same lookup is a no-op";
  releaseLocalRef(second);
  EXPECT_EQ(standIn_.heldReferences(), 0);
}

TEST_F(JavaTest, QueriesAnswerTheirDefaultsOrTheTextSet) {
  MethodInfo text = lookUp("isIconLoaded", "()Ljava/lang/String;");
  MethodInfo number = lookUp("bannerHeight", "()I");
  EXPECT_EQ(callStaticString(text), "NO");
  EXPECT_EQ(callStaticInt(number), 0);
  standIn_.setAnswer("isIconLoaded", "YES");
  standIn_.setAnswer("bannerHeight", "150");
  EXPECT_EQ(callStaticString(text), "YES");
  EXPECT_EQ(callStaticInt(number), 150);
  // Text that is not a number reads as 0, the same as having no answer at all.
  standIn_.setAnswer("bannerHeight", "tall");
  EXPECT_EQ(callStaticInt(number), 0);

  standIn_.reset();
  EXPECT_EQ(callStaticString(text), "NO") << "reset forgets answers";
  EXPECT_TRUE(standIn_.knows(kAds, "isIconLoaded", "()Ljava/lang/String;"))
      << "but keeps the Java side's table";
}

TEST_F(JavaTest, EveryCallIsRecordedWithArgumentsAndResult) {
  standIn_.setAnswer("isIconLoaded", "YES");
  callStaticVoid(lookUp("showIconAd", "(IIII)V"), {10, 20, 100, 85});
  callStaticVoid(lookUp("event", "(Ljava/lang/String;)V"), {std::string("level_1")});
  callStaticString(lookUp("isIconLoaded", "()Ljava/lang/String;"));
  const auto& events = Trace::instance().events();
  // Three calls make three events, so the lookups themselves leave nothing in the trace.
  ASSERT_EQ(events.size(), 3U);
  // A method that returns nothing still has a `ret` key, with null as its value.
  EXPECT_EQ(events[0], (nlohmann::json{{"ev", "java"},
                                       {"class", kAds},
                                       {"method", "showIconAd"},
                                       {"sig", "(IIII)V"},
                                       {"args", {10, 20, 100, 85}},
                                       {"ret", nullptr},
                                       {"t", events[0]["t"]}}));
  EXPECT_EQ(events[1]["args"], nlohmann::json::array({"level_1"}));
  // A call without arguments is recorded with an empty array, not null.
  EXPECT_EQ(events[2]["args"], nlohmann::json::array());
  EXPECT_EQ(events[2]["ret"], "YES");
}

TEST_F(JavaTest, AnUnknownMethodNameIsToldItsNearestDeclaredOne) {
  // Nearest by the case-blind distance first: "EVENT" is one letter from
  // "EVENTS" as written, but only its case away from "event".
  standIn_.declare(kAds, "EVENTS", "()Ljava/lang/String;");
  struct Case {
    const char* method;
    const char* nearest;
  };
  // Without regard to case, "EVENT" is 0 away from "event" and 1 from "EVENTS", so "event" wins.
  // The other cases differ by case alone, by two swapped letters and by one letter too many.
  for (const Case& c : {Case{"EVENT", "event"}, Case{"isiconloaded", "isIconLoaded"},
                        Case{"bannerHieght", "bannerHeight"}, Case{"showIconAds", "showIconAd"}}) {
    std::string problem;
    EXPECT_FALSE(standIn_.takesAnswer(c.method, problem)) << c.method;
    EXPECT_EQ(problem, std::string("the Java stand-in knows no method '") + c.method +
                           "': the nearest is '" + c.nearest + "'");
  }
  std::string problem;
  for (const char* m : {"isIconLoaded", "bannerHeight", "EVENTS"}) {
    EXPECT_TRUE(standIn_.takesAnswer(m, problem)) << m;
  }
  // An answer for a method that returns nothing would be taken without a word and never used.
  for (const char* m : {"showIconAd", "event"}) {
    EXPECT_FALSE(standIn_.takesAnswer(m, problem)) << m;
    EXPECT_EQ(problem,
              std::string("the Java method '") + m + "' returns nothing, so it takes no answer");
  }
  // Forgetting the extra method here also keeps it out of later tests, as TearDown does not know
  // of it.
  standIn_.forget(kAds, "EVENTS");
  EXPECT_FALSE(standIn_.takesAnswer("EVENTS", problem));

  // With the table empty there is no nearest name to offer, which gives the other wording of the
  // message. TearDown then forgets the same four again, so `forget` has to accept names that are
  // already gone.
  for (const char* m : {"isIconLoaded", "bannerHeight", "showIconAd", "event"}) {
    standIn_.forget(kAds, m);
  }
  EXPECT_FALSE(standIn_.takesAnswer("event", problem));
  EXPECT_EQ(problem, "the Java stand-in knows no method 'event': none is declared");
}

}  // namespace
}  // namespace engine::java
