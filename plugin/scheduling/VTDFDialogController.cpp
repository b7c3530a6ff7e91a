/*
 * Asks the user in a modal sheet when a message should leave, and turns the answer into a date.
 * The user defaults are the shared state: the mode and the values of each mode are read from
 * there, not from the controls, and a date passed in is written there before the sheet opens. A
 * button action ends the modal run with a code, after which the asking method works out the date
 * if one is wanted and closes the sheet. Observing the mode keeps just the controls of the chosen
 * mode enabled.
 */
#include "plugin/scheduling/VTDFDialogController.h"

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSBundle+NSNibLoading.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSPanel.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSStepper.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSUserDefaultsController.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateComponents.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/NSUserDefaults.h"
#include "plugin/scheduling/VTDFSchedule.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

// These strings are the names under which the choices are stored, so changing one loses the value
// saved under it. The mode's name is also spelled out in modeKeyPath and must stay the same in
// both places.
NSString* const VTDFModeKey = NSString::makeImmortal("VTDFDeferroMode");
NSString* const VTDFSpecialDateKey = NSString::makeImmortal("VTDFDeferroSpecialDate");
NSString* const VTDFSpecialTimeKey = NSString::makeImmortal("VTDFDeferroSpecialTime");
NSString* const VTDFDistanceCounterKey = NSString::makeImmortal("VTDFDeferroDistanceCounter");
NSString* const VTDFDistanceScaleKey = NSString::makeImmortal("VTDFDeferroDistanceScale");
NSString* const VTDFExactDateKey = NSString::makeImmortal("VTDFDeferroDate");

namespace {

// The day choices of special-date mode.
constexpr NSInteger nextDay = 1;
constexpr NSInteger nextWorkingDay = 2;

// The calendar's weekday numbers (1 is Sunday).
constexpr NSInteger friday = 6;
constexpr NSInteger saturday = 7;

// The units of distance mode, in seconds, by their stored number; any other number counts 0.
constexpr std::uint64_t secondsPerUnit[] = {60, 3600, 86400};

// Adding date components without wrapping: an overflow carries into the next larger unit.
constexpr NSUInteger noWrapping = 0;

id defaults() {
  return sel::standardUserDefaults(NSUserDefaults::classObject());
}

id defaultsController() {
  return sel::sharedUserDefaultsController(NSUserDefaultsController::classObject());
}

id application() {
  return sel::sharedApplication(NSApplication::classObject());
}

// The mode is watched through the controller's "values", so the enabling rule follows every
// change of it: the panel's own mode control as much as the controller's own write of mode 2.
NSString* modeKeyPath() {
  return "values.VTDFDeferroMode"_ns;
}

// Ending the sheet stops its session but leaves the panel on screen, so it also has to be ordered
// out.
void closeSheet(NSPanel* panel) {
  if (!panel) return;
  sel::endSheet(application(), panel);
  sel::orderOut(panel, nil);
}

NSDate* now() {
  return rt::cast<NSDate>(sel::date(NSDate::classObject()));
}

// A missing value, or a stored one that is not a date, gives nil.
NSDate* exactDate() {
  return rt::dynamicCast<NSDate>(sel::objectForKey(defaults(), VTDFExactDateKey));
}

NSDate* distanceDate() {
  NSInteger count = sel::integerForKey(defaults(), VTDFDistanceCounterKey);
  NSInteger unit = sel::integerForKey(defaults(), VTDFDistanceScaleKey);
  std::uint64_t perUnit =
      unit >= 0 && unit < NSInteger(std::size(secondsPerUnit)) ? secondsPerUnit[unit] : 0;
  // The field and the stepper keep the count at 0 or more; a negative one stored by other
  // means would wrap round as unsigned, so it counts as 0: the message leaves now.
  std::uint64_t units = count > 0 ? std::uint64_t(count) : 0;
  // A count of 3 with unit 1 gives 3 * 3600 = 10800 seconds from now. An unknown unit gives 0,
  // which is the present moment.
  std::uint64_t offset = units * perUnit;
  return rt::cast<NSDate>(sel::dateWithTimeIntervalSinceNow(NSDate::classObject(), double(offset)));
}

// The chosen day's days to add to today, by today's weekday.
NSInteger daysAhead(NSInteger day, NSInteger weekday) {
  // For the next working day, Friday adds 3, Saturday 2 and Sunday 1, all reaching Monday; Monday
  // to Thursday add 1. A stored choice that is neither of the two named days adds nothing and so
  // means today.
  if (day == nextDay) return 1;
  if (day != nextWorkingDay) return 0;
  if (weekday == friday) return 3;
  if (weekday == saturday) return 2;
  return 1;
}

// The time of day moves the present moment by the differences of hours, minutes and seconds, so
// the fraction of a second of the present carries over into the result.
NSDate* specialDate() {
  NSCalendar* calendar = sel::currentCalendar(NSCalendar::classObject());
  // Both clock readings below come from this one calendar, so they share a time zone and their
  // differences are true differences of local time.
  sel::setTimeZone(calendar, sel::defaultTimeZone(NSTimeZone::classObject()));
  NSInteger day = sel::integerForKey(defaults(), VTDFSpecialDateKey);
  auto* timeOfDay = rt::dynamicCast<NSDate>(sel::objectForKey(defaults(), VTDFSpecialTimeKey));
  // With no stored time of day there is nothing to aim at, and the answer is nil rather than a
  // guess.
  if (!timeOfDay) return nil;

  constexpr NSUInteger clock = NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitSecond;
  NSDate* present = now();
  NSDateComponents* wanted = sel::components_fromDate(calendar, clock, timeOfDay);
  NSDateComponents* current =
      sel::components_fromDate(calendar, clock | NSCalendarUnitWeekday, present);

  // The differences may be negative. On a Friday at 14:30:20, with 09:00:00 wanted on the next
  // working day, the offset is -5 hours, -30 minutes, -20 seconds and 3 days, which lands on
  // Monday at 09:00:00.
  auto offset = rt::make<NSDateComponents>();
  sel::setHour(offset, sel::hour(wanted) - sel::hour(current));
  sel::setMinute(offset, sel::minute(wanted) - sel::minute(current));
  sel::setSecond(offset, sel::second(wanted) - sel::second(current));
  if (NSInteger days = daysAhead(day, sel::weekday(current))) sel::setDay(offset, days);
  return sel::dateByAddingComponents_toDate_options(calendar, offset, present, noWrapping);
}

}  // namespace

// The order matters: the nib fills the outlets with this object as its owner, and _updateDialog
// then needs them to set the enabled states.
id VTDFDialogController::initWithWindow(NSWindow* window) {
  if (!sel::init.super(this, classObject())) return nil;
  sel::setMailWindow(this, window);
  sel::loadNibNamed_owner(NSBundle::classObject(), "DeferroDialog"_ns, this);
  // This option reports later changes only, not the present value, so the first update is made by
  // hand right after.
  sel::addObserver_forKeyPath_options_context(defaultsController(), this, modeKeyPath(),
                                              NSKeyValueObservingOptionNew, nullptr);
  sel::_updateDialog(this);
  return this;
}

void VTDFDialogController::dealloc() {
  // The controller does not retain its observers, so a registration left behind would notify a
  // freed object. The key path has to be the one used when registering.
  sel::removeObserver_forKeyPath(defaultsController(), this, modeKeyPath());
  sel::dealloc.super(this, classObject());
}

// The arguments can be ignored, because _updateDialog reads the mode afresh from the defaults.
void VTDFDialogController::observeValueForKeyPath(NSString*, id, NSDictionary*, void*) {
  sel::_updateDialog(this);
}

NSInteger VTDFDialogController::runAsSheet(NSPanel* panel) {
  // Without its nib there is nothing to ask: the question counts as cancelled.
  if (!panel) return VTDFDialogCancelled;
  // No did-end selector is given: the answer comes back as the result of the modal run below,
  // which blocks until an action stops it. Closing the panel is left to the caller.
  sel::beginSheet_modalForWindow_modalDelegate_didEndSelector_contextInfo(
      application(), panel, mailWindow, this, nullptr, nullptr);
  return sel::runModalForWindow(application(), panel);
}

// The pointer works both ways: it may bring in an earlier schedule and it takes the new date out.
// It may be null, and a value that is not a date is ignored.
int VTDFDialogController::askUserWhenToSendEmail(id* date) {
  auto* existing = date ? rt::dynamicCast<NSDate>(*date) : nullptr;
  // An earlier date still to come opens the panel in exact-date mode on that date. Otherwise the
  // choices stored last time stand.
  if (VTDFIsStillToCome(existing)) {
    sel::setInteger_forKey(defaults(), VTDFExactDateMode, VTDFModeKey);
    sel::setValue_forKey(defaults(), existing, VTDFExactDateKey);
  }
  // Set anew at each asking, since the earliest moment worth picking moves on with the clock.
  sel::setMinDate(exactDatePicker, now());
  // The date is worked out only after this returns, so a distance of one hour counts from the
  // user's answer, not from the opening of the sheet.
  NSInteger code = runAsSheet(dialogPanel);
  // Whatever ended the run: the caller tells a cancel by the code.
  if (date) *date = sel::_dateForDialog(this);
  closeSheet(dialogPanel);
  return int(code);
}

int VTDFDialogController::askUserWhenToSendUpdatedEmailWithDate(NSDate* date) {
  // Only the exact date is stored here. The mode is left alone, and this method hands back a code
  // but no date.
  if (VTDFIsStillToCome(date)) sel::setValue_forKey(defaults(), date, VTDFExactDateKey);
  NSInteger code = runAsSheet(dialogUpdatePanel);
  closeSheet(dialogUpdatePanel);
  return int(code);
}

// Like the two actions below, this only ends the modal run; the code becomes the result of
// runAsSheet, and the asking method then closes the panel.
void VTDFDialogController::confirmDialog(id) {
  sel::stopModalWithCode(application(), VTDFDialogConfirmed);
}

void VTDFDialogController::cancelDialog(id) {
  sel::stopModalWithCode(application(), VTDFDialogCancelled);
}

void VTDFDialogController::ignoreDialog(id) {
  sel::stopModalWithCode(application(), VTDFDialogIgnored);
}

NSString* VTDFDialogController::pluginVersion() {
  NSDictionary* info = sel::infoDictionary(VTDFLocalizationBundle());
  id shortVersion = sel::objectForKey(info, "CFBundleShortVersionString"_ns);
  id build = sel::objectForKey(info, "CFBundleVersion"_ns);
  // A short version of 2.1 with build 345 reads "2.1 (345)".
  return autoreleased(NSString::format("%@ (%@)", shortVersion, build));
}

void VTDFDialogController::_updateDialog() {
  // The mode selects at most one group of controls; a number that matches none of the three
  // disables them all.
  NSInteger mode = sel::integerForKey(defaults(), VTDFModeKey);
  const BOOL special = mode == VTDFSpecialDateMode;
  const BOOL distance = mode == VTDFDistanceMode;
  const BOOL exact = mode == VTDFExactDateMode;
  sel::setEnabled(specialDateSelector, special);
  sel::setEnabled(specialDateTimePicker, special);
  sel::setEnabled(distantDateField, distance);
  sel::setEnabled(distantDateStepper, distance);
  sel::setEnabled(distantDateScaleSelector, distance);
  sel::setEnabled(exactDatePicker, exact);
}

NSDate* VTDFDialogController::_dateForDialog() {
  // Nil comes back for an unknown mode, and also for special-date mode without a stored time or
  // exact-date mode without a stored date.
  switch (sel::integerForKey(defaults(), VTDFModeKey)) {
    case VTDFSpecialDateMode:
      return specialDate();
    case VTDFDistanceMode:
      return distanceDate();
    case VTDFExactDateMode:
      return exactDate();
    default:
      return nil;
  }
}

namespace {

// A strong read-write property of the controller, for the nib's outlets and the window.
template <auto Member>
auto property(VTDFDialogController* self, SEL) {
  // The caller gets a borrowed pointer; the member keeps its ownership.
  return (self->*Member).get();
}

// T cannot be deduced when the function is only named for registration, so addProperty states it.
template <auto Member, class T>
void setProperty(VTDFDialogController* self, SEL, T* value) {
  self->*Member = value;
}

// The setter's argument type is derived from the member itself: if get() yields NSPanel*, Object
// is NSPanel. Getter and setter therefore cannot disagree about the type.
template <auto Member, rt::SelectorLiteral Get, class G, rt::SelectorLiteral Set, class S>
void addProperty(rt::ClassBuilder<VTDFDialogController>& c, rt::Selector<Get, G> getter,
                 rt::Selector<Set, S> setter) {
  using Object =
      std::remove_pointer_t<decltype((std::declval<VTDFDialogController&>().*Member).get())>;
  c.method<&property<Member>>(getter);
  c.method<&setProperty<Member, Object>>(setter);
}

}  // namespace

DEFERRO_IMPLEMENT(VTDFDialogController, NSObject) {
  using C = VTDFDialogController;
  // Messages find these methods by selector at run time, so the key-value observer callback and
  // the button actions work only if they are registered here.
  c.method<&C::initWithWindow>(sel::initWithWindow)
      .method<&C::dealloc>(sel::dealloc)
      .method<&C::observeValueForKeyPath>(sel::observeValueForKeyPath_ofObject_change_context)
      .method<&C::askUserWhenToSendEmail>(sel::askUserWhenToSendEmail)
      .method<&C::askUserWhenToSendUpdatedEmailWithDate>(sel::askUserWhenToSendUpdatedEmailWithDate)
      .method<&C::confirmDialog>(sel::confirmDialog)
      .method<&C::cancelDialog>(sel::cancelDialog)
      .method<&C::ignoreDialog>(sel::ignoreDialog)
      .method<&C::pluginVersion>(sel::pluginVersion)
      .method<&C::_updateDialog>(sel::_updateDialog)
      .method<&C::_dateForDialog>(sel::_dateForDialog);
  // Loading the nib connects its outlets through these setters, so an outlet needs its pair here
  // as well as its member.
  addProperty<&C::specialDateSelector>(c, sel::specialDateSelector, sel::setSpecialDateSelector);
  addProperty<&C::specialDateTimePicker>(c, sel::specialDateTimePicker,
                                         sel::setSpecialDateTimePicker);
  addProperty<&C::distantDateField>(c, sel::distantDateField, sel::setDistantDateField);
  addProperty<&C::distantDateStepper>(c, sel::distantDateStepper, sel::setDistantDateStepper);
  addProperty<&C::distantDateScaleSelector>(c, sel::distantDateScaleSelector,
                                            sel::setDistantDateScaleSelector);
  addProperty<&C::exactDatePicker>(c, sel::exactDatePicker, sel::setExactDatePicker);
  addProperty<&C::dialogPanel>(c, sel::dialogPanel, sel::setDialogPanel);
  addProperty<&C::dialogUpdatePanel>(c, sel::dialogUpdatePanel, sel::setDialogUpdatePanel);
  // Not an outlet: initWithWindow fills it through the setter, and runAsSheet attaches the sheet
  // to it.
  addProperty<&C::mailWindow>(c, sel::mailWindow, sel::setMailWindow);
}
