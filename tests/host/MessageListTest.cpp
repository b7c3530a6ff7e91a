// The host's own date texts in the message list and the viewer header, in two locales, through
// the classes of each release: the list object (10.10 on), the row cell (up to 10.9), the header
// view (up to 10.8) and the header controller (10.9). A process acts as one release, so each
// release is looked at in a child process of this binary.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/classes/HostClasses.h"
#include "host/viewer/HeaderViewController.h"
#include "host/viewer/MessageHeaderView.h"
#include "host/viewer/MessageList.h"
#include "host/viewer/MessageListObjectProxy.h"
#include "host/viewer/MessageViewer.h"
#include "host/viewer/RichTableCellView.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSColor.h"
#include "platform/appkit/NSFont.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/TimeTesting.h"

using time_testing::utc;

namespace {

// A stored message as the list and viewer ask it: its date sent, and itself as the original.
struct MessageListTestMessage : NSObject {
  DEFERRO_OBJECT(MessageListTestMessage, NSObject);
  double sentSince1970 = 0;

  double dateSentAsTimeIntervalSince1970() const { return sentSince1970; }
  id originalMessage() { return this; }
};

rt::Ref<MessageListTestMessage> messageSent(double instant) {
  auto message = rt::make<MessageListTestMessage>();
  message->sentSince1970 = instant + Clock::referenceDateFrom1970;
  return message;
}

// Wednesday 3 June 2015, 12:00 UTC.
const double now = utc(2015, 6, 3, 12, 0);
const double thisMorning = utc(2015, 6, 3, 9, 5);
const double monday = utc(2015, 6, 1, 14, 30);
const double lastYear = utc(2014, 6, 3, 9, 5);

struct LocaleTexts {
  const char* locale;
  const char* thisMorning;  // the list's text for each date
  const char* monday;
  const char* lastYear;
  const char* viewer;  // the viewer's text for Monday's
};

const LocaleTexts locales[] = {
    {"en_US", "9:05\u202FAM", "6/1/15, 2:30\u202FPM", "6/3/14, 9:05\u202FAM",
     "June 1, 2015 at 14:30"},
    {"de_DE", "09:05", "01.06.15, 14:30", "03.06.14, 09:05", "1. Juni 2015 um 14:30"},
};

void setTheScene(const char* locale) {
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("UTC"));
  ProcessSettings::setCurrentLocaleIdentifier(locale);
  ProcessSettings::useVirtualClock(now);
}

// What the viewer's date text is in every release: the locale's pattern, the header's font and
// the system's text colour, and nothing else.
void expectViewerText(NSAttributedString* shown, const char* text) {
  ASSERT_TRUE(shown);
  EXPECT_EQ(toUTF8(sel::string(shown)), text);
  NSRange range{};
  NSDictionary* attributes = sel::attributesAtIndex_effectiveRange(shown, 0, &range);
  EXPECT_EQ(range, NSMakeRange(0, sel::length(shown)));
  EXPECT_EQ(sel::count(attributes), 2u);
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(attributes, NSFontAttributeName),
                           NSFont::systemFont(host::viewerDateFontSize)));
  EXPECT_TRUE(sel::isEqual(sel::objectForKey(attributes, NSForegroundColorAttributeName),
                           sel::textColor(NSColor::classObject())));
}

// The list's and viewer's texts for each date in each locale, as the release shows them.
void expectTheReleasesTexts(bool listHasDateField) {
  for (const LocaleTexts& texts : locales) {
    SCOPED_TRACE(texts.locale);
    setTheScene(texts.locale);
    rt::AutoreleasePool pool;
    const std::pair<double, const char*> dates[] = {
        {thisMorning, texts.thisMorning}, {monday, texts.monday}, {lastYear, texts.lastYear}};
    for (const auto& [sent, text] : dates) {
      host::ListDateColumn column = host::listDateColumn(messageSent(sent));
      EXPECT_EQ(toUTF8(column.text), text);
      if (listHasDateField)
        EXPECT_TRUE(sel::isEqual(column.textColor, sel::textColor(NSColor::classObject())));
      else
        EXPECT_FALSE(column.textColor);
    }
    expectViewerText(host::viewerHeaderDate(messageSent(monday)), texts.viewer);
  }
}

// The checks, in the child: their failures go to standard error, where the parent shows them,
// and make the child's exit status.
[[noreturn]] void runInChild(int minor, void (*checks)()) {
  testing::TestPartResultArray failures;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
    host::defineHostClasses(*host::hostProfile(minor));
    checks();
  }
  for (int i = 0; i < failures.size(); ++i) {
    const testing::TestPartResult& failure = failures.GetTestPartResult(i);
    std::fprintf(stderr, "%s:%d: %s\n", failure.file_name() ? failure.file_name() : "?",
                 failure.line_number(), failure.message());
  }
  std::exit(failures.size() == 0 ? 0 : 1);
}

// Runs `checks` in a new process of this binary acting as release 10.`minor`.
void inRelease(int minor, void (*checks)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(runInChild(minor, checks), testing::ExitedWithCode(0), "") << "10." << minor;
}

}  // namespace

DEFERRO_IMPLEMENT(MessageListTestMessage, NSObject) {
  c.method<&MessageListTestMessage::dateSentAsTimeIntervalSince1970>(
       sel::dateSentAsTimeIntervalSince1970)
      .method<&MessageListTestMessage::originalMessage>(sel::originalMessage);
}

// 10.10 on: a list object per row holds the message and the two formatters under the host's
// keys; the viewer shows the host's text as it is.
TEST(MessageListTexts, From10_10TheListObjectAnswersTheColumnsText) {
  inRelease(10, [] {
    expectTheReleasesTexts(false);
    setTheScene("en_US");
    auto message = messageSent(monday);
    auto proxy = rt::make<host::MessageListObjectProxy>(host::MessageListObjectProxy::classObject(),
                                                        sel::initWithMessage, message.get());
    EXPECT_EQ(sel::valueForKey(proxy, "message"_ns), message.get());
    for (NSString* key : {"_defaultDateFormatter"_ns, "_todayDateFormatter"_ns})
      EXPECT_TRUE(rt::dynamicCast<NSDateFormatter>(sel::valueForKey(proxy, key))) << toUTF8(key);
    EXPECT_EQ(toUTF8(sel::stringFromDate(sel::valueForKey(proxy, "_todayDateFormatter"_ns),
                                         NSDate::make(monday).get())),
              "2:30\u202FPM");
  });
}

// Up to 10.9: the row cell fills its date field at the host's place in the host's colour, for
// every row it is reused for, and empties it for no message.
TEST(MessageListTexts, UpTo10_9TheRowCellFillsItsDateField) {
  inRelease(9, [] {
    expectTheReleasesTexts(true);
    setTheScene("en_US");
    auto cell = rt::make<host::RichTableCellView>(host::RichTableCellView::classObject(),
                                                  sel::initWithFrame, host::richTableCellFrame);
    id field = sel::valueForKey(cell, "_dateTextField"_ns);
    ASSERT_TRUE(rt::dynamicCast<NSTextField>(field));
    sel::setFrame(field, NSMakeRect(0, 0, 1, 1));
    sel::setTextColor(field, sel::redColor(NSColor::classObject()));
    auto message = messageSent(monday);
    sel::setObjectValue(cell, message);
    EXPECT_EQ(sel::objectValue(cell), message.get());
    EXPECT_EQ(sel::frame(field), host::richTableDateFieldFrame);
    EXPECT_TRUE(sel::isEqual(sel::textColor(field), sel::textColor(NSColor::classObject())));
    sel::setObjectValue(cell, nil);
    EXPECT_EQ(toUTF8(sel::stringValue(field)), "");
    EXPECT_FALSE(sel::isHighlighted(cell));
    sel::setHighlighted(cell, YES);
    EXPECT_TRUE(sel::isHighlighted(cell));
  });
}

// 10.9's header controller fills its date field from the represented object's original message.
TEST(MessageListTexts, On10_9TheHeaderControllerFillsItsDateField) {
  inRelease(9, [] {
    setTheScene("de_DE");
    auto message = messageSent(monday);
    auto controller =
        rt::make<host::HeaderViewController>(host::HeaderViewController::classObject());
    sel::setRepresentedObject(controller, message);
    EXPECT_EQ(sel::representedObject(controller), message.get());
    expectViewerText(sel::attributedStringValue(sel::dateReceivedField(controller)),
                     "1. Juni 2015 um 14:30");
  });
}

// Up to 10.8 the header view keeps and shows what it is handed.
TEST(MessageListTexts, UpTo10_8TheHeaderViewShowsWhatItIsGiven) {
  inRelease(7, [] {
    expectTheReleasesTexts(true);
    auto view = rt::make<host::MessageHeaderView>(host::MessageHeaderView::classObject(),
                                                  sel::initWithFrame, host::messageHeaderFrame);
    auto given = NSAttributedString::make(
        "anything"_ns, NSDictionary::make({{NSForegroundColorAttributeName,
                                            sel::redColor(NSColor::classObject())}}));
    sel::setDateAttributedString(view, given);
    EXPECT_TRUE(sel::isEqual(sel::dateAttributedString(view), given));
    EXPECT_TRUE(sel::isEqual(sel::attributedStringValue(view->dateField), given));
  });
}
