// Every control keeps its state in a cell of its own kind, so a property set on either object is
// seen on both.
#include <gtest/gtest.h>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSTextFieldCell.h"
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

TEST(Control, EnabledTargetActionAndTagLiveInTheCell) {
  auto recorder = control_tests::makeRecorder();
  for (const CellCase& c : cellCases) {
    Class cls = rt::lookUpClass(c.control);
    ASSERT_TRUE(cls) << c.control;
    auto control = rt::adopt(sel::initWithFrame(sel::alloc(cls), NSMakeRect(0, 0, 80, 20)));
    id cell = sel::cell(control);
    EXPECT_EQ(sel::class_(cell), rt::lookUpClass(c.cell)) << c.control;
    EXPECT_EQ(sel::controlView(cell), control.get()) << c.control;

    sel::setEnabled(control, NO);
    EXPECT_FALSE(sel::isEnabled(cell)) << c.control;
    sel::setEnabled(cell, YES);
    EXPECT_TRUE(sel::isEnabled(control)) << c.control;
    if (c.cell == std::string("NSImageCell")) continue;  // an image cell takes no action
    control_tests::target(control, recorder);
    EXPECT_EQ(sel::target(cell), recorder.get()) << c.control;
    EXPECT_EQ(sel::action(cell), "clicked:"_sel) << c.control;
    sel::setTag(cell, 5);
    EXPECT_EQ(sel::tag(control), 5) << c.control;
  }
}

TEST(Control, ACellCopyIsCompleteAndIndependent) {
  id cell = sel::initTextCell(sel::alloc(rt::lookUpClass("NSTextFieldCell")), "Leaves at"_ns);
  sel::setPlaceholderString(cell, "No date"_ns);
  sel::setTag(cell, 3);
  sel::setEnabled(cell, NO);
  auto copy = rt::adopt(sel::copy(cell));
  sel::setStringValue(cell, "Changed"_ns);
  EXPECT_EQ(sel::class_(copy), sel::class_(cell));
  EXPECT_EQ(toUTF8(sel::stringValue(copy)), "Leaves at");
  EXPECT_EQ(toUTF8(sel::placeholderString(copy)), "No date");
  EXPECT_EQ(sel::tag(copy), 3);
  EXPECT_FALSE(sel::isEnabled(copy));
  rt::releaseObject(cell);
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
    auto control =
        rt::adopt(sel::initWithFrame(sel::alloc(rt::lookUpClass(name)), NSMakeRect(0, 0, 80, 20)));
    auto watcher = rt::adopt(rt::cast<EnabledWatcher>(sel::new_(EnabledWatcher::classObject())));
    sel::addObserver_forKeyPath_options_context(control, static_cast<id>(watcher.get()),
                                                "enabled"_ns, 1, static_cast<void*>(nullptr));
    sel::setEnabled(control, NO);
    sel::setEnabled(control, YES);
    EXPECT_EQ(watcher->heard, (std::vector<BOOL>{NO, YES})) << name;
    sel::removeObserver_forKeyPath(control, static_cast<id>(watcher.get()), "enabled"_ns);
  }
}
