// The chosen tab's view is a subview of the tab view, and only that tab's.
#include <gtest/gtest.h>

#include "platform/appkit/NSTabView.h"
#include "platform/foundation/NSString.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeView;

namespace {

struct Tabs {
  rt::Ref<NSTabView> tabView = makeView<NSTabView>();
  rt::Ref<NSTabViewItem> items[2];
  rt::Ref<NSView> views[2];

  Tabs() {
    for (int i = 0; i < 2; ++i) {
      items[i] = rt::adopt(
          rt::msg<NSTabViewItem*>(rt::msg<id>(NSTabViewItem::classObject(), "alloc"_sel),
                                  "initWithIdentifier:"_sel, i == 0 ? "day"_ns : "distance"_ns));
      views[i] = makeView<NSView>();
      rt::msg<void>(items[i], "setView:"_sel, views[i].get());
      rt::msg<void>(tabView, "addTabViewItem:"_sel, items[i].get());
    }
  }

  std::vector<id> subviews() const {
    std::vector<id> result;
    id array = rt::msg<id>(tabView, "subviews"_sel);
    for (NSUInteger i = 0; i < rt::msg<NSUInteger>(array, "count"_sel); ++i)
      result.push_back(rt::msg<id>(array, "objectAtIndex:"_sel, i));
    return result;
  }
};

}  // namespace

TEST(TabView, TheFirstTabIsChosenAndItsViewIsTheOnlySubview) {
  Tabs tabs;
  EXPECT_EQ(rt::msg<id>(tabs.tabView, "selectedTabViewItem"_sel), tabs.items[0].get());
  EXPECT_EQ(tabs.subviews(), std::vector<id>{tabs.views[0].get()});
  EXPECT_EQ(rt::msg<id>(tabs.views[0], "superview"_sel), tabs.tabView.get());
  EXPECT_EQ(rt::msg<id>(tabs.items[1], "tabView"_sel), tabs.tabView.get());
}

TEST(TabView, ChoosingAnotherTabSwapsTheSubview) {
  Tabs tabs;
  rt::msg<void>(tabs.tabView, "selectTabViewItemWithIdentifier:"_sel, "distance"_ns);
  EXPECT_EQ(tabs.subviews(), std::vector<id>{tabs.views[1].get()});
  EXPECT_EQ(rt::msg<id>(tabs.views[0], "superview"_sel), nil);
  EXPECT_TRUE(rt::msg<BOOL>(tabs.tabView, "_userSelectTabViewItemAtIndex:"_sel, 0L));
  EXPECT_EQ(tabs.subviews(), std::vector<id>{tabs.views[0].get()});
  EXPECT_FALSE(rt::msg<BOOL>(tabs.tabView, "_userSelectTabViewItemAtIndex:"_sel, 0L));
}

TEST(TabView, ANewViewForTheChosenTabReplacesTheShownOne) {
  Tabs tabs;
  auto replacement = makeView<NSView>();
  rt::msg<void>(tabs.items[0], "setView:"_sel, replacement.get());
  EXPECT_EQ(tabs.subviews(), std::vector<id>{replacement.get()});
  // A tab that is not shown keeps its new view to itself.
  auto hidden = makeView<NSView>();
  rt::msg<void>(tabs.items[1], "setView:"_sel, hidden.get());
  EXPECT_EQ(tabs.subviews(), std::vector<id>{replacement.get()});
}

TEST(TabView, RemovingTheChosenTabShowsAnother) {
  Tabs tabs;
  rt::msg<void>(tabs.tabView, "removeTabViewItem:"_sel, tabs.items[0].get());
  EXPECT_EQ(rt::msg<id>(tabs.tabView, "selectedTabViewItem"_sel), tabs.items[1].get());
  EXPECT_EQ(tabs.subviews(), std::vector<id>{tabs.views[1].get()});
  EXPECT_EQ(rt::msg<id>(tabs.items[0], "tabView"_sel), nil);
}
