// Buttons, scroll views and page views driven by touches in frame pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/application.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {
namespace {

// Plays touches against buttons, scroll views, page views and clipping nodes, then checks the
// button events, container positions and page indexes that result. A touch helper flips a design
// point into frame pixels, queues it at the director and runs one frame, so the result can be
// checked as soon as the helper returns. Buttons made through the fixture log their events in a
// map keyed by widget, which the derived fixtures share while adding a scroll view, a scaled
// holder or a page view. Time passes by counted frames of 1/60 s, not by the clock.
constexpr double kDt = 1.0 / 60;
using E = TouchEvent;
using Events = std::vector<TouchEvent>;

// The director is one shared instance, so the fixture puts in its own view and scene and hands the
// earlier view back at the end. Derived fixtures call this SetUp first, because they add their
// nodes to scene_.
class UiTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director& director = Director::instance();
    // Held by a Ptr so that the earlier view stays alive while the test's own view takes its
    // place.
    previousView_ = director.renderView();
    RenderView* view = RenderView::create("ui");
    view->setFrameSize({768, 1024});
    view->setDesignResolution(768, 1024, FitPolicy::ExactFit);
    director.setRenderView(view);
    scene_ = Scene::create("UiTest");
    director.runWithScene(scene_);
    frame();
  }
  void TearDown() override {
    // The reset runs while the fixture still exists, so a listener called during it would still
    // find events_ to write to.
    Director::instance().reset();
    Director::instance().setRenderView(previousView_.get());
  }

  // Runs `count` steps of 1/60 s: 15 frames make 0.25 s and 30 make 0.5 s, the times the scrolling
  // tests rely on.
  static void frame(int count = 1) {
    for (int i = 0; i < count; ++i) Director::instance().frame(kDt);
  }
  // The 768 x 1024 frame is the design space with y flipped.
  static Vec2 pixel(Vec2 point) { return {point.x, 1024 - point.y}; }
  static void down(Vec2 point) {
    Director::instance().queueTouchDown(pixel(point));
    frame();
  }
  static void move(Vec2 point) {
    Director::instance().queueTouchMove(pixel(point));
    frame();
  }
  static void up(Vec2 point) {
    Director::instance().queueTouchUp(pixel(point));
    frame();
  }
  static void tap(Vec2 point) {
    down(point);
    up(point);
  }
  // Down, `steps` evenly spaced moves, up at the end point.
  static void drag(Vec2 from, Vec2 to, int steps = 10) {
    down(from);
    for (int i = 1; i <= steps; ++i) {
      // The cast keeps the division from being done in integers, which would give 0 until the last
      // step. With 10 steps a 250 point drag moves 25 points a frame, and the last move already
      // lands on `to`, so the release adds no travel.
      move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    up(to);
  }

  // Keeps the parent's own type: a scroll view's addChild fills its container.
  template <class Parent>
  Button* button(Parent* parent, Vec2 position, int z = 0) {
    Button* made = Button::create("ui_test_button.png");
    made->setPosition(position);
    parent->addChild(made, z);
    // The sender's address is the key. A freed button's address can be given to a later one, which
    // is why tests that make buttons in a loop clear the map between cases.
    made->addTouchEventListener(
        [this](Widget* sender, E event) { events_[sender].push_back(event); });
    return made;
  }

  Ptr<RenderView> previousView_;
  Scene* scene_ = nullptr;
  std::map<Widget*, Events> events_;
};

// The place of the release decides between Ended and Cancelled. Leaving the button on the way does
// not end the press, since a finger that comes back before lifting still gets Ended.
TEST_F(UiTouchTest, ButtonEndsOnlyWhenReleasedInside) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;
    Vec2 release;
    Events expected;
  };
  const Vec2 centre(384, 512);
  const Vec2 outside(384, 800);
  const std::vector<Case> cases{
      {"tap", {}, centre, {E::Began, E::Ended}},
      {"released outside", {outside}, outside, {E::Began, E::Moved, E::Cancelled}},
      {"left and came back", {outside, centre}, centre, {E::Began, E::Moved, E::Moved, E::Ended}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    Button* pressed = button(scene_, centre);
    down(centre);
    for (Vec2 point : c.moves) move(point);
    up(c.release);
    EXPECT_EQ(events_[pressed], c.expected);
    EXPECT_FALSE(pressed->isHighlighted());
    pressed->removeFromParent();
  }
}

TEST_F(UiTouchTest, ButtonZoomsOnlyWhilePressed) {
  Button* zooming = button(scene_, {384, 512});
  zooming->setScale(2);
  zooming->setZoomScale(0.5F);
  down({384, 512});
  // The zoom is a share of the button's own scale: 2 x (1 + 0.5) = 3, where adding 0.5 to the
  // scale would give 2.5.
  EXPECT_FLOAT_EQ(zooming->scaleX(), 3);
  move({384, 900});
  // The finger is still down but off the button, and that alone takes the zoom away.
  EXPECT_FLOAT_EQ(zooming->scaleX(), 2);
  move({384, 512});
  up({384, 512});
  // Checked after a second zoom in the same press: the button has to come back to its own 2, with
  // nothing left over from going in and out.
  EXPECT_FLOAT_EQ(zooming->scaleX(), 2);
  EXPECT_FLOAT_EQ(zooming->scaleY(), 2);
}

TEST_F(UiTouchTest, ButtonThatCannotClaimLetsTheTouchThrough) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*block)(Button* front, Layout* holder);
  };
  const std::vector<Case> cases{
      {"invisible", [](Button* front, Layout*) { front->setVisible(false); }},
      {"invisible parent", [](Button*, Layout* holder) { holder->setVisible(false); }},
      {"disabled", [](Button* front, Layout*) { front->setEnabled(false); }},
      {"disabled parent", [](Button*, Layout* holder) { holder->setEnabled(false); }},
      {"touch disabled", [](Button* front, Layout*) { front->setTouchEnabled(false); }},
  };
  const Vec2 spot(384, 512);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    Button* back = button(scene_, spot, 0);
    Layout* holder = Layout::create();
    holder->setContentSize({768, 1024});
    holder->setPosition(384, 512);
    // With z 1 the holder and its button lie over the back button at z 0, so the back button gets
    // the tap only if the front one passes it on.
    scene_->addChild(holder, 1);
    Button* front = button(holder, spot);
    c.block(front, holder);
    tap(spot);
    EXPECT_TRUE(events_[front].empty());
    EXPECT_EQ(events_[back], (Events{E::Began, E::Ended}));
    back->removeFromParent();
    holder->removeFromParent();
  }
}

// A 300 x 400 vertical view showing y 500..900 of the design space, over a
// 1000 high container. At the top, container y 950 is at design y 850.
class UiScrollTest : public UiTouchTest {
 protected:
  // The container is 1000 high in a 400 high view, so its y runs from 400 - 1000 = -600 at the top
  // to 0 at the bottom. The view's left edge is at 384 - 150 = 234, which puts container x 150 at
  // design x 384.
  void SetUp() override {
    UiTouchTest::SetUp();
    view_ = ScrollView::create();
    view_->setContentSize({300, 400});
    // The width of 100 is less than the view's 300 on purpose: the first test expects it to be
    // raised to 300.
    view_->setInnerContainerSize({100, 1000});
    view_->setPosition(384, 700);
    view_->addEventListener([this](ScrollView*, ScrollEvent event) { scrolls_.push_back(event); });
    scene_->addChild(view_);
    inView_ = button(view_, {150, 950});
    frame();
  }
  // Looks through what was logged since scrolls_ was last cleared, without regard to order or
  // number.
  [[nodiscard]] bool sawScroll(ScrollEvent event) const {
    return std::find(scrolls_.begin(), scrolls_.end(), event) != scrolls_.end();
  }

  ScrollView* view_ = nullptr;
  Button* inView_ = nullptr;
  std::vector<ScrollEvent> scrolls_;
};

TEST_F(UiScrollTest, InnerContainerIsWidenedToTheViewAndStartsAtTheTop) {
  EXPECT_EQ(view_->innerContainer()->contentSize(), Size(300, 1000));
  EXPECT_EQ(inView_->parent(), view_->innerContainer());
  EXPECT_FLOAT_EQ(view_->scrolledPercentVertical(), 0);
}

TEST_F(UiScrollTest, TapOnButtonInScrollViewClicksIt) {
  tap({384, 850});
  EXPECT_EQ(events_[inView_], (Events{E::Began, E::Ended}));
  EXPECT_FLOAT_EQ(view_->innerContainer()->y(), -600);
}

TEST_F(UiScrollTest, DragPastThresholdScrollsAndCancelsTheButton) {
  down({384, 850});
  // Travel of exactly the threshold is still a press; the view takes over once the finger goes
  // beyond it.
  move({384, 850 + ScrollView::kScrollThreshold});
  EXPECT_FALSE(view_->isScrolling());
  EXPECT_FLOAT_EQ(view_->innerContainer()->y(), -600);
  move({384, 950});
  EXPECT_TRUE(view_->isScrolling());
  EXPECT_FALSE(inView_->isHighlighted());
  move({384, 960});
  up({384, 960});
  // The one Moved comes from the move that stopped at the threshold. The next move makes the view
  // take over and cancel the button, after which neither the last move nor the release reaches it.
  EXPECT_EQ(events_[inView_], (Events{E::Began, E::Moved, E::Cancelled}));
  // The container follows the finger from where it went down.
  EXPECT_FLOAT_EQ(view_->innerContainer()->y(), -490);
  // The container went from -600 to -490, which is 110 of the 600 points it can travel: 100 x 110
  // / 600 = 110 / 6 percent.
  EXPECT_NEAR(view_->scrolledPercentVertical(), 110.0F / 6, 1e-3);
  EXPECT_TRUE(sawScroll(ScrollEvent::Scrolling));
  EXPECT_FALSE(view_->isScrolling());
}

TEST_F(UiScrollTest, DragAcrossTheDirectionStaysAPress) {
  down({384, 850});
  // 16 points would be past the threshold along the view's direction, but sideways travel does not
  // count in a vertical view, so the button keeps the touch.
  move({400, 850});
  up({400, 850});
  EXPECT_EQ(events_[inView_], (Events{E::Began, E::Moved, E::Ended}));
  EXPECT_TRUE(scrolls_.empty());
}

TEST_F(UiScrollTest, PullPastTheTopBouncesBackOnlyWithBounce) {
  for (bool bounce : {false, true}) {
    SCOPED_TRACE(bounce ? "bounce" : "no bounce");
    scrolls_.clear();
    // Both passes start from the top, whatever the pass before left behind.
    view_->jumpToTop();
    view_->setBounceEnabled(bounce);
    down({300, 800});
    move({300, 700});
    // Pulling down 100 points at the top would take the container from -600 to -700, or -100 / 6
    // percent. Without bounce it is held at the end of its range, so the percentage stays 0.
    EXPECT_FLOAT_EQ(view_->scrolledPercentVertical(), bounce ? -100.0F / 6 : 0);
    up({300, 700});
    frame(30);
    EXPECT_FLOAT_EQ(view_->scrolledPercentVertical(), 0);
    EXPECT_EQ(sawScroll(ScrollEvent::BounceTop), bounce);
  }
}

TEST_F(UiScrollTest, DisabledViewBlocksItsButtonsButScrollsFromCode) {
  view_->setEnabled(false);
  tap({384, 850});
  // Starts beside the button at x 300, so the scrolling itself is tried as well as the press.
  drag({300, 600}, {300, 800});
  EXPECT_TRUE(events_[inView_].empty());
  EXPECT_FLOAT_EQ(view_->innerContainer()->y(), -600);

  view_->jumpToBottom();
  EXPECT_FLOAT_EQ(view_->scrolledPercentVertical(), 100);
  EXPECT_TRUE(sawScroll(ScrollEvent::ScrollToBottom));
  view_->scrollToTop(0.5, false);
  frame(15);
  // Without easing, half of the 0.5 s covers half of the way from 100 to 0.
  EXPECT_NEAR(view_->scrolledPercentVertical(), 50, 1e-3);
  EXPECT_FALSE(sawScroll(ScrollEvent::AutoscrollEnded));
  // These frames complete the 0.5 s. The scroll has to land on its end, as a float comparison with
  // 0 leaves practically no slack.
  frame(15);
  EXPECT_FLOAT_EQ(view_->scrolledPercentVertical(), 0);
  EXPECT_TRUE(sawScroll(ScrollEvent::ScrollToTop));
  EXPECT_TRUE(sawScroll(ScrollEvent::AutoscrollEnded));
}

TEST_F(UiScrollTest, AttenuatedScrollEasesOut) {
  view_->scrollToPercentVertical(100, 0.5, true);
  frame(15);
  // At half the time an even scroll would be at 50 percent; being past 80 shows the fast start and
  // slow finish.
  EXPECT_GT(view_->scrolledPercentVertical(), 80);
  frame(15);
  EXPECT_FLOAT_EQ(view_->scrolledPercentVertical(), 100);
}

TEST_F(UiScrollTest, ButtonOutsideTheViewsBoxCannotBePressed) {
  // Container y 550 is design y 450, below the view's box.
  Button* hidden = button(view_, {150, 550});
  // At z -1 it lies behind the scroll view, and gets the tap only if the button that is scrolled
  // out of sight does not claim it.
  Button* behind = button(scene_, {384, 450}, -1);
  tap({384, 450});
  EXPECT_TRUE(events_[hidden].empty());
  EXPECT_EQ(events_[behind], (Events{E::Began, E::Ended}));

  // Halfway the container is at y -300, so container y 550 shows at design y 500 + 550 - 300 =
  // 750, inside the box. The button refused before can now be pressed.
  view_->jumpToPercentVertical(50);
  events_.clear();
  tap({384, 750});
  EXPECT_EQ(events_[hidden], (Events{E::Began, E::Ended}));
}

TEST_F(UiScrollTest, ButtonRemovedWhilePressedIsCancelledAndLetGo) {
  // Kept alive by the test, or freed at once: the view must not reach for it.
  for (bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "kept" : "freed");
    Button* pressed = button(view_, {150, 950});
    pressed->setZoomScale(0.5F);
    down({384, 850});
    ASSERT_FLOAT_EQ(pressed->scaleX(), 1.5F);
    // In the first pass this reference keeps the button alive after its removal; in the second it
    // is null and holds nothing.
    const Ptr<Button> holder(kept ? pressed : nullptr);
    pressed->removeFromParent();
    // The cancel arrives during the removal itself, with no frame run in between. In the freed
    // pass `pressed` serves just as a map key and must not be dereferenced.
    EXPECT_EQ(events_[pressed], (Events{E::Began, E::Cancelled}));
    if (kept) {
      EXPECT_FALSE(pressed->isHighlighted());
      EXPECT_FLOAT_EQ(pressed->scaleX(), 1);
    }
    move({384, 950});
    up({384, 950});
    // Still Began and Cancelled: the rest of the touch sends nothing more to the removed button.
    EXPECT_EQ(events_[pressed].size(), 2U);
    events_.clear();
  }
}

// Views centred on design (384, 512) inside a holder scaled like a squeezed
// layer, and perhaps scaled themselves: the finger's travel counts in the
// view's own space, where its container moves.
class UiScaledViewTest : public UiTouchTest {
 protected:
  // Puts the view at the holder's origin, design (384, 512), and returns it with its own type.
  // Each call replaces holder_, so a test that loops removes the old holder first, or two views
  // would lie over each other.
  template <class View>
  View* place(View* view, Vec2 parentScale, float ownScale) {
    holder_ = Node::create();
    holder_->setPosition(384, 512);
    holder_->setScale(parentScale.x, parentScale.y);
    scene_->addChild(holder_);
    view->setScale(ownScale);
    holder_->addChild(view);
    frame();
    return view;
  }
  // A 300 x 400 view over a 1000 x 1000 container, showing its middle, so
  // neither end is near.
  ScrollView* middleOfAList(ScrollView::Direction direction, Vec2 parentScale, float ownScale) {
    auto* view = ScrollView::create();
    view->setDirection(direction);
    view->setContentSize({300, 400});
    view->setInnerContainerSize({1000, 1000});
    // Halfway the container is at y -300 and x -350, leaving 300 points of travel each way
    // vertically and 350 horizontally. The longest drag here, 120 / 0.75 = 160 view points, stays
    // clear of both ends.
    view->jumpToPercentVertical(50);
    view->jumpToPercentHorizontal(50);
    return place(view, parentScale, ownScale);
  }

  Node* holder_ = nullptr;
};

TEST_F(UiScaledViewTest, ContainerMovesAsFarAsTheFingerOnTheFrame) {
  using D = ScrollView::Direction;
  struct Case {
    const char* name;
    Vec2 parentScale;
    float ownScale;
    D direction;
    Vec2 travel;
  };
  const std::vector<Case> cases{
      {"vertical, squeezed on y, up", {1, 0.8F}, 1, D::Vertical, {30, 120}},
      {"vertical, squeezed on y, down", {1, 0.8F}, 1, D::Vertical, {-30, -120}},
      {"horizontal, squeezed on y", {1, 0.8F}, 1, D::Horizontal, {120, 30}},
      {"horizontal, squeezed on x", {0.8F, 1}, 1, D::Horizontal, {-120, -30}},
      {"vertical, squeezed on x", {0.8F, 1}, 1, D::Vertical, {30, 120}},
      {"scaled view", {1, 1}, 2, D::Vertical, {0, -120}},
      {"scaled view in a scaled parent", {0.5F, 0.5F}, 1.5F, D::Horizontal, {120, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollView* view = middleOfAList(c.direction, c.parentScale, c.ownScale);
    const Node* inner = view->innerContainer();
    // Measured in world space, where finger and container can be compared directly. Under a y
    // scale of 0.8 a 120 point drag has to move the container 150 of its own points to show as
    // 120.
    const Vec2 before = inner->convertToWorldSpace({});
    const Vec2 start(384, 512);
    down(start);
    for (int i = 1; i <= 4; ++i) move(start + c.travel * (static_cast<float>(i) / 4));
    // Taken before the release, so that nothing the release might start can add to the movement.
    const Vec2 moved = inner->convertToWorldSpace({}) - before;
    up(start + c.travel);
    const bool vertical = c.direction == D::Vertical;
    // Travel across the view's direction, 30 points in several cases, must leave the container
    // where it was on that axis.
    EXPECT_NEAR(moved.x, vertical ? 0 : c.travel.x, 1e-3);
    EXPECT_NEAR(moved.y, vertical ? c.travel.y : 0, 1e-3);
    holder_->removeFromParent();
  }
}

TEST_F(UiScaledViewTest, ScrollThresholdIsInTheViewsSpace) {
  using D = ScrollView::Direction;
  // Inside a parent scaled 0.5, 10 view points are 5 on the frame.
  struct Case {
    D direction;
    float travel;
    bool scrolls;
  };
  // 4.5 and 5.5 frame points are 9 and 11 view points, either side of the threshold of 10.
  // Compared in frame points, neither would scroll.
  const std::vector<Case> cases{
      {D::Vertical, 4.5F, false},
      {D::Vertical, 5.5F, true},
      {D::Horizontal, -4.5F, false},
      {D::Horizontal, -5.5F, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.travel);
    events_.clear();
    ScrollView* view = middleOfAList(c.direction, {0.5F, 0.5F}, 1);
    // At the container's middle, under the view's centre.
    Button* pressed = button(view, {500, 500});
    const Vec2 start(384, 512);
    const Vec2 end = start + (c.direction == D::Vertical ? Vec2(0, c.travel) : Vec2(c.travel, 0));
    down(start);
    move(end);
    EXPECT_EQ(view->isScrolling(), c.scrolls);
    EXPECT_EQ(pressed->isHighlighted(), !c.scrolls);
    up(end);
    EXPECT_EQ(events_[pressed].back(), c.scrolls ? E::Cancelled : E::Ended);
    holder_->removeFromParent();
  }
}

TEST_F(UiScaledViewTest, ViewScaledToNothingMidDragKeepsItsContainerUntilItIsBack) {
  ScrollView* view = middleOfAList(ScrollView::Direction::Vertical, {1, 1}, 1);
  const Node* inner = view->innerContainer();
  const float start = inner->y();
  down({384, 512});
  move({384, 562});
  // At scale 0 the view's space collapses to a point, so a finger on the frame has no position in
  // it to measure.
  holder_->setScale(0);
  move({384, 600});
  EXPECT_FLOAT_EQ(inner->y(), start + 50);
  // It goes on from the finger's last place it could measure.
  holder_->setScale(1);
  move({384, 612});
  // 612 - 512 = 100: the 50 points from before the collapse plus the 50 from 562 to 612. The part
  // travelled while the scale was 0 is made up, not lost.
  EXPECT_FLOAT_EQ(inner->y(), start + 100);
  up({384, 612});
}

TEST_F(UiScaledViewTest, SwipeTurnsThePagePastTheTurnShareOfTheViewsOwnWidth) {
  // A 400 wide view turns at 60 of its own points.
  struct Case {
    const char* name;
    Vec2 parentScale;
    float ownScale;
    float swipe;
    int page;
  };
  // In the view's own points the short swipes are 56 and the long ones 64, around the turn at 60:
  // 28 / 0.5 = 56 and 128 / 2 = 64. A swipe to the left goes to the next page, one to the right to
  // the page before.
  const std::vector<Case> cases{
      {"squeezed on y, short", {1, 0.5F}, 1, -56, 1}, {"squeezed on y, long", {1, 0.5F}, 1, -64, 2},
      {"squeezed on x, short", {0.5F, 1}, 1, 28, 1},  {"squeezed on x, long", {0.5F, 1}, 1, 32, 0},
      {"scaled view, short", {1, 1}, 2, -112, 1},     {"scaled view, long", {1, 1}, 2, -128, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* view = PageView::create();
    view->setContentSize({400, 300});
    for (int i = 0; i < 3; ++i) view->addPage(Layout::create());
    // Starting on the middle page leaves a neighbour on either side to turn to.
    view->setCurrentPageIndex(1);
    place(view, c.parentScale, c.ownScale);
    drag({384, 512}, {384 + c.swipe, 512});
    frame(30);
    EXPECT_EQ(view->currentPageIndex(), c.page);
    holder_->removeFromParent();
  }
}

TEST_F(UiTouchTest, ClippingNodeClipsTheTouchesOfItsButtons) {
  // A 100 x 100 stencil at design 334..434 x 462..562 over a 200-wide button.
  struct Case {
    const char* name;
    bool inverted;
    Vec2 at;
    bool pressed;
  };
  const std::vector<Case> cases{
      {"inside the stencil", false, {384, 512}, true},
      {"outside the stencil", false, {474, 512}, false},
      {"inverted stencil clips nothing", true, {474, 512}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    auto* stencil = DrawNode::create();
    stencil->drawSolidRect({334, 462}, {434, 562}, {1, 1, 1, 1});
    auto* clip = ClippingNode::create(stencil);
    clip->setInverted(c.inverted);
    scene_->addChild(clip);
    Button* clipped = button(clip, {384, 512});
    // Stretches the button to 200 wide, over x 284..484. The tap at x 474 is then on the button
    // but outside the stencil's 334..434, so the stencil alone decides the case.
    clipped->setScale(200.0F / clipped->contentSize().width, 1);
    tap(c.at);
    EXPECT_EQ(events_[clipped].empty(), !c.pressed);
    clip->removeFromParent();
  }
}

// Three 400 x 300 pages in a view over x 184..584, y 362..662.
class UiPageTest : public UiTouchTest {
 protected:
  void SetUp() override {
    UiTouchTest::SetUp();
    view_ = PageView::create();
    view_->setContentSize({400, 300});
    view_->setPosition(384, 512);
    // The pages are added before the listener, so filling the view cannot add to turns_.
    for (int i = 0; i < 3; ++i) view_->addPage(Layout::create());
    view_->addPageEventListener([this](PageView*, PageEvent) { ++turns_; });
    scene_->addChild(view_);
    frame();
  }

  PageView* view_ = nullptr;
  int turns_ = 0;
};

TEST_F(UiPageTest, PagesAreSizedLikeTheViewSideBySide) {
  ASSERT_EQ(view_->pages().size(), 3U);
  for (size_t i = 0; i < 3; ++i) {
    const Rect box = view_->pages()[i]->boundingBox();
    EXPECT_EQ(box, Rect(400 * static_cast<float>(i), 0, 400, 300));
  }
  Layout* first = Layout::create();
  // The page is given no size or position of its own; the view lays the pages out again, and the
  // former first page moves from x 0 to 400.
  view_->insertPage(first, 0);
  EXPECT_EQ(view_->pages().front(), first);
  EXPECT_EQ(view_->pages()[1]->boundingBox().origin, Vec2(400, 0));
}

TEST_F(UiPageTest, SwipePagesOnlyPastTheTurnDistance) {
  struct Case {
    const char* name;
    int start;
    float swipe;
    int expected;
  };
  const std::vector<Case> cases{
      {"long swipe left", 0, -250, 1},
      {"short swipe snaps back", 1, -40, 1},
      {"long swipe right", 2, 250, 1},
      {"no page before the first", 0, 250, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->setCurrentPageIndex(c.start);
    // Reset after the start page is set, because setting a page can itself send a turn event.
    turns_ = 0;
    // A 250 point swipe ends at x 134 or 634, outside the view's 184..584: the drag goes on
    // counting after the finger leaves the box.
    drag({384, 512}, {384 + c.swipe, 512});
    frame(30);
    EXPECT_EQ(view_->currentPageIndex(), c.expected);
    EXPECT_EQ(turns_, c.start == c.expected ? 0 : 1);
    EXPECT_FLOAT_EQ(view_->innerContainer()->x(), -400.0F * static_cast<float>(c.expected));
  }
}

TEST_F(UiPageTest, SwipeStartedOnAButtonTurnsThePageAndCancelsTheButton) {
  // (200, 150) is the middle of the first page, at design (384, 512), where the drag begins.
  Button* onPage = button(view_->pages()[0], {200, 150});
  drag({384, 512}, {134, 512});
  frame(30);
  EXPECT_EQ(view_->currentPageIndex(), 1);
  // back() on an empty vector is undefined, so the test stops here if the button got no events.
  ASSERT_FALSE(events_[onPage].empty());
  EXPECT_EQ(events_[onPage].back(), E::Cancelled);
}

TEST_F(UiPageTest, TimedScrollTurnsWhenItLands) {
  view_->scrollToPage(2, 0.5);
  frame(15);
  // The index keeps its old value while the container is on its way, and changes on arrival.
  EXPECT_EQ(view_->currentPageIndex(), 0);
  EXPECT_LT(view_->innerContainer()->x(), 0);
  EXPECT_GT(view_->innerContainer()->x(), -800);
  frame(15);
  EXPECT_EQ(view_->currentPageIndex(), 2);
  EXPECT_FLOAT_EQ(view_->innerContainer()->x(), -800);
  // One event for the whole trip, although it passes page 1.
  EXPECT_EQ(turns_, 1);

  // Takes effect at once: the position and the turn count are checked without running a frame.
  view_->setCurrentPageIndex(0);
  EXPECT_FLOAT_EQ(view_->innerContainer()->x(), 0);
  EXPECT_EQ(turns_, 2);
}

}  // namespace
}  // namespace engine::ui
