// The WHEN of `--later`: how a person answers the schedule dialog's main panel, read from the
// command line. The form is checked here, and that a named time has not passed; what date an
// answer yields is the dialog's own computation, daylight-saving days included.
#pragma once

#include <string>
#include <variant>

#include "host/support/Outcome.h"

namespace app {

// in:N(m|h|d): distance mode, the count and the unit (0 minutes, 1 hours, 2 days, as the
// dialog's unit pop-up numbers them).
struct AfterDistance {
  long count;
  int unit;
};

// today:HH:MM, tomorrow:HH:MM, workday:HH:MM: special-date mode, the day (0 the same day, 1 the
// next, 2 the next working day) and the time of day.
struct OnDayAt {
  int day;
  int hour;
  int minute;
};

// at:TIME: exact-date mode, seconds since 2001-01-01 UTC.
struct AtInstant {
  double instant;
};

// cancel: the Cancel button.
struct CancelDialog {};

using WhenAnswer = std::variant<AfterDistance, OnDayAt, AtInstant, CancelDialog>;

// The answer `text` names, or why it names none ("--later TEXT: ..."): also when it names a time
// that has passed on the process's clock (today:HH:MM of an earlier minute, at:TIME before
// now), which the process settings must have set. The reason names the WHEN as `source` gives
// it ("--later", or the header it came in).
host::Outcome<WhenAnswer> readWhen(const std::string& text, const std::string& source = "--later");
// The same without looking at the clock: only whether `text` has one of the forms.
host::Outcome<WhenAnswer> readWhenForm(const std::string& text);

}  // namespace app
