/*
 * Shows a graphical date picker in a popover and reports its date through a handler. The view and
 * the picker are built once in init; each opening then stores the new handler, replaces the size
 * constraints and shows a fresh popover with this controller as both its content and its delegate.
 * Changes in the picker arrive at dateChanged, and closing sends the date once more before the
 * handler is let go. A caller must set the picker's elements before opening, because the size is
 * worked out from them at that moment.
 */
#include "plugin/ui/PKDatePickerPopoverController_Deferro.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// Starting frames; the constraints added in init give the picker its size, at first 278 by 148.
constexpr NSRect viewFrame = {{0, 0}, {400, 180}};
constexpr NSRect pickerFrame = {{0, 0}, {400, 150}};

// The whole group must be set. Hour, minute and second together contain the hour-and-minute bits
// and so count as time, while year and month without the day do not count as a date.
bool hasAll(NSDatePickerElementFlags elements, NSDatePickerElementFlags group) {
  return (elements & group) == group;
}

// There is no second item, so the constraint reads simply: attribute equals size.
rt::Ref<NSLayoutConstraint> fixedSize(id view, NSInteger attribute, CGFloat size) {
  return NSLayoutConstraint::make(view, attribute, NSLayoutRelationEqual, nil,
                                  NSLayoutAttributeNotAnAttribute, 1.0, size);
}

}  // namespace

void VTDFAddVisualFormat(NSView* view, const char* format, id views) {
  sel::addConstraints(view, sel::constraintsWithVisualFormat_options_metrics_views(
                                NSLayoutConstraint::classObject(), NSString::make(format).get(),
                                NSUInteger{0}, nil, views));
}

NSSize PKDatePickerPopoverController_Deferro::pickerSizeFor(NSDatePickerElementFlags elements) {
  const bool date = hasAll(elements, NSYearMonthDayDatePickerElementFlag);
  const bool time = hasAll(elements, NSHourMinuteDatePickerElementFlag);
  // The pair must be tested first, because the single tests below would also match it.
  if (date && time) return {278, 148};
  if (time) return {122, 123};
  if (date) return {139, 148};
  // Reached when neither group is complete, as with year and month alone.
  return {0, 0};
}

id PKDatePickerPopoverController_Deferro::init() {
  if (!sel::init.super(this, classObject())) return nil;
  auto view = rt::make<NSView>(sel::initWithFrame, viewFrame);
  // Giving the controller its view here keeps it from looking for a nib when the view is first
  // asked for.
  sel::setView(this, view.get());

  datePicker = rt::make<NSDatePicker>(sel::initWithFrame, pickerFrame);
  sel::setDatePickerStyle(datePicker, NSClockAndCalendarDatePickerStyle);
  sel::setBezeled(datePicker, NO);
  sel::setTarget(datePicker, this);
  sel::setAction(datePicker, sel::dateChanged.sel());
  // Otherwise the picker's frame would be turned into constraints that conflict with the ones
  // added below.
  sel::setTranslatesAutoresizingMaskIntoConstraints(datePicker, NO);
  sel::addSubview(view, datePicker);

  NSSize start =
      pickerSizeFor(NSYearMonthDayDatePickerElementFlag | NSHourMinuteDatePickerElementFlag);
  widthConstraint = fixedSize(datePicker.get(), NSLayoutAttributeWidth, start.width);
  heightConstraint = fixedSize(datePicker.get(), NSLayoutAttributeHeight, start.height);
  sel::addConstraint(view, widthConstraint);
  sel::addConstraint(view, heightConstraint);
  // The key must match the name in brackets in the formats, or parsing them raises an exception.
  auto views = NSDictionary::make({{"_datePicker"_ns, datePicker.get()}});
  // With 5 points on each side, a picker of 278 by 148 makes the view 288 by 158.
  VTDFAddVisualFormat(view.get(), "H:|-5-[_datePicker]-5-|", views.get());
  VTDFAddVisualFormat(view.get(), "V:|-5-[_datePicker]-5-|", views.get());
  return this;
}

void PKDatePickerPopoverController_Deferro::showDatePicker(NSRect rect, NSView* view,
                                                           PKDatePickerCompletionHandler handler) {
  // Stored before the popover shows; the handler of an earlier opening gets no more dates from
  // here on.
  completionHandler = std::move(handler);

  NSSize size = pickerSizeFor(sel::datePickerElements(datePicker));
  id content = sel::view(this);
  // The old pair must go first: a width of 278 and one of 139 cannot both hold.
  sel::removeConstraint(content, widthConstraint);
  sel::removeConstraint(content, heightConstraint);
  widthConstraint = fixedSize(datePicker.get(), NSLayoutAttributeWidth, size.width);
  heightConstraint = fixedSize(datePicker.get(), NSLayoutAttributeHeight, size.height);
  sel::addConstraint(content, widthConstraint);
  sel::addConstraint(content, heightConstraint);

  popover = rt::make<NSPopover>();
  sel::setDelegate(popover, this);
  // From here the popover and this controller hold each other, until the popover field is replaced
  // or cleared.
  sel::setContentViewController(popover, this);
  // A transient popover closes when the user turns to something outside it. Closing is no cancel:
  // the date on show is sent.
  sel::setBehavior(popover, NSPopoverBehaviorTransient);
  sel::showRelativeToRect_ofView_preferredEdge(popover, rect, view, NSMaxXEdge);
}

void PKDatePickerPopoverController_Deferro::dateChanged(id) {
  // The handler is empty before the first opening and after a close, and calling an empty
  // std::function throws.
  if (completionHandler) completionHandler(rt::cast<NSDate>(sel::dateValue(datePicker)));
}

void PKDatePickerPopoverController_Deferro::popoverWillClose(NSNotification*) {
  // The sender is not used, so nil will do. The date goes out even when the user changed nothing.
  dateChanged(nil);
}

// The handler holds the control that opened the popover, and the control holds this controller:
// letting the handler go once its popover has closed ends that cycle, so a control that goes
// does not keep itself alive.
void PKDatePickerPopoverController_Deferro::popoverDidClose(NSNotification* notification) {
  // If a new popover opens before the old one reports its close, the stored handler already
  // belongs to the new one and must stay.
  if (sel::object(notification) == popover.get()) completionHandler = nullptr;
}

namespace {

using Controller = PKDatePickerPopoverController_Deferro;

NSDatePicker* datePickerOf(Controller* self, SEL) {
  return self->datePicker.get();
}
NSPopover* popoverOf(Controller* self, SEL) {
  return self->popover.get();
}
void setPopoverOf(Controller* self, SEL, NSPopover* popover) {
  self->popover = popover;
}
PKDatePickerCompletionHandler handlerOf(Controller* self, SEL) {
  return self->completionHandler;
}
void setHandlerOf(Controller* self, SEL, PKDatePickerCompletionHandler handler) {
  self->completionHandler = std::move(handler);
}
NSLayoutConstraint* widthOf(Controller* self, SEL) {
  return self->widthConstraint.get();
}
void setWidthOf(Controller* self, SEL, NSLayoutConstraint* constraint) {
  self->widthConstraint = constraint;
}
NSLayoutConstraint* heightOf(Controller* self, SEL) {
  return self->heightConstraint.get();
}
void setHeightOf(Controller* self, SEL, NSLayoutConstraint* constraint) {
  self->heightConstraint = constraint;
}

}  // namespace

DEFERRO_IMPLEMENT(PKDatePickerPopoverController_Deferro, NSViewController) {
  // AppKit sends the two popover messages to this object as the popover's delegate, and
  // dateChanged as the picker's action.
  c.method<&Controller::init>(sel::init)
      .method<&Controller::showDatePicker>(
          sel::showDatePickerRelativeToRect_inView_completionHander)
      .method<&Controller::popoverWillClose>(sel::popoverWillClose)
      .method<&Controller::popoverDidClose>(sel::popoverDidClose)
      .method<&Controller::dateChanged>(sel::dateChanged);
  c.method<&datePickerOf>(sel::datePicker)
      .method<&popoverOf>(sel::popover)
      .method<&setPopoverOf>(sel::setPopover)
      .method<&handlerOf>(sel::completionHandler)
      .method<&setHandlerOf>(sel::setCompletionHandler)
      .method<&widthOf>(sel::widthConstraint)
      .method<&setWidthOf>(sel::setWidthConstraint)
      .method<&heightOf>(sel::heightConstraint)
      .method<&setHeightOf>(sel::setHeightConstraint);
  // The handler is not in this list; Objective-C callers reach it through its accessors above.
  c.field<&Controller::datePicker>("_datePicker")
      .field<&Controller::popover>("_popover")
      .field<&Controller::widthConstraint>("_widthConstraint")
      .field<&Controller::heightConstraint>("_heightConstraint");
}
