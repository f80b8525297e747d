/*
 * Lays pages out as a row in the inner container, so that page i is in view when the container's x
 * is minus i view widths. A swipe ends in settle, which starts a timed scroll; the current index
 * changes when a timed scroll lands, or at once on setCurrentPageIndex.
 */
#include "engine/ui/page_view.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

PageView* PageView::create() { return autoreleasedOrNull(new PageView()); }

PageView::PageView() = default;

bool PageView::init() {
  if (!ScrollView::init()) return false;
  direction_ = Direction::Horizontal;
  return true;
}

void PageView::setContentSize(Size size) {
  ScrollView::setContentSize(size);
  layoutPages();
}

void PageView::addPage(Widget* page) { insertPage(page, static_cast<int>(pages_.size())); }

void PageView::insertPage(Widget* page, int index) {
  const int at = std::clamp(index, 0, static_cast<int>(pages_.size()));
  pages_.insert(pages_.begin() + at, page);
  inner_->addChild(page);
  layoutPages();
}

void PageView::layoutPages() {
  const Size view = contentSize();
  for (size_t i = 0; i < pages_.size(); ++i) {
    Widget* page = pages_[i];
    page->setContentSize(view);
    const Vec2 anchor = page->anchorPoint();
    // A position places the anchor: in a view 200 wide, page 1 with anchor x 0.5 goes to 300 and
    // covers 200 to 400.
    page->setPosition((static_cast<float>(i) + anchor.x) * view.width, anchor.y * view.height);
  }
  setInnerContainerSize({view.width * static_cast<float>(pages_.size()), view.height});
  // Sizing the container put it back at x 0, so the current page is brought back into view here,
  // without scroll events.
  inner_->setPosition(pagePosition(current_));
}

int PageView::clampIndex(int index) const {
  // With no pages the inner max keeps the upper bound at 0, as std::clamp needs its bounds in
  // order.
  return std::clamp(index, 0, std::max(0, static_cast<int>(pages_.size()) - 1));
}

Vec2 PageView::pagePosition(int index) const {
  return {-static_cast<float>(index) * contentSize().width, 0};
}

void PageView::setCurrentPageIndex(int index) {
  if (pages_.empty()) return;
  const int page = clampIndex(index);
  jumpTo(pagePosition(page));
  setCurrent(page);
}

void PageView::scrollToPage(int index, double seconds) {
  if (pages_.empty()) return;
  startAutoScroll(pagePosition(clampIndex(index)), seconds, true);
}

void PageView::settle(const Touch& touch, bool cancelled) {
  int target = current_;
  if (!cancelled) {
    const float swipe = inView(touch).x - touchStart_.x;
    const float turn = contentSize().width * kTurnFraction;
    // Leftward travel is negative: at width 400 a turn takes 60, so -70 leads from page 1 to page
    // 2. scrollToPage clamps a target past either end.
    if (swipe < -turn) ++target;
    if (swipe > turn) --target;
  }
  scrollToPage(target);
}

void PageView::onAutoScrollFinished() {
  const float width = contentSize().width;
  if (pages_.empty() || width <= 0) return;
  setCurrent(clampIndex(static_cast<int>(std::lround(-inner_->x() / width))));
}

void PageView::setCurrent(int index) {
  if (index == current_) return;
  // Stored before the callback runs, so a listener that asks for the current page gets the new
  // one.
  current_ = index;
  if (pageCallback_) pageCallback_(this, PageEvent::Turning);
}

}  // namespace engine::ui
