// Pages side by side, turned by a swipe or a timed scroll.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/scroll_view.h"

namespace engine::ui {

enum class PageEvent { Turning };

class PageView : public ScrollView {
 public:
  using PageCallback = std::function<void(PageView* sender, PageEvent event)>;
  // A swipe longer than this share of the view's width, both in its own
  // points, turns the page.
  static constexpr float kTurnFraction = 0.15F;

  static PageView* create();
  bool init() override;

  // Pages are sized like the view and laid left to right.
  void addPage(Widget* page);
  // An index out of range is clamped to the ends.
  void insertPage(Widget* page, int index);
  [[nodiscard]] const std::vector<Widget*>& pages() const { return pages_; }
  [[nodiscard]] int currentPageIndex() const { return current_; }
  // Jumps there at once.
  void setCurrentPageIndex(int index);
  // The page becomes current (and Turning is reported) when the scroll lands.
  void scrollToPage(int index, double seconds = 0.3);
  void addPageEventListener(PageCallback callback) { pageCallback_ = std::move(callback); }

  void setContentSize(Size size) override;
  [[nodiscard]] const char* typeName() const override { return "pageview"; }

 protected:
  PageView();
  void settle(const Touch& touch, bool cancelled) override;
  void onAutoScrollFinished() override;

 private:
  void layoutPages();
  [[nodiscard]] int clampIndex(int index) const;
  [[nodiscard]] Vec2 pagePosition(int index) const;
  void setCurrent(int index);

  std::vector<Widget*> pages_;
  int current_ = 0;
  PageCallback pageCallback_;
};

}  // namespace engine::ui
