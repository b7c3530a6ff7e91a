// The schedule dialog through its real nib: the UI driver acts on the panel's controls as a
// person does, each edit reaches the user defaults through its binding, and the date comes from
// the defaults when a button ends the run. All on a virtual clock.
#include <gtest/gtest.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSPanel.h"
#include "platform/appkit/NSPopUpButton.h"
#include "platform/appkit/NSStepper.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "plugin/core/NSObject+VTDFObject.h"
#include "plugin/scheduling/VTDFDialogController.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "tests/plugin/ComposeFakeHost.h"

using testing_support::chooseDistance;
using testing_support::chooseMode;
using testing_support::instantOf;
using testing_support::viewsOf;
using time_testing::utc;

namespace {

using Edit = std::function<void(VTDFDialogController*)>;

struct Answer {
  int code;
  rt::Ref<NSObject> date;
};

void chooseSpecialDate(VTDFDialogController* dialog, NSInteger day, NSDate* timeOfDay) {
  chooseMode(dialog, VTDFSpecialDateMode);
  EXPECT_TRUE(UIDriver::pick(dialog->specialDateSelector, day));
  EXPECT_TRUE(UIDriver::setDate(dialog->specialDateTimePicker, timeOfDay));
}

// Which of the main panel's six controls are enabled, in the order of the three modes.
std::vector<bool> enabledControls(VTDFDialogController* dialog) {
  return {bool(sel::isEnabled(dialog->specialDateSelector)),
          bool(sel::isEnabled(dialog->specialDateTimePicker)),
          bool(sel::isEnabled(dialog->distantDateField)),
          bool(sel::isEnabled(dialog->distantDateStepper)),
          bool(sel::isEnabled(dialog->distantDateScaleSelector)),
          bool(sel::isEnabled(dialog->exactDatePicker))};
}

const std::vector<bool> specialControls = {true, true, false, false, false, false};
const std::vector<bool> distanceControls = {false, false, true, true, true, false};
const std::vector<bool> exactControls = {false, false, false, false, false, true};
const std::vector<bool> noControls(6, false);

// An instant whose time of day in `zone` is h:m:s, on a day far from any clock change.
double timeOfDayIn(const char* zone, int hour, int minute, int second) {
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(zone), status);
  calendar.clear();
  calendar.set(2015, UCAL_JANUARY, 15, hour, minute, second);
  return calendar.getTime(status) / 1000.0 - Clock::referenceDateFrom1970;
}

// Special-date mode's result, worked out with ICU's own calendar: the day added on the wall
// clock, then the differences of the clock fields as exact seconds.
double specialDateByICU(const char* zone, double now, int days, double timeOfDay) {
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(zone), status);
  auto fieldsOf = [&](double instant) {
    calendar.setTime((instant + Clock::referenceDateFrom1970) * 1000.0, status);
    return std::vector<int>{calendar.get(UCAL_HOUR_OF_DAY, status),
                            calendar.get(UCAL_MINUTE, status), calendar.get(UCAL_SECOND, status)};
  };
  std::vector<int> wanted = fieldsOf(timeOfDay);
  std::vector<int> present = fieldsOf(now);
  calendar.add(UCAL_DATE, days, status);
  double base = calendar.getTime(status) / 1000.0 - Clock::referenceDateFrom1970;
  EXPECT_TRUE(U_SUCCESS(status));
  return base + (wanted[0] - present[0]) * 3600.0 + (wanted[1] - present[1]) * 60.0 +
         (wanted[2] - present[2]);
}

class ScheduleDialog : public testing_support::ScheduleTest {
 protected:
  rt::Ref<VTDFDialogController> makeDialog() {
    return rt::make<VTDFDialogController>(sel::initWithWindow, composeWindow.get());
  }

  // The main question with the message's schedule `existing`: `edit` acts on the open panel,
  // then `button` ends the run.
  Answer ask(id existing, Edit edit, const char* button = "Send Later") {
    auto dialog = makeDialog();
    driver()
        .then([&](NSWindow*) {
          if (edit) edit(dialog.get());
        })
        .then(UIDriver::clicking(NSString::make(button).get()));
    id date = existing;
    int code = sel::askUserWhenToSendEmail(dialog, &date);
    EXPECT_EQ(driver().pendingSteps(), 0u);
    return {code, date};
  }

  double now() const { return Clock::now(); }
};

}  // namespace

// 5.0 s ahead has come already; 5.1 s ahead is a schedule, and the panel opens on it in
// exact-date mode, its controls enabled by the controller's own write of the mode.
TEST_F(ScheduleDialog, AMessagesScheduleOpensTheExactDateOnlyWhenMoreThanTheMarginAhead) {
  struct Row {
    const char* name;
    double ahead;  // NaN: no schedule
    bool opensOnIt;
  };
  const Row rows[] = {{"none", NAN, false},
                      {"5.0 s ahead", 5.0, false},
                      {"5.1 s ahead", 5.1, true},
                      {"an hour ago", -3600, false}};
  const double defaultExactDate = instantOf(stored("VTDFDeferroDate"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    storeInteger("VTDFDeferroMode", VTDFDistanceMode);
    store("VTDFDeferroDate", NSDate::make(defaultExactDate));
    rt::Ref<NSDate> schedule = std::isnan(row.ahead) ? nullptr : NSDate::make(now() + row.ahead);
    std::vector<bool> enabled;
    double shown = NAN, earliest = NAN;
    Answer answer = ask(schedule, [&](VTDFDialogController* dialog) {
      enabled = enabledControls(dialog);
      shown = instantOf(sel::dateValue(dialog->exactDatePicker));
      earliest = instantOf(sel::minDate(dialog->exactDatePicker));
      EXPECT_EQ(sel::attachedSheet(composeWindow), dialog->dialogPanel.get());
    });
    EXPECT_EQ(answer.code, VTDFDialogConfirmed);
    EXPECT_EQ(earliest, now());
    if (row.opensOnIt) {
      EXPECT_EQ(sel::integerForKey(NSUserDefaults::standardUserDefaults(), VTDFModeKey),
                VTDFExactDateMode);
      EXPECT_EQ(enabled, exactControls);
      EXPECT_EQ(shown, now() + row.ahead);
      EXPECT_EQ(instantOf(answer.date), now() + row.ahead);
    } else {
      EXPECT_EQ(enabled, distanceControls);
      EXPECT_EQ(instantOf(stored("VTDFDeferroDate")), defaultExactDate);
      EXPECT_EQ(instantOf(answer.date), now() + 3600) << "the shipped choice, an hour";
    }
    EXPECT_EQ(sel::attachedSheet(composeWindow), nil);
    EXPECT_TRUE(sel::isKeyWindow(composeWindow)) << "the panel is ordered out";
  }
}

TEST_F(ScheduleDialog, ACancelStillReplacesTheDateWithTheComputedOneOrNone) {
  Answer answer = ask(
      nil, [](VTDFDialogController* dialog) { chooseDistance(dialog, "3", 0); }, "Cancel");
  EXPECT_EQ(answer.code, VTDFDialogCancelled);
  EXPECT_EQ(instantOf(answer.date), now() + 180);
  EXPECT_EQ(sel::integerForKey(NSUserDefaults::standardUserDefaults(), VTDFDistanceCounterKey), 3);

  storeInteger("VTDFDeferroMode", 3);
  answer = ask(NSDate::make(now() - 60), nullptr, "Cancel");
  EXPECT_EQ(answer.code, VTDFDialogCancelled);
  EXPECT_FALSE(answer.date);
}

// Distance mode adds plain seconds: a day is 86,400 s even across a change of the clocks.
TEST_F(ScheduleDialog, DistanceModeAddsWholeUnitsOfSecondsToTheCurrentInstant) {
  struct Row {
    const char* name;
    const char* zone;
    double clock;
    Edit edit;
    double offset;
  };
  const Row rows[] = {
      {"count 0", "UTC", start, [](auto* d) { chooseDistance(d, "0", 2); }, 0},
      {"2 days across the change to summer time", "Europe/Berlin", utc(2015, 3, 28, 10, 15, 12.5),
       [](auto* d) { chooseDistance(d, "2", 2); }, 172800},
      {"stepped up twice from 0, hours", "UTC", start,
       [](auto* d) {
         chooseDistance(d, "0", 1);
         EXPECT_TRUE(UIDriver::stepUp(d->distantDateStepper));
         EXPECT_TRUE(UIDriver::stepUp(d->distantDateStepper));
       },
       7200},
      {"unit 3", "UTC", start,
       [this](auto* d) {
         chooseDistance(d, "5", 0);
         storeInteger("VTDFDeferroDistanceScale", 3);
       },
       0},
      {"a negative count stored", "UTC", start,
       [this](auto* d) {
         chooseDistance(d, "1", 0);
         storeInteger("VTDFDeferroDistanceCounter", -2);
       },
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName(row.zone));
    ProcessSettings::useVirtualClock(row.clock);
    Answer answer = ask(nil, row.edit);
    EXPECT_EQ(instantOf(answer.date), row.clock + row.offset);
  }
}

// In a zone without clock changes: the working-day rule on each day of one week, a time of day
// that has passed, and the seconds of the time of day with the fraction of the present.
TEST_F(ScheduleDialog, SpecialDateModeGivesTheTimeOfDayOnTheChosenDay) {
  struct Row {
    const char* name;
    double now;
    NSInteger day;
    double timeOfDay;
    double expected;
  };
  const double nineOClock = utc(2001, 1, 1, 9);
  std::vector<Row> rows = {
      {"next working day from a Sunday", utc(2015, 3, 22, 10, 15, 12.25), 2, nineOClock,
       utc(2015, 3, 23, 9, 0, 0.25)},
      {"next working day from a Monday", utc(2015, 3, 23, 10, 15, 12.25), 2, nineOClock,
       utc(2015, 3, 24, 9, 0, 0.25)},
      {"next working day from a Tuesday", utc(2015, 3, 24, 10, 15, 12.25), 2, nineOClock,
       utc(2015, 3, 25, 9, 0, 0.25)},
      {"next working day from a Wednesday", utc(2015, 3, 25, 10, 15, 12.25), 2, nineOClock,
       utc(2015, 3, 26, 9, 0, 0.25)},
      {"next working day from a Thursday", utc(2015, 3, 26, 10, 15, 12.25), 2, nineOClock,
       utc(2015, 3, 27, 9, 0, 0.25)},
      {"next working day from a Friday", utc(2015, 3, 27, 10, 15, 12.25), 2, nineOClock,
       utc(2015, 3, 30, 9, 0, 0.25)},
      {"next working day from a Saturday", utc(2015, 3, 28, 10, 15, 12.25), 2, nineOClock,
       utc(2015, 3, 30, 9, 0, 0.25)},
      {"today at 08:00:00 at 10:15", start, 0, utc(2001, 1, 1, 8), utc(2015, 3, 26, 8, 0, 0.25)},
      {"tomorrow at 17:00:30", start, 1, utc(2001, 1, 1, 17, 0, 30),
       utc(2015, 3, 27, 17, 0, 30.25)},
      {"tomorrow just after midnight, late at night", utc(2015, 3, 28, 23, 30), 1,
       utc(2001, 1, 1, 0, 15), utc(2015, 3, 29, 0, 15)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProcessSettings::useVirtualClock(row.now);
    Answer answer = ask(nil, [&](VTDFDialogController* dialog) {
      chooseSpecialDate(dialog, row.day, NSDate::make(row.timeOfDay));
    });
    EXPECT_EQ(instantOf(answer.date), row.expected);
  }
}

// Around both changes of the clocks in a zone with whole hours and in one whose summer time is
// half an hour, against ICU's own calendar.
TEST_F(ScheduleDialog, SpecialDateModeAcrossClockChangesMatchesTheCalendarsArithmetic) {
  struct Change {
    const char* zone;
    double at;
  };
  const Change changes[] = {
      {"Europe/Berlin", utc(2015, 3, 29, 1)},             // 02:00 → 03:00
      {"Europe/Berlin", utc(2015, 10, 25, 1)},            // 03:00 → 02:00
      {"Australia/Lord_Howe", utc(2015, 4, 4, 15)},       // 02:00 → 01:30
      {"Australia/Lord_Howe", utc(2015, 10, 3, 15, 30)},  // 02:00 → 02:30
  };
  const double hoursFromChange[] = {-26, -23.5, -23, -1.5, -0.25, 0.25, 1.5, 5};
  const int timesOfDay[][3] = {{1, 45, 0}, {2, 15, 0}, {2, 45, 30}, {3, 30, 0}, {12, 0, 0}};
  for (const Change& change : changes) {
    ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName(change.zone));
    for (double hours : hoursFromChange)
      for (const auto& time : timesOfDay)
        for (int day : {0, 1}) {
          const double clock = change.at + hours * 3600 + 0.5;
          const double timeOfDay = timeOfDayIn(change.zone, time[0], time[1], time[2]);
          SCOPED_TRACE(std::string(change.zone) + " " + std::to_string(hours) + " h from the " +
                       "change, " + std::to_string(time[0]) + ":" + std::to_string(time[1]) + ":" +
                       std::to_string(time[2]) + ", day " + std::to_string(day));
          ProcessSettings::useVirtualClock(clock);
          Answer answer = ask(nil, [&](VTDFDialogController* dialog) {
            chooseSpecialDate(dialog, day, NSDate::make(timeOfDay));
          });
          EXPECT_EQ(instantOf(answer.date), specialDateByICU(change.zone, clock, day, timeOfDay));
        }
  }
}

TEST_F(ScheduleDialog, MissingChoicesAndAnUnknownModeGiveNoDate) {
  NSUserDefaults::configure("", "");  // nothing registered: every key holds nothing
  for (NSInteger day : {0, 1, 2}) {
    SCOPED_TRACE(day);
    storeInteger("VTDFDeferroSpecialDate", day);
    EXPECT_FALSE(ask(nil, nullptr).date) << "special-date mode without a time of day";
  }
  storeInteger("VTDFDeferroMode", VTDFExactDateMode);
  EXPECT_FALSE(ask(nil, nullptr).date) << "exact-date mode without a date";

  storeInteger("VTDFDeferroMode", 3);
  std::vector<bool> enabled;
  Answer answer =
      ask(nil, [&](VTDFDialogController* dialog) { enabled = enabledControls(dialog); });
  EXPECT_EQ(enabled, noControls);
  EXPECT_FALSE(answer.date);
}

// Whoever changes the mode — the panel's mode control or a write to the defaults — the controls
// of the new mode are enabled at once and all others disabled.
TEST_F(ScheduleDialog, TheEnabledControlsFollowEveryChangeOfTheMode) {
  struct Step {
    const char* name;
    std::function<void(VTDFDialogController*)> change;
    std::vector<bool> enabled;
  };
  const Step steps[] = {
      {"the mode control, first row", [](auto* d) { chooseMode(d, 0); }, specialControls},
      {"the mode control, third row", [](auto* d) { chooseMode(d, 2); }, exactControls},
      {"the mode control, second row", [](auto* d) { chooseMode(d, 1); }, distanceControls},
      {"mode 3 written", [this](auto*) { storeInteger("VTDFDeferroMode", 3); }, noControls},
      {"mode 0 written", [this](auto*) { storeInteger("VTDFDeferroMode", 0); }, specialControls},
  };
  ask(nil, [&](VTDFDialogController* dialog) {
    EXPECT_EQ(enabledControls(dialog), distanceControls) << "the shipped mode";
    for (const Step& step : steps) {
      step.change(dialog);
      EXPECT_EQ(enabledControls(dialog), step.enabled) << step.name;
    }
  });
}

TEST_F(ScheduleDialog, TheVersionLabelShowsTheShortVersionAndTheBuild) {
  auto dialog = makeDialog();
  EXPECT_EQ(toUTF8(sel::pluginVersion(dialog)), testing_support::shippedVersionText);
  std::vector<std::string> texts;
  for (NSTextField* field : viewsOf<NSTextField>(dialog->dialogPanel))
    texts.push_back(toUTF8(sel::stringValue(field)));
  EXPECT_NE(std::find(texts.begin(), texts.end(), testing_support::shippedVersionText),
            texts.end());
}

// The second question passes on the button's code and computes nothing; the panel shows the
// schedule, which it stores only when it is still to come, and leaves the mode alone.
TEST_F(ScheduleDialog, TheUpdatePanelAnswersItsButtonsCodeAndShowsTheSchedule) {
  struct Row {
    const char* button;
    int code;
  };
  const double defaultExactDate = instantOf(stored("VTDFDeferroDate"));
  for (Row row : {Row{"Keep Schedule", VTDFDialogConfirmed}, Row{"Send Now", VTDFDialogIgnored},
                  Row{"Cancel", VTDFDialogCancelled}}) {
    SCOPED_TRACE(row.button);
    auto dialog = makeDialog();
    auto schedule = NSDate::make(now() + 600);
    double shown = NAN;
    driver()
        .then([&](NSWindow* window) {
          EXPECT_EQ(window, dialog->dialogUpdatePanel.get());
          EXPECT_EQ(sel::attachedSheet(composeWindow), window);
          shown = instantOf(sel::dateValue(viewsOf<NSDatePicker>(window).at(0)));
        })
        .then(UIDriver::clicking(NSString::make(row.button).get()));
    EXPECT_EQ(sel::askUserWhenToSendUpdatedEmailWithDate(dialog, schedule), row.code);
    EXPECT_EQ(shown, now() + 600);
    EXPECT_EQ(sel::integerForKey(NSUserDefaults::standardUserDefaults(), VTDFModeKey),
              VTDFDistanceMode);
    EXPECT_EQ(sel::attachedSheet(composeWindow), nil);
    EXPECT_TRUE(sel::isKeyWindow(composeWindow));
  }

  store("VTDFDeferroDate", NSDate::make(defaultExactDate));
  auto dialog = makeDialog();
  driver().then(UIDriver::clicking("Cancel"_ns));
  sel::askUserWhenToSendUpdatedEmailWithDate(dialog, NSDate::make(now() + 5));
  EXPECT_EQ(instantOf(stored("VTDFDeferroDate")), defaultExactDate);
}

// A German user gets the dialog in German from its strings table, as the plug-in's nib loaders
// (exchanged here as the bootstrap does) translate it.
TEST_F(ScheduleDialog, AGermanUserAnswersTheTranslatedPanel) {
  auto exchangeLoaders = [] {
    VTDFSwizzleHook(NSBundle::classObject(), sel::loadNibNamedHook, YES);
    VTDFSwizzleHook(NSBundle::classObject(), sel::loadNibFileHook, YES);
  };
  exchangeLoaders();
  ProcessSettings::setPreferredLanguages({"de"});
  Answer answer = ask(
      nil,
      [](VTDFDialogController* dialog) {
        EXPECT_EQ(toUTF8(sel::title(dialog->dialogPanel)), "Nachricht planen");
        EXPECT_EQ(toUTF8(sel::titleOfSelectedItem(dialog->distantDateScaleSelector)), "Stunden");
      },
      "Später senden");
  exchangeLoaders();
  EXPECT_EQ(answer.code, VTDFDialogConfirmed);
  EXPECT_EQ(instantOf(answer.date), now() + 3600);
}

// The dialog keeps nothing of its own: a second dialog, over another compose window, opens with
// the choices of the first one's use, shown by its controls and enabled for their mode.
TEST_F(ScheduleDialog, ASecondDialogOverAnotherWindowOpensWithTheLastUsesChoices) {
  ask(nil, [](VTDFDialogController* dialog) { chooseDistance(dialog, "7", 1); });
  auto otherWindow = rt::make<NSWindow>();
  auto second = rt::make<VTDFDialogController>(sel::initWithWindow, otherWindow.get());
  EXPECT_EQ(toUTF8(sel::stringValue(second->distantDateField)), "7");
  EXPECT_EQ(sel::indexOfSelectedItem(second->distantDateScaleSelector), 1);
  EXPECT_EQ(enabledControls(second), distanceControls);
}
