// The web view's box in frame pixels, for frames of several shapes.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/ui/web_view.h"

namespace engine::ui {
namespace {

// Comparable and printable by the test framework.
std::tuple<int, int, int, int> fields(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

class UiWebViewTest : public ::testing::Test {
 protected:
  void SetUp() override { previousView_ = Director::instance().renderView(); }
  void TearDown() override {
    Director::instance().reset();
    Director::instance().setRenderView(previousView_.get());
  }

  Ptr<RenderView> previousView_;
};

TEST_F(UiWebViewTest, FrameRectScalesTheBoxFromTheTopLeft) {
  struct Case {
    const char* name;
    Size frame;
    PixelRect expected;
  };
  // The box spans x 234..534 and y 500..700 in design points.
  const std::vector<Case> cases{
      {"same size", {768, 1024}, {234, 324, 300, 200}},
      {"twice the size", {1536, 2048}, {468, 648, 600, 400}},
      // 1.40625 x 1.875: 329.06, 607.5, 421.875 and 375 truncate.
      {"non-uniform", {1080, 1920}, {329, 607, 421, 375}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderView* view = RenderView::create("web");
    view->setFrameSize(c.frame);
    view->setDesignResolution(768, 1024, FitPolicy::ExactFit);
    Director::instance().setRenderView(view);

    WebView* web = WebView::create();
    web->setContentSize({300, 200});
    web->setPosition(384, 600);
    EXPECT_EQ(fields(web->frameRect()), fields(c.expected));
  }
}

TEST_F(UiWebViewTest, FrameRectFollowsTheParentsPlacement) {
  Director::instance().setRenderView(nullptr);
  Scene* scene = Scene::create("Web");
  Node* holder = Node::create();
  holder->setPosition(100, 50);
  holder->setScale(0.5F);
  scene->addChild(holder);
  WebView* web = WebView::create();
  web->setContentSize({300, 200});
  web->setPosition(400, 600);
  holder->addChild(web);
  Director::instance().runWithScene(scene);
  // World box: x 225..375, y 300..400; without a view, 1:1 on 768 x 1024.
  EXPECT_EQ(fields(web->frameRect()), fields({225, 624, 150, 100}));
}

}  // namespace
}  // namespace engine::ui
