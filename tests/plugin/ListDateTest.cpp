// The message list's date column: which rows get the clock-face label, and how it is put in
// front of the host's text — on 10.10 and later through the list object's dateString, on 10.7 to
// 10.9 through the cell's setObjectValue:, recoloured and widened. The host classes are small
// stand-ins with the host's selectors and keys, hooked as the bootstrap hooks the real ones.
#include <gtest/gtest.h>

#include <string>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/runtime/NSObject.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/display/VTDFMessageListObjectProxy.h"
#include "plugin/display/VTDFRichTableCellView.h"
#include "tests/plugin/ListDateFakeHost.h"
#include "tests/support/DonorHooks.h"
#include "tests/support/TimeTesting.h"

using namespace display_fakes;
using time_testing::utc;

namespace {

constexpr NSRect hostDateFrame = {{200, 2}, {120, 17}};

// The host's list object of 10.10: its message and two formatters under the host's keys, and
// its own date text, counted so that the hook's call of it shows.
struct ListDateProxy : NSObject {
  DEFERRO_OBJECT(ListDateProxy, NSObject);
  rt::Ref<NSObject> message;
  rt::Ref<NSDateFormatter> defaultDateFormatter;
  rt::Ref<NSDateFormatter> todayDateFormatter;
  int hostCalls = 0;

  NSString* dateString() {
    ++hostCalls;
    return "host text"_ns;
  }
};

// The host's row cell of 10.7 to 10.9: its setObjectValue: puts the host's text, colour and
// frame into the date field, as it does for every row it is reused for.
struct ListDateCell : NSView {
  DEFERRO_OBJECT(ListDateCell, NSView);
  rt::Ref<NSTextField> dateTextField;
  BOOL highlighted = NO;
  int hostCalls = 0;

  BOOL isHighlighted() const { return highlighted; }
  void setObjectValue(id object) {
    ++hostCalls;
    sel::setStringValue(dateTextField, object ? "host text"_ns : ""_ns);
    sel::setTextColor(dateTextField, sel::blackColor(NSColor::classObject()));
    sel::setFrame(dateTextField, hostDateFrame);
  }
};

rt::Ref<NSDateFormatter> formatter(const char* pattern) {
  auto made = rt::make<NSDateFormatter>();
  sel::setDateFormat(made, NSString::make(pattern).get());
  return made;
}

// Both donors merged and exchanged into the stand-ins, as the bootstrap does, once per process.
void hookTheList() {
  using namespace testing_support;
  hookLikeTheBootstrap(ListDateProxy::classObject(), "VTDFMessageListObjectProxy",
                       onInstances(sel::dateStringHook));
  hookLikeTheBootstrap(ListDateCell::classObject(), "VTDFRichTableCellView",
                       onInstances(sel::setObjectValueHook));
}

// 3 June 2015, 12:00 UTC: a Wednesday, in every zone the tests use the same day.
const double now = utc(2015, 6, 3, 12, 0);

class ListDate : public time_testing::SettingsTest {
 protected:
  void SetUp() override {
    hookTheList();
    ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("UTC"));
    ProcessSettings::setCurrentLocaleIdentifier("en_US_POSIX");
    ProcessSettings::useVirtualClock(now);
    savedVersion_ = SystemVersion::minor();
  }
  void TearDown() override {
    SystemVersion::setMinor(savedVersion_);
    time_testing::SettingsTest::TearDown();
  }

  rt::Ref<ListDateProxy> proxyFor(id message) {
    auto proxy = rt::make<ListDateProxy>();
    proxy->message = message;
    proxy->defaultDateFormatter = formatter("d.M.yy HH:mm");
    proxy->todayDateFormatter = formatter("HH:mm");
    return proxy;
  }

  std::string columnOf(id message) {
    auto proxy = proxyFor(message);
    std::string text = toUTF8(sel::dateStringHook.host(proxy));
    EXPECT_EQ(proxy->hostCalls, 1);
    return text;
  }

  rt::Ref<ListDateCell> cell() {
    auto made = rt::make<ListDateCell>(sel::initWithFrame, NSMakeRect(0, 0, 400, 20));
    made->dateTextField = rt::make<NSTextField>(sel::initWithFrame, NSMakeRect(0, 0, 10, 10));
    return made;
  }

  rt::AutoreleasePool pool_;
  FakeMailStore store_;
  int savedVersion_ = 0;
};

}  // namespace

DEFERRO_IMPLEMENT(ListDateProxy, NSObject) {
  c.method<&ListDateProxy::dateString>(sel::dateStringHook.host);
  c.field<&ListDateProxy::message>("message")
      .field<&ListDateProxy::defaultDateFormatter>("_defaultDateFormatter")
      .field<&ListDateProxy::todayDateFormatter>("_todayDateFormatter");
}

DEFERRO_IMPLEMENT(ListDateCell, NSView) {
  c.method<&ListDateCell::isHighlighted>(sel::isHighlighted)
      .method<&ListDateCell::setObjectValue>(sel::setObjectValueHook.host);
  c.field<&ListDateCell::dateTextField>("_dateTextField");
}

// The label goes only on an Outbox message whose Date lies more than five seconds ahead; the
// header has whole seconds, so the boundary is crossed by the clock.
TEST_F(ListDate, OnlyOutboxMessagesDueMoreThanFiveSecondsAheadAreLabelled) {
  const double due = utc(2015, 6, 3, 18, 30);
  const std::string labelled = "\U0001F561\u00A018:30";  // six-thirty, today's format
  struct {
    const char* name;
    Box box;
    double clock;
    const char* header;  // nil: the Date header of `due`
    std::string column;
  } cases[] = {
      {"Outbox, hours ahead", Box::outbox, now, nullptr, labelled},
      {"Outbox, 5.001 s ahead", Box::outbox, due - 5.001, nullptr, labelled},
      {"Outbox, 5.0 s ahead", Box::outbox, due - 5.0, nullptr, "host text"},
      {"Outbox, due", Box::outbox, due, nullptr, "host text"},
      {"Sent, ahead", Box::sent, now, nullptr, "host text"},
      {"Inbox, received dated ahead", Box::inbox, now, nullptr, "host text"},
      {"no mailbox", Box::none, now, nullptr, "host text"},
      {"no Date header", Box::outbox, now, "", "host text"},
      {"a Date that does not read", Box::outbox, now, "tomorrow at six", "host text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessSettings::useVirtualClock(c.clock);
    rt::Ref<NSString> header = c.header ? NSString::make(c.header) : mailDate(due);
    auto message = store_.message(c.box, c.header && !*c.header ? nullptr : header.get());
    EXPECT_EQ(columnOf(message), c.column);
  }
}

// Today's dates take the host's today format; every other day, the same day and month of
// another year among them, the default format.
TEST_F(ListDate, TodayTakesTheTodayFormatAndEveryOtherDayTheDefault) {
  struct {
    const char* name;
    double due;
    const char* column;
  } cases[] = {
      {"today", utc(2015, 6, 3, 23, 59), "\U0001F55A\u00A023:59"},
      {"tomorrow", utc(2015, 6, 4, 9, 0), "\U0001F558\u00A04.6.15 09:00"},
      {"next month", utc(2015, 7, 3, 12, 0), "\U0001F55B\u00A03.7.15 12:00"},
      {"same day next year", utc(2016, 6, 3, 12, 0), "\U0001F55B\u00A03.6.16 12:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(columnOf(store_.message(Box::outbox, mailDate(c.due))), c.column);
  }
}

TEST_F(ListDate, AConversationRowIsJudgedByItsSnippetMessage) {
  auto row = rt::make<FakeSnippetRow>();
  row->message = store_.message(Box::outbox, mailDate(utc(2015, 6, 3, 18, 30)));
  EXPECT_EQ(columnOf(row), "\U0001F561\u00A018:30");
  EXPECT_EQ(columnOf(nil), "host text");
}

TEST_F(ListDate, TheSameDayTestKeepsTheFirstCalendarAndComparesDayMonthAndYear) {
  auto proxy = proxyFor(nil);
  NSCalendar* calendar = sel::currentCalendar(proxy);
  EXPECT_EQ(sel::currentCalendar(proxy), calendar);
  EXPECT_EQ(sel::currentCalendar(proxyFor(nil)), calendar);
  auto at = [](double instant) { return NSDate::make(instant); };
  EXPECT_TRUE(
      sel::isSameDayWithDate1_date2(proxy, at(utc(2015, 6, 3, 0, 0)), at(utc(2015, 6, 3, 23, 59))));
  for (double other : {utc(2015, 6, 4, 0, 0), utc(2015, 7, 3, 12, 0), utc(2014, 6, 3, 12, 0)})
    EXPECT_FALSE(sel::isSameDayWithDate1_date2(proxy, at(now), at(other)));
}

// 10.7 to 10.9: the field gets the label in front of the host's text, the schedule colour (white
// on a selected row) and 20 points more on the left; other rows stay as the host made them.
TEST_F(ListDate, TheCellOfALabelledRowIsRecolouredAndWidenedToTheLeft) {
  const NSRect widened = {{180, 2}, {140, 17}};
  NSColor* schedule =
      sel::colorWithCalibratedRed_green_blue_alpha(NSColor::classObject(), 0.66, 0.255, 0.235, 1);
  NSColor* host = sel::blackColor(NSColor::classObject());
  NSColor* white = sel::whiteColor(NSColor::classObject());
  const std::string labelled = "\U0001F561\u00A0host text";
  const double due = utc(2015, 6, 3, 18, 30);
  enum Row { message, snippet, thread };
  struct {
    const char* name;
    int version;
    Row row;
    Box box;
    BOOL highlighted;
    std::string text;
    NSColor* color;
    NSRect frame;
  } cases[] = {
      {"10.9 Outbox", 9, message, Box::outbox, NO, labelled, schedule, widened},
      {"10.9 Outbox, selected", 9, message, Box::outbox, YES, labelled, white, widened},
      {"10.9 snippet in the Outbox", 9, snippet, Box::outbox, NO, labelled, schedule, widened},
      {"10.9 Sent", 9, message, Box::sent, NO, "host text", host, hostDateFrame},
      {"10.9 Inbox", 9, message, Box::inbox, NO, "host text", host, hostDateFrame},
      {"10.8 Outbox", 8, message, Box::outbox, NO, labelled, schedule, widened},
      {"10.8 thread in the Outbox", 8, thread, Box::outbox, YES, labelled, white, widened},
      {"10.7 row that is the message", 7, message, Box::outbox, NO, labelled, schedule, widened},
      {"10.7 snippet in the Outbox", 7, snippet, Box::outbox, NO, labelled, schedule, widened},
      {"10.7 thread in Sent", 7, thread, Box::sent, NO, "host text", host, hostDateFrame},
      {"10.7 Inbox", 7, message, Box::inbox, NO, "host text", host, hostDateFrame},
      {"10.6 Outbox", 6, message, Box::outbox, NO, "host text", host, hostDateFrame},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SystemVersion::setMinor(c.version);
    rt::Ref<FakeMessage> inBox = store_.message(c.box, mailDate(due));
    rt::Ref<NSObject> object = inBox;
    if (c.row == snippet) {
      auto row = rt::make<FakeSnippetRow>();
      row->message = inBox;
      object = row;
    } else if (c.row == thread) {
      auto row = rt::make<FakeThreadRow>();
      row->message = inBox;
      object = row;
    }
    auto row = cell();
    row->highlighted = c.highlighted;
    sel::setObjectValueHook.host(row, object);
    EXPECT_EQ(row->hostCalls, 1);
    EXPECT_EQ(toUTF8(sel::stringValue(row->dateTextField)), c.text);
    EXPECT_TRUE(sel::isEqual(sel::textColor(row->dateTextField), c.color));
    EXPECT_EQ(sel::frame(row->dateTextField), c.frame);
    EXPECT_EQ(static_cast<bool>(sel::needsDisplay(row->dateTextField)), c.text == labelled)
        << "a labelled field is drawn again with its row";
  }
}

// A nil object gets the host's treatment only; a row reused after its time has come is the
// host's again, with the plug-in's colour and width gone.
TEST_F(ListDate, ACellForNothingOrForATimeThatHasComeIsTheHostsOwn) {
  SystemVersion::setMinor(9);
  const double due = utc(2015, 6, 3, 18, 30);
  auto row = cell();
  sel::setObjectValueHook.host(row, nil);
  EXPECT_EQ(row->hostCalls, 1);
  EXPECT_EQ(toUTF8(sel::stringValue(row->dateTextField)), "");
  EXPECT_EQ(sel::frame(row->dateTextField), hostDateFrame);

  auto scheduled = store_.message(Box::outbox, mailDate(due));
  sel::setObjectValueHook.host(row, scheduled);
  EXPECT_EQ(sel::frame(row->dateTextField).origin.x, 180);
  ProcessSettings::useVirtualClock(due - 5);
  sel::setObjectValueHook.host(row, scheduled);
  EXPECT_EQ(toUTF8(sel::stringValue(row->dateTextField)), "host text");
  EXPECT_TRUE(
      sel::isEqual(sel::textColor(row->dateTextField), sel::blackColor(NSColor::classObject())));
  EXPECT_EQ(sel::frame(row->dateTextField), hostDateFrame);
}
