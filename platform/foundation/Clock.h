// The one clock of the process that dates and timers read, in seconds since 2001-01-01 UTC.
// Real by default; virtual on request, when it starts at a given instant and moves only when
// told to (the run loop advances it to the next timer), so time-dependent code runs without
// waiting; or shared, when a file holds the instant for several processes and only whoever
// writes the file moves it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Clock {

double now();

void useVirtual(double startInstant);
void useReal();
// The process's own virtual clock, the one that run loops jump; false on a shared clock.
bool isVirtual();

// Reads the clock from the shared clock file at `path` (made by SharedFile below) from now on,
// for tests and for rehearsing a schedule across several processes. The process never moves
// that clock: advanceTo and advanceBy have no effect, a run loop waits in real time until the
// file's instant reaches its next timer, and hold() holds nothing, so work sees the instant move
// whenever the writer moves it, as it sees time pass on the real clock. False, with `reason`
// set and nothing changed, when the file cannot be opened or is no clock file.
bool useShared(const std::string& path, std::string& reason);
bool isShared();

// Moves a virtual clock forward; never backward, and no effect on the real or a shared clock.
// While work holds the clock (below), a move waits until the work lets go.
void advanceTo(double instant);
void advanceBy(double seconds);

// Work on another thread that must see the virtual clock stand still while it runs, as if it
// took no time: a delivery pass that started at an instant finishes at that instant. Holds nest
// across threads; each hold() is ended by one release(). No effect on the real or a shared clock.
void hold();
void release();

// Seconds between 1970-01-01 and 2001-01-01, both UTC.
inline constexpr double referenceDateFrom1970 = 978307200.0;

// The writing side of a shared clock file: a 16-byte record, the 8 bytes "DFCLOCK1" and the
// instant as a double in the machine's byte order, aligned so that it is read and written as
// one atomic 64-bit word. A reader therefore sees the instant before or after a move, never a
// mixture. Readers map the file, so the clock moves only through advanceTo here: a file put in
// its place afterwards is not seen by processes that already read the old one.
class SharedFile {
 public:
  // Makes the file at `path` standing at `instant`, in one rename over whatever was there, so
  // that no reader finds a half-written record; nothing, and `reason` set, on failure.
  static std::unique_ptr<SharedFile> create(const std::string& path, double instant,
                                            std::string& reason);
  ~SharedFile();
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  double instant() const;
  // Forward only, as every clock of the process moves: an earlier instant changes nothing.
  void advanceTo(double instant);
  void advanceBy(double seconds) { advanceTo(instant() + seconds); }

 private:
  explicit SharedFile(std::uint64_t* word) : word_(word) {}
  std::uint64_t* word_;
};

}  // namespace Clock
