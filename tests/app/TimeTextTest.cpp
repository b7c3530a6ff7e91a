// How far away a departure is, as run and status say it.
#include <gtest/gtest.h>

#include "app/TimeText.h"

namespace {

TEST(TimeText, UntilTellsTheTwoLargestUnitsAndNeverReadsAsDueEarly) {
  const struct {
    double seconds;
    const char* text;
  } rows[] = {
      {-5, "now"},
      {0, "now"},
      {0.2, "in 1 s"},  // still ahead: counted up, not down to "now"
      {45, "in 45 s"},
      {60, "in 1 min"},
      {125, "in 2 min 5 s"},
      {3600, "in 1 h"},
      {3 * 3600 + 10 * 60, "in 3 h 10 min"},
      {3 * 3600 + 10 * 60 + 59, "in 3 h 10 min"},
      {3 * 3600 + 5, "in 3 h"},  // the unit after hours is zero: not told
      {2 * 86400 + 4 * 3600 + 30 * 60, "in 2 d 4 h"},
  };
  for (const auto& row : rows) EXPECT_EQ(app::untilText(row.seconds), row.text) << row.seconds;
}

}  // namespace
