// Runs the calendar popover of the plug-in's date picker: a graphical clock-and-calendar picker,
// made once and sized to the elements it shows at each opening, whose every change — and its
// final date when the popover closes — goes to the handler of the latest opening.
#pragma once

#include <functional>

#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSLayoutConstraint.h"
#include "platform/appkit/NSPopover.h"
#include "platform/appkit/NSViewController.h"
#include "platform/runtime/Messaging.h"

struct NSDate;
struct NSNotification;

// Called with the picker's date; a copy is kept, as a block would be.
using PKDatePickerCompletionHandler = std::function<void(NSDate*)>;
DEFERRO_ENCODING(PKDatePickerCompletionHandler, "@?");

// Adds to `view` the constraints of a visual format over `views` (names to views), without
// options or metrics: how the picker and its popover place their parts.
void VTDFAddVisualFormat(NSView* view, const char* format, id views);

struct PKDatePickerPopoverController_Deferro : NSViewController {
  DEFERRO_OBJECT(PKDatePickerPopoverController_Deferro, NSViewController);

  // Made in init and never replaced.
  rt::Ref<NSDatePicker> datePicker;
  // The popover of the latest opening; a new one each time.
  rt::Ref<NSPopover> popover;
  PKDatePickerCompletionHandler completionHandler;
  // The picker's size, replaced at each opening.
  rt::Ref<NSLayoutConstraint> widthConstraint;
  rt::Ref<NSLayoutConstraint> heightConstraint;

  id init();
  void showDatePicker(NSRect rect, NSView* view, PKDatePickerCompletionHandler handler);
  void popoverWillClose(NSNotification* notification);
  void popoverDidClose(NSNotification* notification);
  void dateChanged(id sender);

  // The picker's size for its elements: date and time, time, date, or nothing.
  static NSSize pickerSizeFor(NSDatePickerElementFlags elements);
};

namespace sel {
// `rect` is in `view`'s coordinates; the handler is copied. (The spelling is the one callers use.)
inline constexpr rt::Selector<"showDatePickerRelativeToRect:inView:completionHander:",
                              void(NSRect, NSView*, PKDatePickerCompletionHandler)>
    showDatePickerRelativeToRect_inView_completionHander;
inline constexpr rt::Selector<"dateChanged:", void(id)> dateChanged;

inline constexpr rt::Selector<"datePicker", NSDatePicker*()> datePicker;
inline constexpr rt::Selector<"popover", NSPopover*()> popover;
inline constexpr rt::Selector<"setPopover:", void(NSPopover*)> setPopover;
inline constexpr rt::Selector<"completionHandler", PKDatePickerCompletionHandler()>
    completionHandler;
inline constexpr rt::Selector<"setCompletionHandler:", void(PKDatePickerCompletionHandler)>
    setCompletionHandler;
// Of both the popover controller and the plug-in's date picker.
inline constexpr rt::Selector<"widthConstraint", NSLayoutConstraint*()> widthConstraint;
inline constexpr rt::Selector<"setWidthConstraint:", void(NSLayoutConstraint*)> setWidthConstraint;
inline constexpr rt::Selector<"heightConstraint", NSLayoutConstraint*()> heightConstraint;
inline constexpr rt::Selector<"setHeightConstraint:", void(NSLayoutConstraint*)>
    setHeightConstraint;
}  // namespace sel
