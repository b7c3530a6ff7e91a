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

// Moves a virtual clock forward; never backward, and no effect on the real clock. While work
// holds the clock (below), a move waits until the work lets go.
void advanceTo(double instant);
void advanceBy(double seconds);

// Work on another thread that must see the virtual clock stand still while it runs, as if it
// took no time: a delivery pass that started at an instant finishes at that instant. Holds nest
// across threads; each hold() is ended by one release(). No effect on the real clock.
void hold();
void release();

// Seconds between 1970-01-01 and 2001-01-01, both UTC.
inline constexpr double referenceDateFrom1970 = 978307200.0;

}  // namespace Clock
