// The host reads an Outbox message's dates to tell when the plug-in's gate lets it go, with the
// platform's date formatter and never the plug-in's code: over many texts, the right ones, the
// nearly right and the odd, it must accept exactly what the plug-in's reader accepts, with the
// same instant.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/store/GateDates.h"
#include "platform/runtime/Objc.h"
#include "plugin/scheduling/VTDFMailDateText.h"

namespace {

void expectSameReading(std::u16string_view text) {
  rt::AutoreleasePool pool;
  const auto plugin = VTDFReadMailDate(text);
  const auto host = host::gateMailDateSince1970(text);
  ASSERT_EQ(plugin.has_value(), host.has_value()) << testing::PrintToString(std::u16string(text));
  if (plugin) EXPECT_EQ(static_cast<double>(*plugin), *host);
}

TEST(GateDates, TheHostReadsEveryTextAsThePluginsGateDoes) {
  const std::vector<std::u16string> table = {
      u"Tue, 3 Mar 2015 14:05:09 +0100",
      u"3 Mar 2015 14:05:09 +0100",
      u"Tue, 3 Mar 2015 14:05:09 +0100 (CET)",
      u"Tue, 3 Mar 2015 14:05:09 +01:00",
      u"Tue, 3 Mar 2015 14:05:09 Z",
      u"Fri, 31 Dec 99999 23:59:59 +0000",  // far, but a date
      u"Sat, 1 Jan 144684 00:00:00 +0000",  // past the calendar
      u"Tue, 3 Mar 2015 14:05:09 GMT",      // a zone by name: the gate refuses it
      u"Tue, 3 Mar 2015 14:05:09 UT",
      u"Tue, 3 Mar 2015 14:05:09 GMT+01:00",
      u"Tue, 3 Mar 2015 1E1:05:09 +0100",
      u"Tue, 3 Mar 2015 14:05:09 +0100 ",
      u" Tue, 3 Mar 2015 14:05:09 +0100",
      u"Tue, 3 March 2015 14:05:09 +0100",
      u"tuesday, 03 mar 2015 14:5:09 +0100",
      u"Tue, 3 Mar 15 14:05:09 +0100",
      u"Tue, 30 Feb 2015 14:05:09 +0100",
      u"Tue, 3 Mar 2015 24:00:00 +0100",
      u"Tue, 3 Mar 2015 14:05 +0100",
      u"2015-03-03T14:05:09+01:00",
      u"in 5 minutes",
      u"",
      u"Tue, 3 Mar 2015 14:05:09 +0100 (comment",
      u"Thu, 4 Oct 1582 23:59:59 +0000",
      u"Fri, 15 Oct 1582 00:00:00 +0000",
      u"Tue, \u0663 Mar 2015 14:05:09 +0100",
      u"Tue, 3 Mar 2015 14:05:09 \u2212"
      u"0100",
      u"Tue, 3 Mar NaN 14:05:09 +0100",
      u"Tue, 3 Mar \u221E 14:05:09 +0100",
  };
  for (const std::u16string& text : table) expectSameReading(text);
}

TEST(GateDates, TheHostReadsWrittenAndCorruptedDatesAsThePluginsGateDoes) {
  std::mt19937_64 random(20260302);
  std::uniform_int_distribution<std::int64_t> instants(-12000000000, 253402300799);
  const std::vector<std::u16string> pieces = {
      u"0",      u"1",        u"9",      u"29",     u"31",   u"60",     u" ",     u"\u00A0",
      u"\u200E", u":",        u",",      u"+",      u"-",    u"(",      u" (",    u"Z",
      u"E",      u"E1",       u"NaN",    u"GMT",    u"UTC",  u"+01:00", u"+2400", u"Feb",
      u"Sept",   u"Thursday", u"\u0663", u"\uFF11", u"1582", u"99999"};
  std::size_t read = 0;
  for (int i = 0; i < 3000; ++i) {
    const int offset = static_cast<int>(random() % 105) * 900 - 48 * 900;
    std::u16string text(VTDFWriteMailDate(instants(random), offset).view());
    if (i % 3 != 0) {
      for (int edits = 1 + static_cast<int>(random() % 2); edits > 0; --edits) {
        const std::size_t at = random() % (text.size() + 1);
        const std::u16string& piece = pieces[random() % pieces.size()];
        if (random() % 2)
          text.insert(at, piece);
        else
          text.replace(at, 1 + random() % 2, piece);
      }
    }
    read += VTDFReadMailDate(text).has_value();
    expectSameReading(text);
  }
  // The corruptions must leave some texts that read, or they compare nothing.
  EXPECT_GT(read, 1050u);
}

}  // namespace
