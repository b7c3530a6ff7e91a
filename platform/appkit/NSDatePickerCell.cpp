/*
 * Keeps a date picker's value within its limits and draws it, either as a line of text with an
 * optional stepper or as a month grid and a clock. A new value passes through clampedDate before
 * the base cell stores it, and validatedDate lets the delegate correct a proposed date first. To
 * draw, drawWithFrameInView lays out the parts around the date and sends the interior message,
 * which collects calendar, locale and time zone into a DateContext and passes it to the text or
 * graphical helpers. Formatters are shared by all cells through one locked cache.
 */
#include "platform/appkit/NSDatePickerCell.h"

#include <unicode/calendar.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <tuple>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSBezierPath.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimeZone.h"

namespace {

// Both limits count seconds from the reference date, 2001-01-01 UTC. Year 1 lies 730485 days
// before it, and 730485 × 86400 = 63113904000.
constexpr NSTimeInterval firstPickableDate = -63113904000.0;  // 0001-01-01T00:00:00Z
constexpr NSTimeInterval lastPickableDate = 252423993599.0;   // 9999-12-31T23:59:59Z

NSTimeInterval instant(id date) {
  return sel::timeIntervalSinceReferenceDate(date);
}

}  // namespace

// Nil means no date and passes through. The comparisons are strict, so a date equal to a limit is
// returned itself. The minimum is tested first and its result returned at once, so it wins for a
// date before it even if the maximum is earlier still.
id NSDatePickerCell::clampedDate(id date) const {
  if (!date) return date;
  if (own_.minDate && instant(date) < instant(own_.minDate.get())) return own_.minDate.get();
  if (own_.maxDate && instant(date) > instant(own_.maxDate.get())) return own_.maxDate.get();
  // The picker's calendar, like the property lists that keep its value, reaches from year 1 to
  // 9999: a date beyond stops at the edge the person sees, rather than one nothing can keep.
  if (instant(date) < firstPickableDate) return autoreleased(NSDate::make(firstPickableDate));
  // The limit is a whole second, so an instant half a second after it is also pulled back to
  // 23:59:59.
  if (instant(date) > lastPickableDate) return autoreleased(NSDate::make(lastPickableDate));
  return date;
}

// The text argument is ignored and the base gets nil: a new cell starts with the present moment as
// its date.
id NSDatePickerCell::initTextCell(id) {
  if (!sel::initTextCell.super(this, NSDatePickerCell::classObject(), nil)) return nil;
  setDateValue(NSDate::now().get());
  return this;
}

void NSDatePickerCell::setObjectValue(id date) {
  // A value that is not a date is dropped silently and the old one stays, while nil goes through
  // and clears the date.
  if (date && !rt::isKindOf(date->isa, NSDate::classObject())) return;
  // Clamping before the base stores the value means objectValue may answer a different object from
  // the one passed in.
  sel::setObjectValue.super(this, NSDatePickerCell::classObject(), clampedDate(date));
}

void NSDatePickerCell::setMinDate(id date) {
  // The limit must be stored before the shown date is set again, because clampedDate reads it from
  // own_. Without a shown date there is nothing to set again.
  own_.minDate = date;
  if (id shown = objectValue()) setDateValue(shown);
}

void NSDatePickerCell::setMaxDate(id date) {
  own_.maxDate = date;
  if (id shown = objectValue()) setDateValue(shown);
}

// Returns the date to use and leaves storing it to the caller, though an interval changed by the
// delegate is stored here.
id NSDatePickerCell::validatedDate(id date) {
  const auto& validate = sel::datePickerCell_validateProposedDateValue_timeInterval;
  if (own_.delegate && rt::respondsTo(own_.delegate->isa, validate.sel())) {
    NSTimeInterval interval = own_.timeInterval;
    // Keeps the proposed date alive during the call, since the delegate may replace it through the
    // pointer and let go of other references to it.
    rt::Ref<NSObject> keep(date);
    validate(own_.delegate, this, &date, &interval);
    own_.timeInterval = interval;
  }
  // Clamping comes after the delegate, so its correction cannot leave the range either.
  return clampedDate(date);
}

namespace {

// The graphical style's parts, at the platform's sizes: a month of 139 × 148 points and a clock
// of 122 × 123 (139 wide beside a month).
constexpr NSSize monthSize{139, 148};
constexpr NSSize clockOnlySize{122, 123};
constexpr CGFloat clockBesideMonthWidth = 139;
constexpr CGFloat monthTitleHeight = 20;
constexpr CGFloat weekdayRowHeight = 16;
constexpr CGFloat monthPadding = 4;
// Six rows cover the worst case: 31 days starting in the last column fill cells 6 to 36, and cell
// 36 is in the sixth row.
constexpr int weeksShown = 6;
constexpr int daysPerWeek = 7;
constexpr CGFloat clockMargin = 8;
constexpr CGFloat stepperWidth = 19;
constexpr CGFloat stepperGap = 2;
constexpr CGFloat textInset = 4;

// What the cell shows its date with.
struct DateContext {
  rt::Ref<NSCalendar> calendar;
  // Locale and zone are plain pointers that the context does not keep alive. Use a context within
  // one call and do not store it.
  NSLocale* locale;
  NSTimeZone* zone;
};

// A setting that is missing or of another class falls back to the current locale, the default time
// zone or the current calendar.
DateContext contextOf(const NSDatePickerCell& cell) {
  DateContext context;
  context.locale = rt::dynamicCast<NSLocale>(cell.locale());
  if (!context.locale) context.locale = NSLocale::currentLocale();
  context.zone = rt::dynamicCast<NSTimeZone>(cell.timeZone());
  if (!context.zone) context.zone = NSTimeZone::defaultTimeZone();
  auto* own = rt::dynamicCast<NSCalendar>(cell.calendar());
  // The copy matters because the next line sets the time zone, which would otherwise change the
  // calendar object that the cell was given.
  context.calendar = own ? rt::adopt(rt::cast<NSCalendar>(own->copy())) : NSCalendar::makeCurrent();
  context.calendar->setTimeZone(context.zone);
  return context;
}

// Building a formatter and finding its pattern costs far more than formatting, and a drawn
// month formats eight times, so formatters are kept per locale, zone and template. The zone is
// known by its rules, which the entry keeps alive so that their address names them alone.
// The cache is never destroyed: formatters must not outlive the runtime at exit.
class Formatters {
 public:
  static std::u16string format(const DateContext& context, std::u16string_view skeleton,
                               NSTimeInterval instant) {
    std::shared_ptr<const TimeZoneRules> rules = rulesOf(context.zone);
    Key key{context.locale->identifier(), rules.get(), std::u16string(skeleton)};
    static auto* const cache = new Cache;
    std::lock_guard lock(cache->mutex);
    auto found = cache->byKey.find(key);
    if (found == cache->byKey.end()) {
      // A full cache is emptied in one go, and entries are made again as they are needed. The
      // iterator found is no longer valid after this; the emplace below replaces it.
      if (cache->byKey.size() >= maxKept) cache->byKey.clear();
      auto made = NSDateFormatter::make();
      made->setLocale(context.locale);
      // The zone is built from the shared rules, so the cached formatter does not depend on the
      // zone object of the cell that first asked.
      made->setTimeZone(NSTimeZone::make(rules).get());
      // The template only names the wanted fields; the locale decides their order and punctuation.
      made->setDateFormat(
          NSString::make(NSDateFormatter::patternFromTemplate(skeleton, context.locale)).get());
      found = cache->byKey.emplace(std::move(key), Entry{rules, std::move(made)}).first;
    }
    // Formatting under the cache's lock keeps the formatter alive should another thread
    // clear the cache meanwhile.
    return found->second.formatter->formatted(instant);
  }

 private:
  static constexpr std::size_t maxKept = 64;
  using Key = std::tuple<std::string, const TimeZoneRules*, std::u16string>;
  struct Entry {
    std::shared_ptr<const TimeZoneRules> rules;
    rt::Ref<NSDateFormatter> formatter;
  };
  struct Cache {
    std::mutex mutex;
    std::map<Key, Entry> byKey;
  };
};

std::u16string formatted(const DateContext& context, std::u16string_view skeleton,
                         NSTimeInterval instant) {
  return Formatters::format(context, skeleton, instant);
}

// True if any year or month bit is set, which is enough to show the month grid or the date text.
bool showsDate(NSDatePickerElementFlags elements) {
  return elements & NSYearMonthDatePickerElementFlag;
}
bool showsTime(NSDatePickerElementFlags elements) {
  return elements & NSHourMinuteDatePickerElementFlag;
}
bool showsDay(NSDatePickerElementFlags elements) {
  // The day flag includes the year and month bits, so a plain non-zero test would also hold for
  // year and month alone. Comparing with the whole mask demands the day bit as well.
  return (elements & NSYearMonthDayDatePickerElementFlag) == NSYearMonthDayDatePickerElementFlag;
}
bool showsSeconds(NSDatePickerElementFlags elements) {
  // The same whole-mask test, since the seconds flag includes the hour and minute bits.
  return (elements & NSHourMinuteSecondDatePickerElementFlag) ==
         NSHourMinuteSecondDatePickerElementFlag;
}

// The shown month: its days, and the column of its first day in a week that starts on the
// locale's first weekday.
struct Month {
  NSInteger year = 0;
  NSInteger month = 0;
  NSInteger chosenDay = 0;
  NSInteger days = 0;
  // From 0 to 6, counted from the locale's first weekday.
  NSInteger firstColumn = 0;
};

Month monthOf(const DateContext& context, NSTimeInterval instant) {
  Month shown;
  auto fields = context.calendar->fields(
      NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, instant);
  shown.year = fields.year;
  shown.month = fields.month;
  shown.chosenDay = fields.day;
  NSDateComponents::Fields first;
  first.year = shown.year;
  first.month = shown.month;
  first.day = 1;
  // Noon stays clear of the hours around midnight, where a daylight saving change could move the
  // instant to another day.
  first.hour = 12;
  NSInteger weekday =
      context.calendar->fields(NSCalendarUnitWeekday, context.calendar->instantFrom(first)).weekday;
  // The day before the first of the next month is the last of this one.
  NSDateComponents::Fields last = first;
  // December gives month 13, day 0, which the calendar must roll over to 31 December.
  last.month = shown.month + 1;
  last.day = 0;
  shown.days = context.calendar->fields(NSCalendarUnitDay, context.calendar->instantFrom(last)).day;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> rules(
      icu::Calendar::createInstance(icuLocaleOf(context.locale), status));
  // Weekdays count from 1 for Sunday, so Sunday is the fallback. The calendar is touched only if
  // it was created successfully.
  NSInteger firstWeekday = U_SUCCESS(status) ? rules->getFirstDayOfWeek(status) : 1;
  // Adding seven keeps the remainder from going negative. A month starting on Sunday (1) in a
  // locale that starts on Monday (2) gives (1 - 2 + 7) % 7 = 6, the last column.
  shown.firstColumn = (weekday - firstWeekday + daysPerWeek) % daysPerWeek;
  return shown;
}

// The month's and the clock's places in the cell's frame, both at its top.
NSRect monthArea(NSRect frame, bool flipped) {
  NSRect area = appkit::rowFromTop(frame, 0, monthSize.height, flipped);
  area.size.width = monthSize.width;
  return area;
}

NSRect clockArea(NSRect frame, NSDatePickerElementFlags elements, bool flipped) {
  bool beside = showsDate(elements);
  NSSize size = beside ? NSSize{clockBesideMonthWidth, monthSize.height} : clockOnlySize;
  NSRect area = appkit::rowFromTop(frame, 0, size.height, flipped);
  // Beside a month the clock starts at the month's right edge: in a frame at x = 10 it begins at
  // 149. Alone it starts at the frame's left edge.
  area.origin.x += beside ? monthSize.width : 0;
  area.size.width = size.width;
  return area;
}

NSRect dayCell(NSRect area, const Month& month, NSInteger day, bool flipped) {
  // Cells count from 0 along the rows. With a first column of 6, day 1 is cell 6, at the end of
  // the first row, and day 2 is cell 7, at the start of the second.
  NSInteger index = month.firstColumn + day - 1;
  NSRect grid = NSInsetRect(area, monthPadding, monthPadding);
  CGFloat top = monthTitleHeight + weekdayRowHeight;
  CGFloat width = grid.size.width / daysPerWeek;
  // In a month area 148 high this is (148 - 8 - 36) / 6, about 17.3 points per week.
  CGFloat height = (grid.size.height - top) / weeksShown;
  NSRect row = appkit::rowFromTop(grid, top + (index / daysPerWeek) * height, height, flipped);
  return NSMakeRect(grid.origin.x + (index % daysPerWeek) * width, row.origin.y, width, height);
}

appkit::TextLook smallText(NSColor* color) {
  appkit::TextLook look;
  look.font = appkit::smallControlFont();
  look.color = color;
  look.alignment = NSCenterTextAlignment;
  return look;
}

void drawMonth(const DateContext& context, NSTimeInterval instant, NSRect area, bool enabled,
               bool flipped) {
  appkit::drawFieldWell(area, nullptr);
  Month month = monthOf(context, instant);
  NSColor* ink = appkit::textColorOn(false, enabled);
  NSRect inside = NSInsetRect(area, monthPadding, monthPadding);
  appkit::drawText(NSString::make(formatted(context, u"yMMMM", instant)).get(),
                   appkit::rowFromTop(inside, 0, monthTitleHeight, flipped), smallText(ink));
  NSColor* grey = sel::disabledControlTextColor(NSColor::classObject());
  NSRect weekdays = appkit::rowFromTop(inside, monthTitleHeight, weekdayRowHeight, flipped);
  CGFloat columnWidth = inside.size.width / daysPerWeek;
  for (int column = 0; column < daysPerWeek; ++column) {
    NSDateComponents::Fields day;
    day.year = month.year;
    day.month = month.month;
    // Columns before the first of the month give zero or negative days, which the calendar rolls
    // back into the month before. With a first column of 2, column 0 asks for day -1, two days
    // before the 1st. Only the weekday's letter is used, so the month does not matter.
    day.day = column - month.firstColumn + 1;
    day.hour = 12;
    NSRect place = NSMakeRect(inside.origin.x + column * columnWidth, weekdays.origin.y,
                              columnWidth, weekdayRowHeight);
    appkit::drawText(
        NSString::make(formatted(context, u"EEEEE", context.calendar->instantFrom(day))).get(),
        place, smallText(grey));
  }
  for (NSInteger day = 1; day <= month.days; ++day) {
    NSRect place = dayCell(area, month, day, flipped);
    bool chosen = day == month.chosenDay;
    // The highlight has to be painted before the number, or it would cover it.
    if (chosen) appkit::fillRoundedRect(NSInsetRect(place, 1, 1), 3, appkit::selectionColor());
    // A disabled picker still highlights the chosen day, but its number takes the disabled text
    // colour rather than the selected one.
    appkit::drawText(NSString::make(std::to_string(day)).get(), place,
                     smallText(appkit::textColorOn(chosen && enabled, enabled)));
  }
}

// A hand from the centre, `turn` of the way round from twelve o'clock, clockwise.
void drawHand(NSPoint centre, CGFloat length, double turn, CGFloat width, NSColor* color,
              bool flipped) {
  double angle = turn * 2 * std::numbers::pi;
  // In a flipped view y grows downwards, so the vertical part changes sign to keep twelve o'clock
  // at the top.
  CGFloat up = flipped ? -1 : 1;
  auto path = NSBezierPath::make();
  sel::moveToPoint(path.get(), centre);
  sel::lineToPoint(path.get(), NSMakePoint(centre.x + length * std::sin(angle),
                                           centre.y + up * length * std::cos(angle)));
  sel::setLineWidth(path.get(), width);
  sel::setLineCapStyle(path.get(), NSRoundLineCapStyle);
  sel::setStroke(color);
  sel::stroke(path.get());
}

void drawClock(const DateContext& context, NSTimeInterval instant, NSRect area, bool withSeconds,
               bool enabled, bool flipped) {
  // A clock alone, 122 × 123, gets a face of 122 - 16 = 106 points; beside a month it gets 139 -
  // 16 = 123.
  CGFloat diameter = std::min(area.size.width, area.size.height) - 2 * clockMargin;
  NSRect face = appkit::centredRect(area, {diameter, diameter});
  auto ring = NSBezierPath::withOvalInRect(NSInsetRect(face, 0.5, 0.5));
  sel::setFill(sel::textBackgroundColor(NSColor::classObject()));
  sel::fill(ring.get());
  sel::setStroke(sel::colorWithCalibratedWhite_alpha(NSColor::classObject(), 0.7, 1));
  sel::stroke(ring.get());
  NSPoint centre = NSMakePoint(NSMidX(face), NSMidY(face));
  CGFloat radius = diameter / 2;
  NSColor* ink = appkit::textColorOn(false, enabled);
  // The ticks need no flipping, because the ring of twelve looks the same upside down.
  for (int hour = 0; hour < 12; ++hour) {
    double angle = hour / 12.0 * 2 * std::numbers::pi;
    // Every third tick is 7 points long and the others 3, each ending 3 points inside the rim.
    CGFloat outer = radius - 3, inner = radius - (hour % 3 == 0 ? 10 : 6);
    auto tick = NSBezierPath::make();
    sel::moveToPoint(tick.get(), NSMakePoint(centre.x + inner * std::sin(angle),
                                             centre.y + inner * std::cos(angle)));
    sel::lineToPoint(tick.get(), NSMakePoint(centre.x + outer * std::sin(angle),
                                             centre.y + outer * std::cos(angle)));
    sel::setLineWidth(tick.get(), hour % 3 == 0 ? 2 : 1);
    sel::setStroke(ink);
    sel::stroke(tick.get());
  }
  auto time = context.calendar->fields(
      NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitSecond, instant);
  double minutes = time.minute + time.second / 60.0;
  // Each hand moves on with the smaller units. At 15:30:00 the hour hand stands at (3 + 0.5) / 12,
  // about 0.29 of a turn, halfway between three and four, and the minute hand at 0.5.
  drawHand(centre, radius * 0.5, (time.hour % 12 + minutes / 60) / 12, 3, ink, flipped);
  drawHand(centre, radius * 0.75, minutes / 60, 2, ink, flipped);
  if (withSeconds)
    drawHand(centre, radius * 0.85, time.second / 60.0, 1, sel::redColor(NSColor::classObject()),
             flipped);
}

}  // namespace

// The date and time parts are formatted separately and joined by one space, which is left out when
// only the time is shown.
id NSDatePickerCell::dateText() {
  id date = sel::dateValue(this);
  if (!date) return ""_ns;
  DateContext context = contextOf(*this);
  NSTimeInterval at = instant(date);
  std::u16string text;
  if (showsDate(own_.elements))
    text = formatted(context, showsDay(own_.elements) ? u"yMd" : u"yM", at);
  if (showsTime(own_.elements)) {
    if (!text.empty()) text += u' ';
    // The j in the template stands for the locale's preferred hour form, so the same cell shows
    // 12-hour or 24-hour time.
    text += formatted(context, showsSeconds(own_.elements) ? u"jmmss" : u"jmm", at);
  }
  return autoreleased(NSString::make(std::move(text)));
}

// Uses the same monthArea and dayCell as the drawing, so the answer matches what is on screen. The
// rectangle is empty when no month grid is shown or the month has no such day.
NSRect NSDatePickerCell::frameOfDay(NSInteger day, NSRect frame, bool flipped) {
  id date = sel::dateValue(this);
  if (!date || own_.style != NSClockAndCalendarDatePickerStyle || !showsDate(own_.elements))
    return {};
  Month month = monthOf(contextOf(*this), instant(date));
  if (day < 1 || day > month.days) return {};
  return dayCell(monthArea(frame, flipped), month, day, flipped);
}

void NSDatePickerCell::drawWithFrameInView(NSRect frame, id view) {
  if (own_.style == NSClockAndCalendarDatePickerStyle) {
    // Sent as a message rather than called directly, so a subclass's own interior drawing is used.
    sel::drawInteriorWithFrame_inView(this, frame, view);
    return;
  }
  NSRect field = frame;
  if (own_.style == NSTextFieldAndStepperDatePickerStyle) {
    // A frame 100 wide leaves 100 - 19 - 2 = 79 for the text. The floor of zero keeps a very
    // narrow frame from giving a negative width.
    field.size.width = std::max<CGFloat>(0, frame.size.width - stepperWidth - stepperGap);
    appkit::drawStepper(
        NSMakeRect(NSMaxX(frame) - stepperWidth, frame.origin.y, stepperWidth, frame.size.height),
        isEnabled());
  }
  if (isBezeled()) appkit::drawFieldWell(field, nullptr);
  sel::drawInteriorWithFrame_inView(this, field, view);
}

void NSDatePickerCell::drawInteriorWithFrameInView(NSRect frame, id view) {
  id date = sel::dateValue(this);
  if (!date) return;
  bool flipped = appkit::isFlippedView(view);
  bool enabled = isEnabled();
  if (own_.style == NSClockAndCalendarDatePickerStyle) {
    DateContext context = contextOf(*this);
    if (showsDate(own_.elements))
      drawMonth(context, instant(date), monthArea(frame, flipped), enabled, flipped);
    if (showsTime(own_.elements))
      drawClock(context, instant(date), clockArea(frame, own_.elements, flipped),
                showsSeconds(own_.elements), enabled, flipped);
    return;
  }
  appkit::TextLook look;
  look.font = appkit::fontOf(this);
  look.color = appkit::textColorOn(false, enabled);
  look.alignment = NSLeftTextAlignment;
  // Text too long for the field is cut off at its edge instead of wrapping.
  look.lineBreak = NSLineBreakByClipping;
  appkit::drawText(rt::cast<NSString>(dateText()), NSInsetRect(frame, textInset, 0), look);
}

void NSDatePickerCell::copyStateFrom(const NSCell& other) {
  NSActionCell::copyStateFrom(other);
  // The cast is unchecked, so other must be a date picker cell. Assigning the whole struct means
  // that a field added to it is copied without a change here.
  own_ = static_cast<const NSDatePickerCell&>(other).own_;
}

// The entries for initTextCell:, setObjectValue: and the two drawing selectors put this class's
// versions in place of the inherited ones for callers that send messages.
DEFERRO_IMPLEMENT(NSDatePickerCell, NSActionCell) {
  c.method<&NSDatePickerCell::initTextCell>(sel::initTextCell)
      .method<&NSDatePickerCell::dateValue>(sel::dateValue)
      .method<&NSDatePickerCell::setDateValue>(sel::setDateValue)
      .method<&NSDatePickerCell::setObjectValue>(sel::setObjectValue)
      .method<&NSDatePickerCell::minDate>(sel::minDate)
      .method<&NSDatePickerCell::setMinDate>(sel::setMinDate)
      .method<&NSDatePickerCell::maxDate>(sel::maxDate)
      .method<&NSDatePickerCell::setMaxDate>(sel::setMaxDate)
      .method<&NSDatePickerCell::timeInterval>(sel::timeInterval)
      .method<&NSDatePickerCell::setTimeInterval>(sel::setTimeInterval)
      .method<&NSDatePickerCell::datePickerElements>(sel::datePickerElements)
      .method<&NSDatePickerCell::setDatePickerElements>(sel::setDatePickerElements)
      .method<&NSDatePickerCell::datePickerStyle>(sel::datePickerStyle)
      .method<&NSDatePickerCell::setDatePickerStyle>(sel::setDatePickerStyle)
      .method<&NSDatePickerCell::datePickerMode>(sel::datePickerMode)
      .method<&NSDatePickerCell::setDatePickerMode>(sel::setDatePickerMode)
      .method<&NSDatePickerCell::calendar>(sel::calendar)
      .method<&NSDatePickerCell::setCalendar>(sel::setCalendar)
      .method<&NSDatePickerCell::locale>(sel::locale)
      .method<&NSDatePickerCell::setLocale>(sel::setLocale)
      .method<&NSDatePickerCell::timeZone>(sel::timeZone)
      .method<&NSDatePickerCell::setTimeZone>(sel::setTimeZone)
      .method<&NSDatePickerCell::delegate>(sel::delegate)
      .method<&NSDatePickerCell::setDelegate>(sel::setDelegate)
      .method<&NSDatePickerCell::drawWithFrameInView>(sel::drawWithFrame_inView)
      .method<&NSDatePickerCell::drawInteriorWithFrameInView>(sel::drawInteriorWithFrame_inView);
}
