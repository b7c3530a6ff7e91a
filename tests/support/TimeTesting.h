// Shared by the date and time tests: instants written as UTC calendar dates, and a fixture that
// puts the process settings (zone, locale, languages, clock) back after each test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ProcessSettings.h"

namespace time_testing {

// Seconds since 2001-01-01 UTC of a UTC date and time of day.
inline double utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                  double second = 0) {
  using namespace std::chrono;
  sys_days date =
      year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  double since1970 = static_cast<double>(date.time_since_epoch().count()) * 86400.0 +
                     hour * 3600.0 + minute * 60.0 + second;
  return since1970 - Clock::referenceDateFrom1970;
}

class SettingsTest : public ::testing::Test {
 protected:
  void TearDown() override { ProcessSettings::restoreSystemDefaults(); }
};

}  // namespace time_testing
