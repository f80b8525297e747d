// What a finger can reach: a script's taps and drags on a node whose centre
// lies outside the frame fail, as the parked Next button shows.
#include <string>

#include "shell/globals.h"
#include "tests/game/level_fixture.h"

namespace {

class ReachTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    open("TestLevel");
    wait(0.6);
  }
};

TEST_F(ReachTest, ScriptCannotTouchTheParkedNext) {
  // The level's screen fit squeezes y; x stays where the frame parks it.
  const std::string parked = "UI_Next.png 1 is at (100000, ";
  struct Case {
    const char* line;
    std::string says;
  };
  const Case cases[] = {
      {"tap-on UI_Next.png", "line 2: " + parked},
      {"down-on UI_Next.png 1", "line 2: " + parked},
      {"move-on UI_Next.png 1", "line 2: " + parked},
      {"drag-on TL_Tap.png 1 UI_Next.png 1 0.1", "line 2: " + parked},
      {"drag-on UI_Next.png 1 TL_Tap.png 1 0.1", "line 2: " + parked},
      {"move-on TL_Tap.png 1 100000 0", "line 2: TL_Tap.png 1 is at ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LEVEL_NO = 1;
    const double before = now();
    std::string message;
    EXPECT_EQ(
        session().runScript(std::string("frames 1\n") + c.line + "\nset LEVEL_NO 3\n", message), 1);
    EXPECT_EQ(message.rfind(c.says, 0), 0U) << message;
    EXPECT_NE(message.find("outside the frame"), std::string::npos) << message;
    EXPECT_EQ(LEVEL_NO, 1) << "nothing after the failing line runs";
    EXPECT_NEAR(now() - before, kFrame, 1e-9) << "the failing line queues nothing";
    EXPECT_EQ(sceneName(), "TestLevel");
  }
}

}  // namespace
