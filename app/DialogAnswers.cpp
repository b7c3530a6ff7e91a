/*
 * Builds the steps that drive the schedule dialog's controls through UIDriver. Each control is
 * looked up in the panel's view tree, by the defaults key it is bound to or, for buttons, by the
 * action it sends, so the layout of the panel does not matter. answeringMainPanel and
 * answeringUpdatePanel return closures that keep their own copy of the answer and act once they
 * are handed a panel. In the main panel the mode is chosen first, then that mode's fields are
 * filled, and the confirming click comes last.
 */
#include "app/DialogAnswers.h"

#include <chrono>
#include <cmath>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSObject+NSKeyValueBinding.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSPopover.h"
#include "platform/appkit/NSSegmentedControl.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateComponents.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "platform/runtime/Runtime.h"

namespace app {
namespace {

// The three modes are positions in the mode control, counted from 0, as choose() takes them.
constexpr NSInteger specialDateMode = 0;
constexpr NSInteger distanceMode = 1;
constexpr NSInteger exactDateMode = 2;

// The first view of the tree, depth first, that `matches`.
template <class Match>
NSView* findView(NSView* view, const Match& matches) {
  // A view is tested before its subviews, so a container that matches wins over anything inside
  // it. An empty tree gives null.
  if (!view) return nullptr;
  if (matches(view)) return view;
  NSArray* subviews = rt::cast<NSArray>(sel::subviews(view));
  if (!subviews) return nullptr;
  for (NSUInteger i = 0; i < subviews->count(); ++i)
    if (NSView* found = findView(rt::cast<NSView>(subviews->objectAtIndex(i)), matches))
      return found;
  return nullptr;
}

bool boundTo(NSView* view, const std::string& key) {
  // A control may bind its value, its selected index or its selected tag, depending on its kind,
  // so all three bindings are tried. For the key VTDFDeferroMode the observed path must be exactly
  // values.VTDFDeferroMode.
  for (NSString* binding : {NSValueBinding, NSSelectedIndexBinding, NSSelectedTagBinding}) {
    auto* info = rt::cast<NSDictionary>(sel::infoForBinding(view, binding));
    if (info && toUTF8(info->objectForKey(NSObservedKeyPathKey)) == "values." + key) return true;
  }
  return false;
}

NSView* controlBoundTo(NSWindow* panel, const std::string& key) {
  NSView* found = findView(panel->contentView(), [&](NSView* view) { return boundTo(view, key); });
  if (!found) rt::reportFault("the dialog has no control bound to " + key);
  return found;
}

// Chooses entry `index` of a mode control, whatever kind of control it is.
void choose(NSView* control, NSInteger index) {
  // A matrix may be laid out as a column or as a row. Index 2 is row 2, column 0 when there is one
  // column, and row 0, column 2 otherwise.
  if (auto* matrix = rt::dynamicCast<NSMatrix>(control)) {
    if (matrix->numberOfColumns() == 1)
      UIDriver::pickCell(matrix, index, 0);
    else
      UIDriver::pickCell(matrix, 0, index);
  } else if (rt::dynamicCast<NSSegmentedControl>(control)) {
    UIDriver::clickSegment(control, index);
  } else if (rt::dynamicCast<NSPopUpButton>(control)) {
    UIDriver::pick(control, index);
  } else {
    rt::reportFault("the dialog's mode control is of a kind the answers do not know");
  }
}

// Today at the hour and minute, in the default zone, as the dialog's time picker holds it.
rt::Ref<NSDate> timeOfDay(int hour, int minute) {
  // Only year, month and day are taken from the clock; the time fields are then set by hand, with
  // seconds at 0. For 9 and 30 the result is today at 09:30:00, and because Clock supplies the
  // day, a virtual clock is followed too.
  NSCalendar* calendar = sel::currentCalendar(NSCalendar::classObject());
  auto fields =
      calendar->fields(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, Clock::now());
  fields.hour = hour;
  fields.minute = minute;
  fields.second = 0;
  return NSDate::make(calendar->instantFrom(fields));
}

}  // namespace

NSView* buttonSending(NSWindow* panel, const char* action) {
  // Registered selectors are unique for a name, so comparing them with == is enough. The button
  // test comes first, so that only buttons are asked for their action.
  SEL wanted = rt::selRegisterName(action);
  NSView* found = findView(panel->contentView(), [&](NSView* view) {
    return rt::dynamicCast<NSButton>(view) && sel::action(view) == wanted;
  });
  if (!found) rt::reportFault(std::string("the dialog has no button that sends ") + action);
  return found;
}

bool pressScheduleCommand() {
  // The key is a lower-case d; Shift is stated in the mask, not by a capital letter.
  constexpr NSUInteger modifiers = NSShiftKeyMask | NSAlternateKeyMask | NSCommandKeyMask;
  return UIDriver::pressKeyEquivalent("d"_ns, modifiers);
}

UIDriver::Step answeringMainPanel(const WhenAnswer& when) {
  // `when` is captured by value because the step may run after the caller's answer is gone.
  return [when](NSWindow* panel) {
    // Cancelling leaves before any control is touched, so no choice reaches the defaults from
    // here.
    if (std::holds_alternative<CancelDialog>(when)) {
      UIDriver::click(buttonSending(panel, "cancelDialog:"));
      return;
    }
    NSView* mode = controlBoundTo(panel, "VTDFDeferroMode");
    if (const auto* after = std::get_if<AfterDistance>(&when)) {
      choose(mode, distanceMode);
      UIDriver::type(controlBoundTo(panel, "VTDFDeferroDistanceCounter"),
                     NSString::make(std::to_string(after->count)));
      UIDriver::pick(controlBoundTo(panel, "VTDFDeferroDistanceScale"), after->unit);
    } else if (const auto* on = std::get_if<OnDayAt>(&when)) {
      choose(mode, specialDateMode);
      UIDriver::pick(controlBoundTo(panel, "VTDFDeferroSpecialDate"), on->day);
      UIDriver::setDate(controlBoundTo(panel, "VTDFDeferroSpecialTime"),
                        timeOfDay(on->hour, on->minute));
    } else if (const auto* at = std::get_if<AtInstant>(&when)) {
      choose(mode, exactDateMode);
      UIDriver::setDate(controlBoundTo(panel, "VTDFDeferroDate"), NSDate::make(at->instant));
    }
    // Clicked after the fields are filled, so that the dialog is confirmed with the new values.
    UIDriver::click(buttonSending(panel, "confirmDialog:"));
  };
}

bool openExactDateCalendar(NSWindow* panel) {
  NSView* mode = controlBoundTo(panel, "VTDFDeferroMode");
  NSView* picker = controlBoundTo(panel, "VTDFDeferroDate");
  // Both controls are looked up before the mode is changed, so a panel that lacks one is left as
  // it was.
  if (!mode || !picker) return false;
  choose(mode, exactDateMode);
  // The calendar button sits inside the field's right end.
  NSArray* inside = rt::cast<NSArray>(sel::subviews(picker));
  // Looks only at the picker's direct subviews and clicks the first button among them; with no
  // subviews or no button the answer is false.
  for (NSUInteger i = 0; inside && i < inside->count(); ++i)
    if (auto* button = rt::dynamicCast<NSButton>(inside->objectAtIndex(i))) {
      UIDriver::click(button);
      return !NSPopover::shownIn(panel).empty();
    }
  return false;
}

UIDriver::Step answeringUpdatePanel(UpdateAnswer answer) {
  return [answer](NSWindow* panel) {
    // keep confirms, sendNow ignores the schedule dialog, and the remaining answer, cancel, falls
    // to the last branch.
    const char* action = answer == UpdateAnswer::keep      ? "confirmDialog:"
                         : answer == UpdateAnswer::sendNow ? "ignoreDialog:"
                                                           : "cancelDialog:";
    UIDriver::click(buttonSending(panel, action));
  };
}

}  // namespace app
