// Every control keeps its state in a cell of its own kind, so a property set on either object is
// seen on both.
#include <gtest/gtest.h>

#include "platform/appkit/NSControl.h"
#include "platform/foundation/NSString.h"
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
    auto control = rt::adopt(
        rt::msg<id>(rt::msg<id>(cls, "alloc"_sel), "initWithFrame:"_sel, NSMakeRect(0, 0, 80, 20)));
    id cell = rt::msg<id>(control, "cell"_sel);
    EXPECT_EQ(rt::msg<Class>(cell, "class"_sel), rt::lookUpClass(c.cell)) << c.control;
    EXPECT_EQ(rt::msg<id>(cell, "controlView"_sel), control.get()) << c.control;

    rt::msg<void>(control, "setEnabled:"_sel, NO);
    EXPECT_FALSE(rt::msg<BOOL>(cell, "isEnabled"_sel)) << c.control;
    rt::msg<void>(cell, "setEnabled:"_sel, YES);
    EXPECT_TRUE(rt::msg<BOOL>(control, "isEnabled"_sel)) << c.control;
    if (c.cell == std::string("NSImageCell")) continue;  // an image cell takes no action
    control_tests::target(control, recorder);
    EXPECT_EQ(rt::msg<id>(cell, "target"_sel), recorder.get()) << c.control;
    EXPECT_EQ(rt::msg<SEL>(cell, "action"_sel), "clicked:"_sel) << c.control;
    rt::msg<void>(cell, "setTag:"_sel, 5L);
    EXPECT_EQ(rt::msg<NSInteger>(control, "tag"_sel), 5) << c.control;
  }
}

TEST(Control, ACellCopyIsCompleteAndIndependent) {
  id cell = rt::msg<id>(rt::msg<id>(rt::lookUpClass("NSTextFieldCell"), "alloc"_sel),
                        "initTextCell:"_sel, "Leaves at"_ns);
  rt::msg<void>(cell, "setPlaceholderString:"_sel, "No date"_ns);
  rt::msg<void>(cell, "setTag:"_sel, 3L);
  rt::msg<void>(cell, "setEnabled:"_sel, NO);
  auto copy = rt::adopt(rt::msg<id>(cell, "copy"_sel));
  rt::msg<void>(cell, "setStringValue:"_sel, "Changed"_ns);
  EXPECT_EQ(rt::msg<Class>(copy, "class"_sel), rt::msg<Class>(cell, "class"_sel));
  EXPECT_EQ(toUTF8(rt::msg<id>(copy, "stringValue"_sel)), "Leaves at");
  EXPECT_EQ(toUTF8(rt::msg<id>(copy, "placeholderString"_sel)), "No date");
  EXPECT_EQ(rt::msg<NSInteger>(copy, "tag"_sel), 3);
  EXPECT_FALSE(rt::msg<BOOL>(copy, "isEnabled"_sel));
  rt::releaseObject(cell);
}

namespace {

struct EnabledWatcher : NSObject {
  DEFERRO_OBJECT(EnabledWatcher, NSObject);
  std::vector<BOOL> heard;
  void observe(id keyPath, id object, id change, void*) {
    heard.push_back(rt::msg<BOOL>(object, "isEnabled"_sel));
  }
};

}  // namespace

DEFERRO_IMPLEMENT(EnabledWatcher, NSObject) {
  c.method<&EnabledWatcher::observe>("observeValueForKeyPath:ofObject:change:context:");
}

TEST(Control, ObserversOfEnabledHearEveryChange) {
  // A view that follows a control's enabled state (as a button inside a control does) observes
  // it; a change through the control or the matrix must reach it.
  for (const char* name : {"NSDatePicker", "NSMatrix"}) {
    auto control = rt::adopt(rt::msg<id>(rt::msg<id>(rt::lookUpClass(name), "alloc"_sel),
                                         "initWithFrame:"_sel, NSMakeRect(0, 0, 80, 20)));
    auto watcher = rt::adopt(rt::msg<EnabledWatcher*>(EnabledWatcher::classObject(), "new"_sel));
    rt::msg<void>(control, "addObserver:forKeyPath:options:context:"_sel,
                  static_cast<id>(watcher.get()), "enabled"_ns, NSUInteger{1},
                  static_cast<void*>(nullptr));
    rt::msg<void>(control, "setEnabled:"_sel, NO);
    rt::msg<void>(control, "setEnabled:"_sel, YES);
    EXPECT_EQ(watcher->heard, (std::vector<BOOL>{NO, YES})) << name;
    rt::msg<void>(control, "removeObserver:forKeyPath:"_sel, static_cast<id>(watcher.get()),
                  "enabled"_ns);
  }
}
