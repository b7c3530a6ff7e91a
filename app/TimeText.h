// Times as deferro-mail tells them to a person: an instant in the user's zone and locale, the
// same instant as ISO 8601 for programs, and how far away it is ("in 3 h 10 min").
#pragma once

#include <string>

namespace app {

// The instant (seconds since 2001) in the default time zone, as the user's locale writes a
// medium date and a short time, with the zone's abbreviation: "19 Dec 2026, 10:00 CET".
std::string localTimeText(double instant);

// The instant as "2026-12-19T10:00:00+01:00", at the default time zone's offset.
std::string isoTimeText(double instant);

// How long `seconds` is from now, in whole units from the largest down, two at most, the
// seconds counted up so that nothing reads as due before it is: "in 3 h 10 min", "in 2 min
// 5 s", "in 45 s", "in 2 d 4 h"; "now" for no time at all or less.
std::string untilText(double seconds);

}  // namespace app
