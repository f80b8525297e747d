// The screen fit of scene creation and the banner fit of level layers.
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/java.h"
#include "engine/scene.h"
#include "game_fixture.h"
#include "shell/game_application.h"
#include "shell/screen_fit.h"

namespace {

// A tall phone: the banner's height counts against 2400 pixels.
class ScreenFitTest : public GameTest {
 protected:
  // The frame is chosen before SetUp, so the launch records 2400 as the screen height that the
  // banner fit divides by.
  ScreenFitTest() { frame_ = {1080, 2400}; }
  void SetUp() override {
    GameTest::SetUp();
    auto* scene = runEmptyScene("Fit");
    layer = engine::Layer::create();
    scene->addChild(layer);
  }
  engine::Layer* layer = nullptr;
};

TEST_F(ScreenFitTest, SqueezesAndOffsetsByVariant) {
  const struct {
    shell::ScreenFit variant;
    bool tall;
    int offsets;
    float scaleY;
  } cases[] = {
      {shell::ScreenFit::Scene, true, 120, 0.8F},
      {shell::ScreenFit::Scene, false, 0, 1},
      {shell::ScreenFit::PopupLevelScreen, true, 120, 0.8F},
      // The pause pop-up leaves the offsets as the scene beneath set them.
      {shell::ScreenFit::PausePopup, true, 7, 0.8F},
  };
  for (const auto& c : cases) {
    iPhone5 = c.tall;
    // 7 is neither 0 nor 120, so each row can tell an offset that was set from one that was left
    // alone.
    BtnPosI5 = ToolPosI5 = 7;
    WinSize = {};
    layer->setScale(1);
    shell::ApplyScreenFit(layer, c.variant);
    EXPECT_EQ(BtnPosI5, c.offsets);
    EXPECT_EQ(ToolPosI5, c.offsets);
    EXPECT_FLOAT_EQ(layer->scaleX(), 1);
    EXPECT_FLOAT_EQ(layer->scaleY(), c.scaleY);
  }
  // WinSize is emptied before each row, so this speaks only of the last one. The pause pop-up must
  // stay at the end of the table for the check to mean what it says.
  EXPECT_EQ(WinSize, engine::Size(768, 1024)) << "the pause pop-up records the visible size";
}

// iPhone5 is still true from the launch on a tall frame, without which nothing would be squeezed.
// In a wide view Scene and PausePopup squeeze x, while PopupLevelScreen keeps to y; with equal
// sides Scene takes y.
TEST_F(ScreenFitTest, SqueezesAlongTheLongerVisibleAxis) {
  const struct {
    engine::Size visible;
    shell::ScreenFit variant;
    float scaleX, scaleY;
  } cases[] = {
      {{1024, 768}, shell::ScreenFit::Scene, 0.8F, 1},
      {{1024, 768}, shell::ScreenFit::PausePopup, 0.8F, 1},
      {{1024, 768}, shell::ScreenFit::PopupLevelScreen, 1, 0.8F},
      {{900, 900}, shell::ScreenFit::Scene, 1, 0.8F},
  };
  auto* view = engine::Director::instance().renderView();
  for (const auto& c : cases) {
    // Changes the visible size that the fit compares, without another launch.
    view->setDesignResolution(c.visible.width, c.visible.height, engine::FitPolicy::ExactFit);
    layer->setScale(1);
    shell::ApplyScreenFit(layer, c.variant);
    EXPECT_FLOAT_EQ(layer->scaleX(), c.scaleX) << c.visible.width << "x" << c.visible.height;
    EXPECT_FLOAT_EQ(layer->scaleY(), c.scaleY) << c.visible.width << "x" << c.visible.height;
  }
}

// A banner of 160 on 2400 pixels takes 160 / 2400, about 0.067, off the scale and leaves about
// 0.733. A height of -50 would enlarge the layer, 960 would take off 0.4, and a screen height of 0
// would be a division by zero, so these keep 0.8 but are still anchored and moved.
TEST_F(ScreenFitTest, BannerFitLowersOnlyASqueezedLayerByAPlausibleHeight) {
  ASSERT_FLOAT_EQ(Device_Resosultion_Height, 2400) << "the frame's height, from the launch";
  const struct {
    float scale;
    const char* banner;
    float screenHeight;
    bool refit;  // anchored at (0.5, 0) and moved to y 100
    float scaleAfter;
  } cases[] = {
      {0.8F, "0", 2400, true, 0.8F},
      {0.8F, "160", 2400, true, 0.8F - 160.0F / 2400.0F},
      {0.85F, "160", 2400, false, 0.85F},
      {1, "160", 2400, false, 1},
      // Outside input that would hurt the layer leaves its scale alone.
      {0.8F, "-50", 2400, true, 0.8F},
      {0.8F, "960", 2400, true, 0.8F},
      {0.8F, "160", 0, true, 0.8F},
  };
  for (const auto& c : cases) {
    engine::java::StandIn::instance().setAnswer("bannerHeight", c.banner);
    Device_Resosultion_Height = c.screenHeight;
    layer->setScale(1, c.scale);
    // Anchor and position start afresh in each row; otherwise a row that expects no refit would
    // see the values of the row before.
    layer->setAnchorPoint({0.5F, 0.5F});
    layer->setPosition(0, 0);
    GameApplication::GetBannerHeight(layer);
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.banner << " " << c.screenHeight);
    EXPECT_FLOAT_EQ(layer->scaleY(), c.scaleAfter);
    EXPECT_EQ(layer->anchorPoint(), c.refit ? engine::Vec2(0.5F, 0) : engine::Vec2(0.5F, 0.5F));
    EXPECT_FLOAT_EQ(layer->y(), c.refit ? 100 : 0);
  }
}

// Repeated calls may lower the scale only once, from 0.8 to about 0.733. Taking the banner off at
// each of the three calls would end at 0.6.
TEST_F(ScreenFitTest, BannerFitOnceLoweredStaysPut) {
  engine::java::StandIn::instance().setAnswer("bannerHeight", "160");
  layer->setScale(1, 0.8F);
  for (int second = 0; second < 3; ++second) {
    GameApplication::GetBannerHeight(layer);
    wait(1);
  }
  EXPECT_FLOAT_EQ(layer->scaleY(), 0.8F - 160.0F / 2400.0F);
}

}  // namespace
