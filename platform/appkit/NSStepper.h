// Two little arrows that step a number up and down between a minimum and a maximum; its cell
// keeps the number and the bounds.
#pragma once

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSStepperCell.h"
#include "platform/runtime/Messaging.h"

struct NSStepper : NSControl {
  DEFERRO_OBJECT(NSStepper, NSControl);

  static Class cellClass(Class self, SEL);

  // A person clicks the upper or the lower arrow once. NO when the stepper is disabled.
  BOOL userStepUp() { return userStep(+1); }
  BOOL userStepDown() { return userStep(-1); }

 private:
  BOOL userStep(int direction);
};

namespace sel {
inline constexpr rt::Selector<"_userStepDown", BOOL()> _userStepDown;
inline constexpr rt::Selector<"_userStepUp", BOOL()> _userStepUp;
}  // namespace sel
