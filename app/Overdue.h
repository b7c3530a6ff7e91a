// Mail that is overdue: scheduled for a time that has passed while it still waits in the Outbox
// and has not failed, as happens when no host ran at that time. It leaves at the next delivery
// pass of a host on the home; `list`, `status` and the start of `run` say so, with how late it is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/OutboxSummary.h"

namespace app {

// How many seconds a message scheduled for `leavesAt` (seconds since 2001) is late at `now`;
// nothing for one without a schedule, one that failed (it is told as failed instead) or one whose
// time has not come.
std::optional<double> overdueSeconds(std::optional<double> leavesAt, bool failed, double now);

// The waiting messages that are overdue at `now`, the longest overdue first.
std::vector<WaitingMessage> overdueOf(const OutboxSummary& summary, double now);

// How late, without "in": "1 h 5 min", "45 s".
std::string lateText(double seconds);

// One line on the overdue messages, or nothing when none is: "3 overdue since 2 Mar 2026, 09:00
// UTC: they leave at the next pass", with `whenTheyLeave` saying when that pass is.
std::optional<std::string> overdueLine(const std::vector<WaitingMessage>& overdue,
                                       const std::string& whenTheyLeave);

}  // namespace app
