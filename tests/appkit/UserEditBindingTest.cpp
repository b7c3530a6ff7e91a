// A person's edit of any control reaches the default its value is bound to; a program's change
// of the same control does not.
#include <gtest/gtest.h>

#include <functional>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSDatePickerCell.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSPopUpButtonCell.h"
#include "platform/appkit/NSSegmentedCell.h"
#include "platform/appkit/NSSegmentedControl.h"
#include "platform/appkit/NSStepper.h"
#include "platform/appkit/NSUserDefaultsController.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"

using control_tests::makeView;

namespace {

// Runs one parameterized test over a table of controls, each row giving a factory, the binding to
// use and two edits. The test clears the default, binds a new control to it through the shared
// defaults controller, and applies the program's change, after which the default must still be
// empty. It then applies the person's edit to the same control and compares what was stored, read
// as a number, with the row's expected value. The order matters, because the first edit leaves the
// state from which the second one starts.
struct EditCase {
  const char* name;
  std::function<rt::Ref<NSObject>()> make;
  NSString* binding;
  std::function<void(id control)> programChange;
  // Answers whether the control took the edit; the test stops on NO, before it looks for a stored
  // value.
  std::function<BOOL(id control)> personEdit;
  double expected;  // the default's value as a number after the person's edit
};

rt::Ref<NSObject> popUp() {
  auto control = makeView<NSPopUpButton>();
  // Three items leave room for the program to pick index 1 and the person index 2, so the two
  // edits can't be confused.
  sel::addItemsWithTitles(control, NSArray::make({"Today"_ns, "Tomorrow"_ns, "Next Workday"_ns}));
  return control;
}

rt::Ref<NSObject> radioMatrix() {
  auto prototype = rt::make<NSButtonCell>();
  sel::setButtonType(prototype, NSRadioButton);
  // With a single column the selected index equals the row: choosing row 1, column 0 must store 1.
  return rt::make<NSMatrix>(sel::initWithFrame_mode_prototype_numberOfRows_numberOfColumns,
                            NSRect{}, NSRadioModeMatrix, prototype, 3, 1);
}

rt::Ref<NSObject> segments() {
  auto control = makeView<NSSegmentedControl>();
  sel::setSegmentCount(control, 3);
  return control;
}

rt::Ref<NSObject> checkBox() {
  auto control = makeView<NSButton>();
  // A switch button keeps an on or off state that a click flips, which the check box row depends
  // on.
  sel::setButtonType(control, NSSwitchButton);
  return control;
}

double numberIn(id value) {
  // A date is compared by its seconds from the reference date, so the picker's NSDate::make(900)
  // matches an expected 900.
  if (sel::isKindOfClass(value, NSDate::classObject()))
    return sel::timeIntervalSinceReferenceDate(value);
  return sel::doubleValue(value);
}

// Some expected values depend on both edits: the stepper is set to 7 by the program and stepped up
// once by the person, which gives 8.
const EditCase editCases[] = {
    {"CheckBox", checkBox, NSValueBinding, [](id c) { sel::setState(c, NSOnState); },
     [](id c) {
       // The program has switched the box on, so this click turns it off and 0 is expected. The
       // YES below is fixed; only the stored value proves that the click worked.
       sel::performClick(c, nil);
       return YES;
     },
     0},
    {"PopUp", popUp, NSSelectedIndexBinding, [](id c) { sel::selectItemAtIndex(c, 1); },
     [](id c) { return sel::_userSelectItemAtIndex(c, 2); }, 2},
    {"RadioMatrix", radioMatrix, NSSelectedIndexBinding,
     [](id c) { sel::selectCellAtRow_column(c, 2, 0); },
     [](id c) { return sel::_userSelectCellAtRow_column(c, 1, 0); }, 1},
    {"SegmentedControl", segments, NSSelectedIndexBinding,
     [](id c) { sel::setSelectedSegment(c, 1); }, [](id c) { return sel::_userClickSegment(c, 2); },
     2},
    {"Stepper", [] { return rt::Ref<NSObject>(makeView<NSStepper>()); }, NSValueBinding,
     [](id c) { sel::setDoubleValue(c, 7.0); }, [](id c) { return sel::_userStepUp(c); }, 8},
    {"DatePicker", [] { return rt::Ref<NSObject>(makeView<NSDatePicker>()); }, NSValueBinding,
     [](id c) { sel::setDateValue(c, NSDate::make(500)); },
     [](id c) { return sel::_userSetDateValue(c, NSDate::make(900)); }, 900},
};

// A person's edit of each kind of control is written to the bound default; the same change
// made by the program is not.
class UserEditBinding : public ::testing::TestWithParam<EditCase> {
 protected:
  void SetUp() override { NSUserDefaults::configure("", ""); }
  void TearDown() override { NSUserDefaults::configure("", ""); }
};

TEST_P(UserEditBinding, APersonsEditIsWrittenAndAProgramsChangeIsNot) {
  const EditCase& c = GetParam();
  id controller = sel::sharedUserDefaultsController(NSUserDefaultsController::classObject());
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  // Declared before the control, so it is destroyed after it, and autoreleased objects such as a
  // stored value last through the checks.
  rt::AutoreleasePool pool;
  NSString* key = "UserEditBindingKey"_ns;
  // All rows share this key, and a value left in it would make the nil check below fail.
  defaults->setObjectForKey(nullptr, key);
  auto control = c.make();
  sel::bind_toObject_withKeyPath_options(control, c.binding, controller,
                                         "values.UserEditBindingKey"_ns, nil);
  c.programChange(control);
  EXPECT_EQ(defaults->objectForKey(key), nil) << "a program's change was written";
  ASSERT_TRUE(c.personEdit(control));
  id written = defaults->objectForKey(key);
  ASSERT_TRUE(written) << "the edit was not written";
  EXPECT_EQ(numberIn(written), c.expected);
  // The controller is shared between the rows, so the binding is ended before the control goes
  // away.
  sel::unbind(control, c.binding);
}

INSTANTIATE_TEST_SUITE_P(Controls, UserEditBinding, ::testing::ValuesIn(editCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                           // GoogleTest builds the test's name from this, so row names must be
                           // unique and hold only letters, digits or underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
