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

struct EditCase {
  const char* what;
  std::function<rt::Ref<NSObject>()> make;
  NSString* binding;
  std::function<void(id control)> programChange;
  std::function<BOOL(id control)> personEdit;
  double expected;  // the default's value as a number after the person's edit
};

rt::Ref<NSObject> popUp() {
  auto control = makeView<NSPopUpButton>();
  sel::addItemsWithTitles(control,
                          NSArray::make({"Today"_ns, "Tomorrow"_ns, "Next Workday"_ns}).get());
  return control;
}

rt::Ref<NSObject> radioMatrix() {
  auto prototype = rt::adopt(rt::cast<NSButtonCell>(sel::new_(NSButtonCell::classObject())));
  sel::setButtonType(prototype, NSRadioButton);
  return rt::adopt(sel::initWithFrame_mode_prototype_numberOfRows_numberOfColumns(
      sel::alloc(NSMatrix::classObject()), NSRect{}, NSRadioModeMatrix, prototype.get(), 3, 1));
}

rt::Ref<NSObject> segments() {
  auto control = makeView<NSSegmentedControl>();
  sel::setSegmentCount(control, 3);
  return control;
}

rt::Ref<NSObject> checkBox() {
  auto control = makeView<NSButton>();
  sel::setButtonType(control, NSSwitchButton);
  return control;
}

double numberIn(id value) {
  if (value && rt::isKindOf(value->isa, NSDate::classObject()))
    return sel::timeIntervalSinceReferenceDate(value);
  return sel::doubleValue(value);
}

class UserEditBinding : public ::testing::Test {
 protected:
  void SetUp() override { NSUserDefaults::configure("", ""); }
  void TearDown() override { NSUserDefaults::configure("", ""); }
};

}  // namespace

TEST_F(UserEditBinding, APersonsEditIsWrittenAndAProgramsChangeIsNot) {
  const EditCase cases[] = {
      {"check box", checkBox, NSValueBinding, [](id c) { sel::setState(c, NSOnState); },
       [](id c) {
         sel::performClick(c, nil);
         return YES;
       },
       0},
      {"pop-up", popUp, NSSelectedIndexBinding, [](id c) { sel::selectItemAtIndex(c, 1); },
       [](id c) { return sel::_userSelectItemAtIndex(c, 2); }, 2},
      {"radio matrix", radioMatrix, NSSelectedIndexBinding,
       [](id c) { sel::selectCellAtRow_column(c, 2, 0); },
       [](id c) { return sel::_userSelectCellAtRow_column(c, 1, 0); }, 1},
      {"segmented control", segments, NSSelectedIndexBinding,
       [](id c) { sel::setSelectedSegment(c, 1); },
       [](id c) { return sel::_userClickSegment(c, 2); }, 2},
      {"stepper", [] { return rt::Ref<NSObject>(makeView<NSStepper>()); }, NSValueBinding,
       [](id c) { sel::setDoubleValue(c, 7.0); }, [](id c) { return sel::_userStepUp(c); }, 8},
      {"date picker", [] { return rt::Ref<NSObject>(makeView<NSDatePicker>()); }, NSValueBinding,
       [](id c) { sel::setDateValue(c, NSDate::make(500).get()); },
       [](id c) { return sel::_userSetDateValue(c, NSDate::make(900).get()); }, 900},
  };
  id controller = sel::sharedUserDefaultsController(NSUserDefaultsController::classObject());
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  for (const EditCase& c : cases) {
    rt::AutoreleasePool pool;
    NSString* key = "UserEditBindingKey"_ns;
    defaults->setObjectForKey(nullptr, key);
    auto control = c.make();
    sel::bind_toObject_withKeyPath_options(control, c.binding, controller,
                                           "values.UserEditBindingKey"_ns, nil);
    c.programChange(control);
    EXPECT_EQ(defaults->objectForKey(key), nil) << c.what << ": a program's change was written";
    ASSERT_TRUE(c.personEdit(control)) << c.what;
    id written = defaults->objectForKey(key);
    ASSERT_TRUE(written) << c.what << ": the edit was not written";
    EXPECT_EQ(numberIn(written), c.expected) << c.what;
    sel::unbind(control, c.binding);
  }
}
