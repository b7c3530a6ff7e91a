// The mail date form as read from and written into headers, without a formatter.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "plugin/scheduling/VTDFMailDateText.h"

namespace {

// 13:05:09 UTC on 3 March 2015.
constexpr std::int64_t march3 = 1425387909;

struct ReadCase {
  const char16_t* text;
  std::optional<std::int64_t> instant;
};

class MailDateRead : public testing::TestWithParam<ReadCase> {};

TEST_P(MailDateRead, GivesTheInstantOrNothing) {
  EXPECT_EQ(VTDFReadMailDate(GetParam().text), GetParam().instant)
      << testing::PrintToString(std::u16string(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MailDateRead,
    testing::Values(
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +0100", march3},
        // A trailing comment goes, from the first " (" on.
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +0100 (CET)", march3},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +0100 (CET) (x", march3},
        // A comment glued to the offset is not cut, and spoils the date.
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +0100(CET)", std::nullopt},
        // Cutting leaves a space behind the offset: not a date.
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +0100  (CET)", std::nullopt},
        ReadCase{u"3 Mar 2015 14:05:09 +0100", march3},
        // Without a comma the weekday pattern is not tried, so a weekday spoils it.
        ReadCase{u"Tue 3 Mar 2015 14:05:09 +0100", std::nullopt},
        // With a comma anywhere the weekday is required.
        ReadCase{u"3 Mar 2015, 14:05:09 +0100", std::nullopt},
        ReadCase{u"Tue, 03 Mar 2015 14:05:09 +0100", march3},
        ReadCase{u"Tue, 003 Mar 2015 14:05:09 +0100", march3}, ReadCase{u"", std::nullopt},
        ReadCase{u"  ", std::nullopt}, ReadCase{u"Tue, 3 Mar 2015", std::nullopt},
        // The weekday is not checked against the date, as the platform does not.
        ReadCase{u"Mon, 3 Mar 2015 14:05:09 +0100", march3},
        // Names in any case and width.
        ReadCase{u"tuesday, 3 MARCH 2015 14:05:09 +0100", march3},
        ReadCase{u"Tu, 3 mar 2015 14:05:09 +0100", march3},
        ReadCase{u"Tues, 3 Mar 2015 14:05:09 +0100", std::nullopt},
        ReadCase{u"Tue, 3 Ma 2015 14:05:09 +0100", std::nullopt},
        // Spaces: a run of any white space for each pattern space, and before each field.
        ReadCase{u" Tue,  3\tMar\u00A02015 14: 05:09  +0100", march3},
        ReadCase{u"Tue,3 Mar 2015 14:05:09 +0100", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09+0100", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14 :05:09 +0100", std::nullopt},
        // Digits of other scripts count as digits.
        ReadCase{u"Tue, \u0663 Mar 2015 14:05:09 +0100", march3},
        // Bidirectional marks may precede a number; a minus sign only a zero.
        ReadCase{u"Tue, \u202A3 Mar 2015 14:05:09 +0100", march3},
        ReadCase{u"Tue, 3 Mar 2015 14:-00:09 +0100", march3 - 5 * 60},
        ReadCase{u"Tue, 3 Mar 2015 14:-01:09 +0100", std::nullopt},
        // Exponents are refused.
        ReadCase{u"Tue, 3E0 Mar 2015 14:05:09 +0100", std::nullopt},
        // Minutes and seconds need two digits, the hour one.
        ReadCase{u"Tue, 3 Mar 2015 14:5:09 +0100", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:9 +0100", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 4:05:09 +0100", march3 - 10 * 3600},
        // Field ranges.
        ReadCase{u"Tue, 3 Mar 2015 24:05:09 +0100", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:60:09 +0100", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:60 +0100", std::nullopt},
        ReadCase{u"Tue, 32 Mar 2015 14:05:09 +0100", std::nullopt},
        ReadCase{u"Tue, 0 Mar 2015 14:05:09 +0100", std::nullopt},
        ReadCase{u"Sun, 29 Feb 2015 14:05:09 +0100", std::nullopt},
        ReadCase{u"Sat, 29 Feb 2020 14:05:09 +0100", 1582981509},
        ReadCase{u"Tue, 3 Mar 0 14:05:09 +0100", std::nullopt},
        ReadCase{u"Tue, 3 Mar -2015 14:05:09 +0100", std::nullopt},
        ReadCase{u"Tue, +3 Mar 2015 14:05:09 +0100", std::nullopt},
        // The year is taken as written, never as a two-digit year.
        ReadCase{u"Tue, 3 Mar 15 14:05:09 +0100", -61688688891},
        // The platform calendar's last year.
        ReadCase{u"31 Dec 144683 23:59:59 +0000", 4503618835199},
        ReadCase{u"1 Jan 144684 00:00:00 +0000", std::nullopt},
        // Julian before 15 October 1582; the ten skipped days are read as Julian dates.
        ReadCase{u"4 Oct 1582 23:59:59 +0000", -12219292801},
        ReadCase{u"15 Oct 1582 00:00:00 +0000", -12219292800},
        ReadCase{u"5 Oct 1582 00:00:00 +0000", -12219292800},
        ReadCase{u"29 Feb 1500 12:00:00 +0000", -14825851200},
        ReadCase{u"29 Feb 1700 12:00:00 +0000", std::nullopt},
        ReadCase{u"1 Jan 1 00:00:00 +0000", -62135769600},
        // Offsets: every digit layout the platform takes, and nothing else.
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +01", march3},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +1", march3},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +100", march3},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +01:00", march3},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +010030", march3 - 30},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +01:00:30", march3 - 30},
        // Five digits are H, mm and ss.
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +01000", march3 + 50 * 60},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 Z", march3 + 3600},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 -0000", march3 + 3600},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +2359", march3 + 3600 - 86340},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +2400", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +0160", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +1:00", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +0100000", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 + 0100", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 \u22120100", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +\u0661\u0660", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 +0100 ", std::nullopt},
        // Zone names are refused.
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 GMT", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 UTC", std::nullopt},
        ReadCase{u"Tue, 3 Mar 2015 14:05:09 CET", std::nullopt}));

struct WriteCase {
  std::int64_t instant;
  int offset;
  const char16_t* text;
};

class MailDateWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(MailDateWrite, WritesTheFormAndReadsBack) {
  const WriteCase& c = GetParam();
  const VTDFMailDateText text = VTDFWriteMailDate(c.instant, c.offset);
  EXPECT_EQ(text.view(), std::u16string_view(c.text));
  EXPECT_EQ(VTDFReadMailDate(text.view()), c.instant);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, MailDateWrite,
    testing::Values(WriteCase{march3, 3600, u"Tue, 3 Mar 2015 14:05:09 +0100"},
                    WriteCase{march3, -5 * 3600, u"Tue, 3 Mar 2015 08:05:09 -0500"},
                    WriteCase{march3, 0, u"Tue, 3 Mar 2015 13:05:09 +0000"},
                    WriteCase{march3, 19800, u"Tue, 3 Mar 2015 18:35:09 +0530"},
                    WriteCase{march3, -34200, u"Tue, 3 Mar 2015 03:35:09 -0930"},
                    WriteCase{march3, 14 * 3600, u"Wed, 4 Mar 2015 03:05:09 +1400"},
                    WriteCase{march3, -12 * 3600, u"Tue, 3 Mar 2015 01:05:09 -1200"},
                    // Local mean time of old dates has seconds in its offset.
                    WriteCase{march3, 1172, u"Tue, 3 Mar 2015 13:24:41 +001932"},
                    WriteCase{march3, -30, u"Tue, 3 Mar 2015 13:04:39 -000030"},
                    // Both sides of the spring change in Central Europe, 01:00 UTC on 29 March.
                    WriteCase{1427590799, 3600, u"Sun, 29 Mar 2015 01:59:59 +0100"},
                    WriteCase{1427590800, 7200, u"Sun, 29 Mar 2015 03:00:00 +0200"},
                    // And of the autumn one, where the wall clock repeats an hour.
                    WriteCase{1445734799, 7200, u"Sun, 25 Oct 2015 02:59:59 +0200"},
                    WriteCase{1445734800, 3600, u"Sun, 25 Oct 2015 02:00:00 +0100"},
                    WriteCase{-1, 0, u"Wed, 31 Dec 1969 23:59:59 +0000"},
                    WriteCase{-12219292800, 0, u"Fri, 15 Oct 1582 00:00:00 +0000"},
                    WriteCase{-12219292801, 0, u"Thu, 4 Oct 1582 23:59:59 +0000"},
                    WriteCase{-62135596800, 0, u"Mon, 3 Jan 0001 00:00:00 +0000"},
                    WriteCase{253402300800, 0, u"Sat, 1 Jan 10000 00:00:00 +0000"}));

TEST(MailDateWrite, WritesEraYearsBeforeOneAD) {
  // Two years before 1 January 1 AD (proleptic Gregorian) is 3 January of 2 BC, Julian.
  EXPECT_EQ(VTDFWriteMailDate(-62198755200, 0).view(), u"Fri, 3 Jan 0002 00:00:00 +0000");
}

TEST(MailDateThreads, ReadAndWriteAgreeOnEveryThread) {
  constexpr int threadCount = 8;
  constexpr int roundCount = 2000;
  std::vector<int> failures(threadCount, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < roundCount; ++i) {
        const std::int64_t instant = march3 + (t * roundCount + i) * 3607;
        const int offset = (i % 105 - 48) * 900;
        const VTDFMailDateText text = VTDFWriteMailDate(instant, offset);
        if (VTDFReadMailDate(text.view()) != instant) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < threadCount; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
