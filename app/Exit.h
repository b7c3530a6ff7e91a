// How deferro-mail ends: its exit statuses, and the one line on standard error that tells a
// person why a command did not do what was asked.
#pragma once

#include <iostream>
#include <string_view>

#include "host/support/Outcome.h"

namespace app {

inline constexpr int exitSuccess = 0;
// The command was understood but could not be done: no home, a window that did not open, a
// store that cannot be written.
inline constexpr int exitFailure = 1;
// The command line asks for what cannot be done as asked; the command refuses before it changes
// anything.
inline constexpr int exitUsageError = 2;
// `run` found another host running on the home. Not a failure that trying again mends: a
// service manager told of this status should not restart the program.
inline constexpr int exitHostRunsAlready = 3;

// One line on standard error, under the program's name, for what a person should know although
// the command goes on.
inline void warn(std::string_view line) {
  std::cerr << "deferro-mail: " << line << "\n";
}

// Tells why the command fails, as one line on standard error; the status, for the command to
// return.
inline int fail(std::string_view reason, int status = exitFailure) {
  warn(reason);
  return status;
}

// The status of a command that comes to `done`: success, or a failure told as its reason.
inline int exitStatusOf(const host::Outcome<>& done) {
  return done ? exitSuccess : fail(done.reason());
}

}  // namespace app
