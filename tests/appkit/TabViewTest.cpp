// The chosen tab's view is a subview of the tab view, and only that tab's.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSTabView.h"
#include "platform/appkit/NSTabViewItem.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeView;

namespace {

// A tab view with two tabs, identified as "day" and "distance", each with its own view. The tests
// change the tab view through selectors and compare its subviews with the pointers held here.
// These references also let a test question an item or a view after the tab view has let go of it.
struct Tabs {
  rt::Ref<NSTabView> tabView = makeView<NSTabView>();
  rt::Ref<NSTabViewItem> items[2];
  rt::Ref<NSView> views[2];

  Tabs() {
    for (int i = 0; i < 2; ++i) {
      items[i] =
          rt::make<NSTabViewItem>(sel::initWithIdentifier, i == 0 ? "day"_ns : "distance"_ns);
      views[i] = makeView<NSView>();
      // The item gets its view before it joins the tab view, and nothing here selects a tab: the
      // choice of the first one is left to the tab view.
      sel::setView(items[i], views[i].get());
      sel::addTabViewItem(tabView, items[i].get());
    }
  }

  // Copies the subviews into a vector, so that one comparison checks their number, identity and
  // order. A view left behind by an earlier tab would fail it.
  std::vector<id> subviews() const {
    std::vector<id> result;
    id array = sel::subviews(tabView);
    for (NSUInteger i = 0; i < sel::count(array); ++i)
      result.push_back(sel::objectAtIndex(array, i));
    return result;
  }
};

}  // namespace

TEST(TabView, TheFirstTabIsChosenAndItsViewIsTheOnlySubview) {
  Tabs tabs;
  EXPECT_EQ(sel::selectedTabViewItem(tabs.tabView), tabs.items[0].get());
  EXPECT_EQ(tabs.subviews(), std::vector<id>{tabs.views[0].get()});
  EXPECT_EQ(sel::superview(tabs.views[0]), tabs.tabView.get());
  EXPECT_EQ(sel::tabView(tabs.items[1]), tabs.tabView.get());
}

TEST(TabView, ChoosingAnotherTabSwapsTheSubview) {
  Tabs tabs;
  sel::selectTabViewItemWithIdentifier(tabs.tabView, "distance"_ns);
  EXPECT_EQ(tabs.subviews(), std::vector<id>{tabs.views[1].get()});
  // The view that was shown is taken out of the tab view, not merely hidden.
  EXPECT_EQ(sel::superview(tabs.views[0]), nil);
  EXPECT_TRUE(sel::_userSelectTabViewItemAtIndex(tabs.tabView, 0));
  EXPECT_EQ(tabs.subviews(), std::vector<id>{tabs.views[0].get()});
  // Tab 0 is already chosen by the click before, so a second click on it changes nothing and
  // answers NO.
  EXPECT_FALSE(sel::_userSelectTabViewItemAtIndex(tabs.tabView, 0));
}

TEST(TabView, ANewViewForTheChosenTabReplacesTheShownOne) {
  Tabs tabs;
  auto replacement = makeView<NSView>();
  sel::setView(tabs.items[0], replacement.get());
  EXPECT_EQ(tabs.subviews(), std::vector<id>{replacement.get()});
  // A tab that is not shown keeps its new view to itself.
  auto hidden = makeView<NSView>();
  sel::setView(tabs.items[1], hidden.get());
  EXPECT_EQ(tabs.subviews(), std::vector<id>{replacement.get()});
}

TEST(TabView, RemovingTheChosenTabShowsAnother) {
  Tabs tabs;
  sel::removeTabViewItem(tabs.tabView, tabs.items[0].get());
  EXPECT_EQ(sel::selectedTabViewItem(tabs.tabView), tabs.items[1].get());
  EXPECT_EQ(tabs.subviews(), std::vector<id>{tabs.views[1].get()});
  // The fixture still holds the removed item, so it can be asked for its tab view.
  EXPECT_EQ(sel::tabView(tabs.items[0]), nil);
}
