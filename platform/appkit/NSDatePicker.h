// A control that shows a date and lets a person choose another, kept within a range.
#pragma once

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSDatePickerCell.h"
#include "platform/runtime/Messaging.h"

struct NSDatePicker : NSControl {
  DEFERRO_OBJECT(NSDatePicker, NSControl);

  static Class cellClass(Class self, SEL);
  id initWithFrame(NSRect frame);

  // The size that shows the picker's elements in its style; the origin stays.
  void sizeToFit();

  // A person sets the picker to `date`: the delegate may correct it, the range keeps it in
  // bounds, the bindings hear of it and the action goes out. NO when the picker is disabled.
  BOOL userSetDateValue(id date);
};

namespace sel {
inline constexpr rt::Selector<"_userSetDateValue:", BOOL(id)> _userSetDateValue;
}  // namespace sel
