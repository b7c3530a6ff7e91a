// Constraints in nibs: read with their items by id, held by their view when the nib is
// instantiated (before anything wakes), and refused when they cannot be.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSLayoutConstraint.h"
#include "platform/appkit/NSNib.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NibDescription.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/NibText.h"

using testing_support::nibText;

namespace {

// Counts, when it wakes, the constraints it holds.
struct ConstraintCountingView : NSView {
  DEFERRO_OBJECT(ConstraintCountingView, NSView);
  // Taken once, in awakeFromNib, so constraints added after that do not change it. It stays 0 if
  // the view never wakes.
  std::size_t heldWhenAwoken = 0;
  void awakeFromNib() { heldWhenAwoken = constraintList().size(); }
};

rt::Ref<NSNib> nibFrom(const std::string& xml) {
  // Named after the process: the cases run at the same time, each in a process of its own.
  auto path = std::filesystem::temp_directory_path() /
              ("deferro-layout-nib-test-" + std::to_string(::getpid()) + ".nib");
  // The stream is a temporary, closed at the end of this statement, so the whole text is in the
  // file before the nib is made from it.
  std::ofstream(path) << xml;
  return rt::make<NSNib>(sel::initWithContentsOfURL, NSURL::fileURL(path.string()));
}

}  // namespace

// The nib text names this class as a string, and awakeFromNib is reached through its selector, so
// the override has to be registered here to be called.
DEFERRO_IMPLEMENT(ConstraintCountingView, NSView) {
  c.method<&ConstraintCountingView::awakeFromNib>(sel::awakeFromNib);
}

TEST(LayoutNib, AViewHoldsItsConstraintsBeforeItWakes) {
  auto nib = nibFrom(nibText(R"(
    <object class="ConstraintCountingView" id="root">
      <rect key="frame" x="0" y="0" width="200" height="40"/>
      <constraints>
        <constraint firstItem="label" firstAttribute="leading" secondItem="root"
                    secondAttribute="leading" constant="12"/>
        <constraint firstItem="label" firstAttribute="width" relation="greaterThanOrEqual"
                    constant="50" priority="750" identifier="label-width"/>
        <constraint firstItem="root" firstAttribute="trailing" secondItem="label"
                    secondAttribute="trailing" multiplier="1" constant="12"/>
        <constraint firstItem="label" firstAttribute="centerY" secondItem="root"
                    secondAttribute="centerY"/>
      </constraints>
      <children key="subviews">
        <object class="NSView" id="label">
          <rect key="frame" x="0" y="0" width="10" height="20"/>
          <bool key="translatesAutoresizingMaskIntoConstraints" value="NO"/>
        </object>
      </children>
    </object>)"));
  // The checks that follow use the nib and the objects made from it, so the test stops here if
  // there is none.
  ASSERT_TRUE(nib);
  id topLevel = nil;
  ASSERT_TRUE(sel::instantiateNibWithOwner_topLevelObjects(nib, nil, &topLevel));
  auto* root = rt::cast<ConstraintCountingView>(sel::objectAtIndex(topLevel, 0));
  // All four constraints of the nib were already held when the view woke, before any layout ran.
  EXPECT_EQ(root->heldWhenAwoken, 4u);
  // Constraints keep the order of the nib, so index 1 is the width constraint. It sets a size
  // against a constant alone, which is why its second item is nil.
  auto* width = rt::cast<NSLayoutConstraint>(sel::objectAtIndex(sel::constraints(root), 1));
  EXPECT_EQ(sel::relation(width), NSLayoutRelationGreaterThanOrEqual);
  EXPECT_EQ(sel::secondItem(width), nil);
  EXPECT_EQ(sel::priority(width), 750);
  EXPECT_EQ(toUTF8(sel::identifier(width)), "label-width");
  sel::layoutSubtreeIfNeeded(root);
  id label = sel::objectAtIndex(sel::subviews(root), 0);
  // In a root of 200 by 40, the leading constraint puts the label at x 12 and the trailing one
  // ends it at 188, so it is 176 wide, which also meets the minimum of 50. Centred on y 20 with
  // its height of 20, it starts at y 10. The width of 10 in the nib gives way to the constraints.
  EXPECT_EQ(sel::frame(label), NSMakeRect(12, 10, 176, 20));
}

TEST(LayoutNib, ConstraintsThatCannotBeReadOrMadeAreRefused) {
  // In order: an unknown attribute, an unknown relation, a second attribute without a second item,
  // an id that no object has, a priority of 0, a constant that is no number, a misspelt attribute
  // name and a missing first item.
  const char* unreadable[] = {
      R"(<constraint firstItem="v" firstAttribute="middle"/>)",
      R"(<constraint firstItem="v" firstAttribute="width" relation="="/>)",
      R"(<constraint firstItem="v" firstAttribute="width" secondAttribute="width"/>)",
      R"(<constraint firstItem="v" firstAttribute="width" secondItem="nobody" secondAttribute="width"/>)",
      R"(<constraint firstItem="v" firstAttribute="width" priority="0"/>)",
      R"(<constraint firstItem="v" firstAttribute="width" constant="wide"/>)",
      R"(<constraint firstItem="v" firstAttribute="width" contsant="4"/>)",
      R"(<constraint firstAttribute="width"/>)",
  };
  for (const char* constraint : unreadable) {
    // A new string for each case, so a message left by an earlier one cannot satisfy the search
    // below.
    std::string error;
    auto read = nib::NibDescription::read(
        nibText(std::string(R"(<object class="NSView" id="v"><constraints>)") + constraint +
                "</constraints></object>"),
        error);
    EXPECT_FALSE(read) << constraint;
    EXPECT_NE(error.find("<constraint>"), std::string::npos) << error;
  }
  // Read, but an item is no view.
  auto nib = nibFrom(nibText(R"(
    <object class="NSView" id="v"><constraints>
      <constraint firstItem="v" firstAttribute="width" secondItem="menu" secondAttribute="width"/>
    </constraints></object>
    <object class="NSMenu" id="menu"/>)"));
  // The id "menu" belongs to an object in this nib, so reading succeeds, unlike the id "nobody"
  // above. The refusal comes only when the nib is instantiated.
  ASSERT_TRUE(nib);
  // Emptied just before instantiating, so the single line expected below can only come from that
  // call.
  SystemLog::shared().clear();
  id topLevel = nil;
  EXPECT_FALSE(sel::instantiateNibWithOwner_topLevelObjects(nib, nil, &topLevel));
  // Stops the test unless there is exactly one line, since the next check reads the first one.
  ASSERT_EQ(SystemLog::shared().lines().size(), 1u);
  EXPECT_NE(SystemLog::shared().lines()[0].find("relates NSMenu, which is not a view"),
            std::string::npos);
}
