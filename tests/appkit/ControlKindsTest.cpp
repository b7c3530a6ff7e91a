// The kinds that code walking a window's objects tells apart with isKindOfClass:, and in which
// order it must ask: a token-field cell is also a text-field cell, a pop-up button is also a
// button, and an image cell is a cell without being an action cell.
#include <gtest/gtest.h>

#include <string>

#include "platform/appkit/NSBox.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSImageCell.h"
#include "platform/appkit/NSImageView.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSPathControl.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSSegmentedControl.h"
#include "platform/appkit/NSStepper.h"
#include "platform/appkit/NSTabView.h"
#include "platform/appkit/NSTableHeaderCell.h"
#include "platform/appkit/NSTableView.h"
#include "platform/appkit/NSTokenField.h"
#include "platform/runtime/NSObject.h"

namespace {

// One question for isKindOfClass:. Classes are held by name and looked up when the test runs, so
// building the table needs no class object.
struct KindCase {
  const char* object;
  const char* kind;
  // False rows catch a class placed under a parent it should not have, which a true row would
  // miss.
  bool is;
};

// Distant ancestors count too: NSTokenFieldCell must answer to NSActionCell as well as
// NSTextFieldCell. The reversed pair, expected false, shows that the two are separate classes and
// not one under two names.
const KindCase kindCases[] = {
    {"NSTokenFieldCell", "NSTextFieldCell", true},
    {"NSTokenFieldCell", "NSActionCell", true},
    {"NSTextFieldCell", "NSTokenFieldCell", false},
    {"NSTableHeaderCell", "NSTextFieldCell", true},
    {"NSButtonCell", "NSActionCell", true},
    {"NSPopUpButtonCell", "NSButtonCell", true},
    {"NSSegmentedCell", "NSActionCell", true},
    {"NSPathCell", "NSActionCell", true},
    {"NSStepperCell", "NSActionCell", true},
    {"NSDatePickerCell", "NSActionCell", true},
    {"NSImageCell", "NSCell", true},
    {"NSImageCell", "NSActionCell", false},
    {"NSPopUpButton", "NSButton", true},
    {"NSTokenField", "NSTextField", true},
    {"NSMatrix", "NSControl", true},
    {"NSSegmentedControl", "NSControl", true},
    {"NSTableView", "NSControl", true},
    {"NSStepper", "NSControl", true},
    {"NSDatePicker", "NSControl", true},
    {"NSPathControl", "NSControl", true},
    {"NSImageView", "NSControl", true},
    {"NSPathControl", "NSTextField", false},
    {"NSBox", "NSView", true},
    {"NSBox", "NSControl", false},
    {"NSTabView", "NSView", true},
    {"NSTabView", "NSControl", false},
    {"NSControl", "NSResponder", true},
    {"NSTabViewItem", "NSView", false},
    {"NSTableColumn", "NSCell", false},
};

}  // namespace

class ControlKinds : public testing::TestWithParam<KindCase> {};

TEST_P(ControlKinds, EachClassIsOfTheKindsOfItsPlatformNamesake) {
  const KindCase& c = GetParam();
  Class object = rt::lookUpClass(c.object);
  Class kind = rt::lookUpClass(c.kind);
  // Both lookups must succeed before an object is made; otherwise a missing kind could pass for
  // the "no" that a false row expects.
  ASSERT_TRUE(object && kind) << c.object << " or " << c.kind << " is missing";
  auto instance = rt::make(object, sel::init);
  EXPECT_EQ(sel::isKindOfClass(instance, kind), c.is);
}

INSTANTIATE_TEST_SUITE_P(Table, ControlKinds, testing::ValuesIn(kindCases),
                         [](const testing::TestParamInfo<KindCase>& info) {
                           // gtest needs unique names made of letters, digits and underscores, so
                           // a row must not be repeated. The row for NSImageCell and NSActionCell
                           // is named NSImageCell_is_no_NSActionCell.
                           return std::string(info.param.object) +
                                  (info.param.is ? "_is_a_" : "_is_no_") + info.param.kind;
                         });
