/*
 * Adds a calendar button to a text-style date picker and keeps the control wide enough for it.
 * Once the nib is loaded, the button sends performClick, which copies the control's date and
 * elements into the popover's picker and opens it; dates chosen there come back through a handler,
 * to the bound model if there is one and otherwise to the control. Width is managed in one chain:
 * setting the elements calls sizeToFit, which adds the button's room, and the resulting frame
 * width becomes a constraint. The popover's picker has this control as its delegate, so proposed
 * dates pass through to the control's own delegate.
 */
#include "plugin/ui/PKDatePicker_Deferro.h"

#include <vector>

#include "platform/appkit/Answers.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSImage.h"
#include "platform/appkit/NSNib.h"  // awakeFromNib
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

void PKDatePicker_Deferro::awakeFromNib() {
  // A superclass without this method would raise an unrecognized-selector exception on the super
  // call.
  if (rt::respondsTo(NSDatePicker::classObject(), sel::awakeFromNib.sel()))
    sel::awakeFromNib.super(this, classObject());

  // The fixed width the nib gave: the elements decide the width from now on.
  std::vector<NSLayoutConstraint*> fixedWidths;
  id held = sel::constraints(this);
  for (NSUInteger i = 0, count = sel::count(held); i < count; ++i) {
    auto* constraint = rt::dynamicCast<NSLayoutConstraint>(sel::objectAtIndex(held, i));
    // Equalities alone are dropped; a minimum or maximum width set in the nib stays in force.
    if (constraint && sel::firstAttribute(constraint) == NSLayoutAttributeWidth &&
        sel::relation(constraint) == NSLayoutRelationEqual)
      fixedWidths.push_back(constraint);
  }
  // Removed in a second pass, so that the list is not changed while it is being walked.
  for (NSLayoutConstraint* constraint : fixedWidths) sel::removeConstraint(this, constraint);
  // Goes to the override below, so the frame already includes the button's room.
  sel::sizeToFit(this);

  showPopoverButton = rt::make<NSButton>(sel::initWithFrame, NSZeroRect);
  NSButton* button = showPopoverButton.get();
  sel::setButtonType(button, NSMomentaryChangeButton);
  sel::setBezelStyle(button, NSInlineBezelStyle);
  sel::setBordered(button, NO);
  sel::setImagePosition(button, NSImageOnly);
  // The same constant names the button's binding and the control's property, so the button follows
  // the control's enabled state.
  sel::bind_toObject_withKeyPath_options(button, NSEnabledBinding, this, NSEnabledBinding, nil);
  // The image lives in the plug-in's bundle, not in the host application's.
  sel::setImage(button, sel::imageForResource(VTDFLocalizationBundle(), "calendar"_ns));
  sel::setHighlightsBy(sel::cell(button), NSContentsCellMask);
  sel::setTranslatesAutoresizingMaskIntoConstraints(button, NO);
  // The button passes itself as the sender, and performClick uses that view as the popover's
  // anchor.
  sel::setTarget(button, this);
  sel::setAction(button, sel::performClick.sel());
  sel::addSubview(this, button);

  auto views = NSDictionary::make({{"showPopoverButton"_ns, button}});
  // The room sizeToFit and the intrinsic size add beside the text holds the button with its
  // padding on both sides, so these hold at any width the control is given.
  VTDFAddVisualFormat(this, "H:|-(>=3)-[showPopoverButton(16)]-(3)-|", views.get());
  // 3 + 16 + 3 fixes the control's height at 22 points, while the horizontal format only asks for
  // a width of at least 22.
  VTDFAddVisualFormat(this, "V:|-(3)-[showPopoverButton(16)]-(3)-|", views.get());
}

// The popover controller and its latest popover hold each other; the control that made them
// ends that when it goes.
void PKDatePicker_Deferro::dealloc() {
  // Must come before the superclass's dealloc, after which the fields may no longer be read. A
  // control that was never clicked has no controller.
  if (datePickerViewController) datePickerViewController->popover = nullptr;
  sel::dealloc.super(this, classObject());
}

void PKDatePicker_Deferro::setDatePickerElements(NSDatePickerElementFlags elements) {
  sel::setDatePickerElements.super(this, classObject(), elements);
  // The order matters: the new elements decide the fitted size, and the constraint below takes its
  // width from the frame that results.
  sel::sizeToFit(this);
  // The previous width must go before the new one is added, or two different equalities would
  // conflict.
  if (widthConstraint) sel::removeConstraint(this, widthConstraint);
  widthConstraint =
      NSLayoutConstraint::make(this, NSLayoutAttributeWidth, NSLayoutRelationEqual, nil,
                               NSLayoutAttributeNotAnAttribute, 1.0, sel::frame(this).size.width);
  sel::addConstraint(this, widthConstraint);
}

void PKDatePicker_Deferro::sizeToFit() {
  sel::sizeToFit.super(this, classObject());
  NSRect frame = sel::frame(this);
  // The superclass has just fitted the frame afresh, so repeated calls do not pile up the extra
  // room.
  frame.size.width += buttonRoom;
  sel::setFrame(this, frame);
}

NSSize PKDatePicker_Deferro::intrinsicContentSize() {
  NSSize size = sel::intrinsicContentSize.super(this, classObject());
  // The no-metric value is a marker, -1, and not a length; adding to it would turn it into an
  // ordinary width.
  if (size.width != NSViewNoIntrinsicMetric) size.width += buttonRoom;
  return size;
}

void PKDatePicker_Deferro::performClick(id sender) {
  // Made at the first click and kept, so later clicks reuse the same picker. It comes before the
  // enabled test, so a click on a disabled control makes it too.
  if (!datePickerViewController)
    datePickerViewController = rt::make<PKDatePickerPopoverController_Deferro>();
  if (!sel::isEnabled(this)) return;
  // Without a view to point at there is nowhere to show the popover.
  auto* anchor = rt::dynamicCast<NSView>(sender);
  if (!anchor) return;

  NSDatePicker* picker = datePickerViewController->datePicker.get();
  sel::setDateValue(picker, sel::dateValue(this));
  // Must be set before the popover is shown, since the controller picks its size from these
  // elements.
  sel::setDatePickerElements(picker, sel::datePickerElements(this));
  // Makes the popover's picker ask this control to validate a proposed date, which
  // validateProposedDate passes on.
  sel::setDelegate(picker, this);

  // The handler's copy keeps the control alive while the popover is open; the controller drops the
  // handler once it has closed.
  rt::Ref<PKDatePicker_Deferro> control(this);
  sel::showDatePickerRelativeToRect_inView_completionHander(
      datePickerViewController, sel::bounds(anchor), anchor, [control](NSDate* date) {
        // Bound, the model takes the date and the binding shows it; no action goes out.
        if (id info = sel::infoForBinding(control.get(), NSValueBinding)) {
          // Closing the popover sends the date again, so the model's setter can run with a value
          // it already has.
          sel::setValue_forKeyPath(sel::objectForKey(info, NSObservedObjectKey), date,
                                   sel::objectForKey(info, NSObservedKeyPathKey));
        } else {
          sel::setDateValue(control.get(), date);
        }
      });
}

void PKDatePicker_Deferro::validateProposedDate(NSDatePickerCell* cell, id* proposedDate,
                                                NSTimeInterval* interval) {
  const auto& validate = sel::datePickerCell_validateProposedDateValue_timeInterval;
  id delegate = sel::delegate(this);
  // The date and interval are passed by address, so what the delegate changes reaches the picker
  // that asked. A delegate without the method leaves the proposal as it is.
  if (appkit::answers(delegate, validate.sel())) validate(delegate, cell, proposedDate, interval);
}

void PKDatePicker_Deferro::setEnabled(BOOL enabled) {
  // Sets the button at once, without waiting for the binding made in awakeFromNib.
  sel::setEnabled(showPopoverButton, enabled);
  sel::setEnabled.super(this, classObject(), enabled);
}

namespace {

using Picker = PKDatePicker_Deferro;

NSLayoutConstraint* widthOf(Picker* self, SEL) {
  return self->widthConstraint.get();
}
void setWidthOf(Picker* self, SEL, NSLayoutConstraint* constraint) {
  self->widthConstraint = constraint;
}
PKDatePickerPopoverController_Deferro* controllerOf(Picker* self, SEL) {
  return self->datePickerViewController.get();
}
void setControllerOf(Picker* self, SEL, PKDatePickerPopoverController_Deferro* controller) {
  self->datePickerViewController = controller;
}
NSButton* buttonOf(Picker* self, SEL) {
  return self->showPopoverButton.get();
}
void setButtonOf(Picker* self, SEL, NSButton* button) {
  self->showPopoverButton = button;
}

}  // namespace

DEFERRO_IMPLEMENT(PKDatePicker_Deferro, NSDatePicker) {
  // Registered under the superclass's own selectors, so AppKit's calls land in these overrides,
  // and the super calls inside them reach NSDatePicker.
  c.method<&Picker::awakeFromNib>(sel::awakeFromNib)
      .method<&Picker::dealloc>(sel::dealloc)
      .method<&Picker::setDatePickerElements>(sel::setDatePickerElements)
      .method<&Picker::sizeToFit>(sel::sizeToFit)
      .method<&Picker::intrinsicContentSize>(sel::intrinsicContentSize)
      .method<&Picker::performClick>(sel::performClick)
      .method<&Picker::validateProposedDate>(
          sel::datePickerCell_validateProposedDateValue_timeInterval)
      .method<&Picker::setEnabled>(sel::setEnabled);
  c.method<&widthOf>(sel::widthConstraint)
      .method<&setWidthOf>(sel::setWidthConstraint)
      .method<&controllerOf>(sel::datePickerViewController)
      .method<&setControllerOf>(sel::setDatePickerViewController)
      .method<&buttonOf>(sel::showPopoverButton)
      .method<&setButtonOf>(sel::setShowPopoverButton);
  c.field<&Picker::widthConstraint>("_widthConstraint")
      .field<&Picker::datePickerViewController>("_datePickerViewController")
      .field<&Picker::showPopoverButton>("_showPopoverButton");
}
