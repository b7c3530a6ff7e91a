// The one clock of the process that dates and timers read, in seconds since 2001-01-01 UTC.
// Real by default; virtual on request, when it starts at a given instant and moves only when
// told to (the run loop advances it to the next timer), so time-dependent code runs without
// waiting.
#pragma once

namespace Clock {

double now();

void useVirtual(double startInstant);
void useReal();
bool isVirtual();

// Moves a virtual clock forward; never backward, and no effect on the real clock.
void advanceTo(double instant);
void advanceBy(double seconds);

// Seconds between 1970-01-01 and 2001-01-01, both UTC.
inline constexpr double referenceDateFrom1970 = 978307200.0;

}  // namespace Clock
