// The plug-in's date picker: a date picker with a small calendar button inside its right end.
// The button opens a transient popover with a graphical picker set to the control's date, and
// every date chosen there reaches the control at once — through its value binding when it has
// one, so the model hears it — and once more when the popover closes. Set up from a nib
// (awakeFromNib); its width is pinned to what its elements need.
#pragma once

#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSDatePickerCell.h"
#include "platform/appkit/NSLayoutConstraint.h"
#include "platform/runtime/Messaging.h"
#include "plugin/ui/PKDatePickerPopoverController_Deferro.h"

struct PKDatePicker_Deferro : NSDatePicker {
  DEFERRO_OBJECT(PKDatePicker_Deferro, NSDatePicker);

  // The button's size and its distance from the control's right, top and bottom edges; what
  // sizeToFit adds makes room for it with that margin on either side.
  static constexpr CGFloat buttonSize = 16;
  static constexpr CGFloat buttonPadding = 3;
  static constexpr CGFloat buttonRoom = buttonSize + 2 * buttonPadding;

  // Pins the control's width; replaced by each setDatePickerElements:, none before the first.
  rt::Ref<NSLayoutConstraint> widthConstraint;
  // Made on the first click and kept for the control's life.
  rt::Ref<PKDatePickerPopoverController_Deferro> datePickerViewController;
  // The calendar button, a subview of the control.
  rt::Ref<NSButton> showPopoverButton;

  void awakeFromNib();
  void dealloc();
  void setDatePickerElements(NSDatePickerElementFlags elements);
  // Layout's size for the control: the picker's, with the button's room beside the text.
  NSSize intrinsicContentSize();
  void sizeToFit();
  // Opens the popover beside `sender`, a view (the button, when a person clicks it).
  void performClick(id sender);
  // As the graphical picker's delegate: hands the question to the control's own delegate.
  void validateProposedDate(NSDatePickerCell* cell, id* proposedDate, NSTimeInterval* interval);
  // The button first, then the control.
  void setEnabled(BOOL enabled);
};

namespace sel {
inline constexpr rt::Selector<"datePickerViewController", PKDatePickerPopoverController_Deferro*()>
    datePickerViewController;
inline constexpr rt::Selector<"setDatePickerViewController:",
                              void(PKDatePickerPopoverController_Deferro*)>
    setDatePickerViewController;
inline constexpr rt::Selector<"showPopoverButton", NSButton*()> showPopoverButton;
inline constexpr rt::Selector<"setShowPopoverButton:", void(NSButton*)> setShowPopoverButton;
}  // namespace sel
