// Every control keeps its state in a cell of its own kind, so a property set on either object is
// seen on both.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSDatePickerCell.h"
#include "platform/appkit/NSImageCell.h"
#include "platform/appkit/NSPopUpButtonCell.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/appkit/NSStepperCell.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/appkit/NSTokenFieldCell.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

namespace {

struct CellCase {
  const char* control;
  const char* cell;
};

const CellCase cellCases[] = {
    {"NSButton", "NSButtonCell"},
    {"NSPopUpButton", "NSPopUpButtonCell"},
    {"NSTextField", "NSTextFieldCell"},
    {"NSTokenField", "NSTokenFieldCell"},
    {"NSPathControl", "NSPathCell"},
    {"NSDatePicker", "NSDatePickerCell"},
    {"NSSegmentedControl", "NSSegmentedCell"},
    {"NSImageView", "NSImageCell"},
    {"NSStepper", "NSStepperCell"},
    {"NSTableView", "NSActionCell"},
};

}  // namespace

// A control makes a cell of its own kind, and its enabled state, target, action and tag are
// the cell's: set on either object, seen on both.
TEST(Control, EnabledTargetActionAndTagLiveInTheCell) {
  auto recorder = control_tests::makeRecorder();
  for (const CellCase& c : cellCases) {
    SCOPED_TRACE(c.control);
    Class cls = rt::lookUpClass(c.control);
    ASSERT_TRUE(cls);
    auto control = rt::make(cls, sel::initWithFrame, NSMakeRect(0, 0, 80, 20));
    id cell = sel::cell(control);
    EXPECT_EQ(sel::class_(cell), rt::lookUpClass(c.cell));
    EXPECT_EQ(sel::controlView(cell), control.get());

    sel::setEnabled(control, NO);
    EXPECT_FALSE(sel::isEnabled(cell));
    sel::setEnabled(cell, YES);
    EXPECT_TRUE(sel::isEnabled(control));
    if (c.cell == std::string("NSImageCell")) continue;  // an image cell takes no action
    control_tests::target(control, recorder);
    EXPECT_EQ(sel::target(cell), recorder.get());
    EXPECT_EQ(sel::action(cell), "clicked:"_sel);
    sel::setTag(cell, 5);
    EXPECT_EQ(sel::tag(control), 5);
  }
}

namespace {

// One cell kind: a change to its own state (beside what every cell keeps), and whether a copy
// shows it.
struct CopyCase {
  const char* cell;
  void (*change)(id cell);
  bool (*changed)(id cell);
};

const CopyCase copyCases[] = {
    {"NSCell", [](id c) { sel::setBordered(c, YES); },
     [](id c) { return bool(sel::isBordered(c)); }},
    {"NSActionCell", [](id c) { sel::setTag(c, 3); }, [](id c) { return sel::tag(c) == 3; }},
    {"NSButtonCell", [](id c) { sel::setBezelStyle(c, NSInlineBezelStyle); },
     [](id c) { return sel::bezelStyle(c) == NSInlineBezelStyle; }},
    {"NSPopUpButtonCell", [](id c) { sel::setPullsDown(c, YES); },
     [](id c) { return bool(sel::pullsDown(c)); }},
    {"NSSegmentedCell", [](id c) { sel::setTrackingMode(c, NSSegmentSwitchTrackingMomentary); },
     [](id c) { return sel::trackingMode(c) == NSSegmentSwitchTrackingMomentary; }},
    {"NSStepperCell", [](id c) { sel::setIncrement(c, 2.5); },
     [](id c) { return sel::increment(c) == 2.5; }},
    {"NSTextFieldCell", [](id c) { sel::setPlaceholderString(c, "No date"_ns); },
     [](id c) { return toUTF8(sel::placeholderString(c)) == "No date"; }},
    {"NSTokenFieldCell", [](id c) { sel::setTokenStyle(c, NSPlainTextTokenStyle); },
     [](id c) { return sel::tokenStyle(c) == NSPlainTextTokenStyle; }},
    {"NSDatePickerCell", [](id c) { sel::setDatePickerMode(c, NSRangeDateMode); },
     [](id c) { return sel::datePickerMode(c) == NSRangeDateMode; }},
    {"NSImageCell", [](id c) { sel::setImageFrameStyle(c, NSImageFrameGroove); },
     [](id c) { return sel::imageFrameStyle(c) == NSImageFrameGroove; }},
};

}  // namespace

// A copy of a cell (a table's prepared cell is one) is of the same class and takes over the
// state of every layout down to its own, the state every cell keeps as well as its kind's.
TEST(Control, ACellCopyTakesOverTheStateOfEveryLayout) {
  for (const CopyCase& c : copyCases) {
    SCOPED_TRACE(c.cell);
    auto cell = rt::make<NSCell>(rt::lookUpClass(c.cell));
    ASSERT_TRUE(cell);
    c.change(cell);
    sel::setEnabled(cell, NO);
    auto copy = rt::adopt(sel::copy(cell));
    EXPECT_EQ(sel::class_(copy), sel::class_(cell));
    EXPECT_TRUE(c.changed(copy));
    EXPECT_FALSE(sel::isEnabled(copy));
  }
}

TEST(Control, ACellCopyIsIndependentOfTheOriginal) {
  auto cell = rt::make(rt::lookUpClass("NSTextFieldCell"), sel::initTextCell, "Leaves at"_ns);
  auto copy = rt::adopt(sel::copy(cell));
  sel::setStringValue(cell, "Changed"_ns);
  EXPECT_EQ(toUTF8(sel::stringValue(copy)), "Leaves at");
}

namespace {

struct EnabledWatcher : NSObject {
  DEFERRO_OBJECT(EnabledWatcher, NSObject);
  std::vector<BOOL> heard;
  void observe(id keyPath, id object, id change, void*) { heard.push_back(sel::isEnabled(object)); }
};

}  // namespace

DEFERRO_IMPLEMENT(EnabledWatcher, NSObject) {
  c.method<&EnabledWatcher::observe>(sel::observeValueForKeyPath_ofObject_change_context);
}

TEST(Control, ObserversOfEnabledHearEveryChange) {
  // A view that follows a control's enabled state (as a button inside a control does) observes
  // it; a change through the control or the matrix must reach it.
  for (const char* name : {"NSDatePicker", "NSMatrix"}) {
    SCOPED_TRACE(name);
    auto control = rt::make(rt::lookUpClass(name), sel::initWithFrame, NSMakeRect(0, 0, 80, 20));
    auto watcher = rt::make<EnabledWatcher>();
    sel::addObserver_forKeyPath_options_context(control, static_cast<id>(watcher.get()),
                                                "enabled"_ns, NSKeyValueObservingOptionNew,
                                                static_cast<void*>(nullptr));
    sel::setEnabled(control, NO);
    sel::setEnabled(control, YES);
    EXPECT_EQ(watcher->heard, (std::vector<BOOL>{NO, YES}));
    sel::removeObserver_forKeyPath(control, static_cast<id>(watcher.get()), "enabled"_ns);
  }
}
