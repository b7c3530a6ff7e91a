// A person's edit of any control reaches the default its value is bound to; a program's change
// of the same control does not.
#include <gtest/gtest.h>

#include <functional>

#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSSegmentedControl.h"
#include "platform/appkit/NSStepper.h"
#include "platform/appkit/NSUserDefaultsController.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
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
  rt::msg<void>(control, "addItemsWithTitles:"_sel,
                NSArray::make({"Today"_ns, "Tomorrow"_ns, "Next Workday"_ns}).get());
  return control;
}

rt::Ref<NSObject> radioMatrix() {
  auto prototype = rt::adopt(rt::msg<NSButtonCell*>(NSButtonCell::classObject(), "new"_sel));
  rt::msg<void>(prototype, "setButtonType:"_sel, NSRadioButton);
  return rt::adopt(rt::msg<id>(rt::msg<id>(NSMatrix::classObject(), "alloc"_sel),
                               "initWithFrame:mode:prototype:numberOfRows:numberOfColumns:"_sel,
                               NSRect{}, NSRadioModeMatrix, prototype.get(), 3L, 1L));
}

rt::Ref<NSObject> segments() {
  auto control = makeView<NSSegmentedControl>();
  rt::msg<void>(control, "setSegmentCount:"_sel, 3L);
  return control;
}

rt::Ref<NSObject> checkBox() {
  auto control = makeView<NSButton>();
  rt::msg<void>(control, "setButtonType:"_sel, NSSwitchButton);
  return control;
}

double numberIn(id value) {
  if (value && rt::isKindOf(value->isa, NSDate::classObject()))
    return rt::msg<double>(value, "timeIntervalSinceReferenceDate"_sel);
  return rt::msg<double>(value, "doubleValue"_sel);
}

class UserEditBinding : public ::testing::Test {
 protected:
  void SetUp() override { NSUserDefaults::configure("", ""); }
  void TearDown() override { NSUserDefaults::configure("", ""); }
};

}  // namespace

TEST_F(UserEditBinding, APersonsEditIsWrittenAndAProgramsChangeIsNot) {
  const EditCase cases[] = {
      {"check box", checkBox, NSValueBinding,
       [](id c) { rt::msg<void>(c, "setState:"_sel, NSInteger{NSOnState}); },
       [](id c) {
         rt::msg<void>(c, "performClick:"_sel, nil);
         return YES;
       },
       0},
      {"pop-up", popUp, NSSelectedIndexBinding,
       [](id c) { rt::msg<void>(c, "selectItemAtIndex:"_sel, 1L); },
       [](id c) { return rt::msg<BOOL>(c, "_userSelectItemAtIndex:"_sel, 2L); }, 2},
      {"radio matrix", radioMatrix, NSSelectedIndexBinding,
       [](id c) { rt::msg<void>(c, "selectCellAtRow:column:"_sel, 2L, 0L); },
       [](id c) { return rt::msg<BOOL>(c, "_userSelectCellAtRow:column:"_sel, 1L, 0L); }, 1},
      {"segmented control", segments, NSSelectedIndexBinding,
       [](id c) { rt::msg<void>(c, "setSelectedSegment:"_sel, 1L); },
       [](id c) { return rt::msg<BOOL>(c, "_userClickSegment:"_sel, 2L); }, 2},
      {"stepper", [] { return rt::Ref<NSObject>(makeView<NSStepper>()); }, NSValueBinding,
       [](id c) { rt::msg<void>(c, "setDoubleValue:"_sel, 7.0); },
       [](id c) { return rt::msg<BOOL>(c, "_userStepUp"_sel); }, 8},
      {"date picker", [] { return rt::Ref<NSObject>(makeView<NSDatePicker>()); }, NSValueBinding,
       [](id c) { rt::msg<void>(c, "setDateValue:"_sel, NSDate::make(500).get()); },
       [](id c) { return rt::msg<BOOL>(c, "_userSetDateValue:"_sel, NSDate::make(900).get()); },
       900},
  };
  id controller =
      rt::msg<id>(NSUserDefaultsController::classObject(), "sharedUserDefaultsController"_sel);
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  for (const EditCase& c : cases) {
    rt::AutoreleasePool pool;
    NSString* key = "UserEditBindingKey"_ns;
    defaults->setObjectForKey(nullptr, key);
    auto control = c.make();
    rt::msg<void>(control, "bind:toObject:withKeyPath:options:"_sel, c.binding, controller,
                  "values.UserEditBindingKey"_ns, nil);
    c.programChange(control);
    EXPECT_EQ(defaults->objectForKey(key), nil) << c.what << ": a program's change was written";
    ASSERT_TRUE(c.personEdit(control)) << c.what;
    id written = defaults->objectForKey(key);
    ASSERT_TRUE(written) << c.what << ": the edit was not written";
    EXPECT_EQ(numberIn(written), c.expected) << c.what;
    rt::msg<void>(control, "unbind:"_sel, c.binding);
  }
}
