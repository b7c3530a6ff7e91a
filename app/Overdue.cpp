/*
 * Picks from an Outbox summary the mail whose departure has passed, and words how late it is.
 * overdueOf applies the test in overdueSeconds and sorts what passes; overdueLine relies on that
 * order, taking the front message as the earliest.
 */
#include "app/Overdue.h"

#include <algorithm>

#include "app/TimeText.h"

namespace app {

std::optional<double> overdueSeconds(std::optional<double> leavesAt, bool failed, double now) {
  // A departure exactly at `now` is not late yet.
  if (!leavesAt || failed || !(now > *leavesAt)) return std::nullopt;
  return now - *leavesAt;
}

std::vector<WaitingMessage> overdueOf(const OutboxSummary& summary, double now) {
  std::vector<WaitingMessage> overdue;
  for (const WaitingMessage& waiting : summary.waiting)
    if (overdueSeconds(waiting.leavesAt, waiting.failed(), now)) overdue.push_back(waiting);
  // The filter above passes only messages with a departure, so the comparator may dereference it;
  // equal departures keep the summary's order.
  std::stable_sort(
      overdue.begin(), overdue.end(),
      [](const WaitingMessage& a, const WaitingMessage& b) { return *a.leavesAt < *b.leavesAt; });
  return overdue;
}

std::string lateText(double seconds) {
  std::string text = untilText(seconds);
  return text.starts_with("in ") ? text.substr(3) : text;
}

std::optional<std::string> overdueLine(const std::vector<WaitingMessage>& overdue,
                                       const std::string& whenTheyLeave) {
  if (overdue.empty()) return std::nullopt;
  return std::to_string(overdue.size()) + " overdue since " +
         localTimeText(*overdue.front().leavesAt) + ": " +
         (overdue.size() == 1 ? "it leaves " : "they leave ") + whenTheyLeave;
}

}  // namespace app
