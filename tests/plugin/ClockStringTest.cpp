// The clock-face label: which of the 24 faces a local time shows.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "plugin/display/VTDFClockString.h"
#include "tests/support/TimeTesting.h"

using time_testing::utc;

namespace {

class ClockString : public time_testing::SettingsTest {
 protected:
  // Holds the autoreleased objects of one test until its fixture is destroyed.
  rt::AutoreleasePool pool_;
};

// The face of a label, checking its shape: one emoji outside the BMP, then a no-break space.
char32_t faceOf(NSString* label) {
  const std::u16string_view units = label->utf16();
  EXPECT_EQ(units.size(), 3u);
  // The EXPECT above reports a wrong length but does not stop, so this return keeps the reads
  // below inside the string.
  if (units.size() != 3) return 0;
  EXPECT_EQ(units[2], u'\u00A0');
  // Joins the surrogate pair. For D83D DD5B, 0x3D shifted by 10 is 0xF400, and 0x10000 + 0xF400 +
  // 0x15B gives 0x1F55B, twelve o'clock.
  return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
}

// A missing label becomes 0, which equals none of the expected faces.
char32_t faceAt(double instant) {
  auto date = NSDate::make(instant);
  auto label = clockStringForDate(date);
  return label ? faceOf(label) : 0;
}

struct FaceCase {
  int hour;
  int minute;
  int second;
  char32_t face;
};

TEST_F(ClockString, ShowsTheHourOrHalfHourFaceOfTheLocalTime) {
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("UTC"));
  // The cases pin the borders: minutes 15 to 45 show the half-hour face, and from minute 46 the
  // face is that of the same hour again, not the next. So 12:46 shows twelve and 10:50 shows ten.
  const FaceCase cases[] = {{0, 0, 0, 0x1F55B},    {12, 0, 0, 0x1F55B},   {12, 14, 59, 0x1F55B},
                            {12, 15, 0, 0x1F567},  {12, 45, 59, 0x1F567}, {12, 46, 0, 0x1F55B},
                            {23, 59, 59, 0x1F55A}, {13, 30, 0, 0x1F55C},  {1, 30, 0, 0x1F55C},
                            {9, 45, 59, 0x1F564},  {10, 50, 0, 0x1F559},  {11, 14, 0, 0x1F55A},
                            {6, 15, 0, 0x1F561},   {18, 46, 0, 0x1F555}};
  for (const FaceCase& c : cases)
    EXPECT_EQ(faceAt(utc(2015, 3, 3, c.hour, c.minute, c.second)), c.face)
        << c.hour << ":" << c.minute << ":" << c.second;
}

TEST_F(ClockString, EveryHourOfTheDayHasItsTwoFaces) {
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("UTC"));
  for (int hour = 0; hour < 24; ++hour) {
    // Hours 0 and 12 both become 12, and 13 becomes 1. The faces run from one to twelve, so hour 0
    // expects 0x1F550 + 11 = 0x1F55B.
    const int dial = hour % 12 == 0 ? 12 : hour % 12;
    EXPECT_EQ(faceAt(utc(2015, 3, 3, hour, 0)), 0x1F550u + dial - 1) << hour;
    EXPECT_EQ(faceAt(utc(2015, 3, 3, hour, 30)), 0x1F55Cu + dial - 1) << hour;
  }
}

TEST_F(ClockString, TheSameInstantShowsTheLocalTimeOfTheDefaultZone) {
  // In early March no summer time applies in these zones: Berlin is one hour ahead, Kolkata five
  // and a half, New York five behind. Kolkata's half hour also moves the label to a half-hour
  // face.
  const double instant = utc(2015, 3, 3, 13, 5, 9);
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("Europe/Berlin"));
  EXPECT_EQ(faceAt(instant), 0x1F551u);  // 14:05
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("Asia/Kolkata"));
  EXPECT_EQ(faceAt(instant), 0x1F561u);  // 18:35, six-thirty
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("America/New_York"));
  EXPECT_EQ(faceAt(instant), 0x1F557u);  // 08:05
}

// A NaN date has no wall-clock time; the calendar answers it with hour -596, which is no face.
TEST_F(ClockString, NoDateAndANaNDateGiveNoLabel) {
  EXPECT_FALSE(clockStringForDate(nil));
  EXPECT_FALSE(clockStringForDate(NSDate::make(std::nan(""))));
}

}  // namespace
