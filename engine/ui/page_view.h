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
  static PageView* create();
  bool init() override;

  void addPage(Widget* page);
  void insertPage(Widget* page, int index);
  [[nodiscard]] const std::vector<Widget*>& pages() const { return pages_; }
  [[nodiscard]] int currentPageIndex() const { return current_; }
  void setCurrentPageIndex(int index);
  void scrollToPage(int index, double seconds = 0.3);
  void addPageEventListener(PageCallback callback) { pageCallback_ = std::move(callback); }

  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;
  void update(float dt) override;
  [[nodiscard]] const char* typeName() const override { return "pageview"; }

 protected:
  PageView();

 private:
  void layoutPages();
  std::vector<Widget*> pages_;
  int current_ = 0;
  PageCallback pageCallback_;
};

}  // namespace engine::ui
