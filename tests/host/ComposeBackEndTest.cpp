// The compose back end builds the outgoing message from the headers it is given, keeping their
// Date (the schedule's stamp) and every other field as it is, and adds only what is missing.
#include <gtest/gtest.h>

#include "host/classes/HostClasses.h"
#include "host/compose/ComposeBackEnd.h"
#include "host/store/MailStore.h"
#include "host/store/MutableMessageHeaders.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TimeTesting.h"

namespace {

// Builds messages through the host's selectors and checks both the fields they answer and their
// raw bytes. SetUp gives each test a new back end and a header set with From, To and Subject but
// no Date or Message-ID; a test changes the headers, calls build and reads the result with field.
// Release 7 is defined before the back end is made, since the profile decides which builder
// exists. The clock and time zone are process-wide, so TearDown restores them even when an
// assertion ends a test early.
class ComposeBackEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::defineHostClasses(*host::hostProfile(7));
    backEnd = rt::make<host::ComposeBackEnd>();
    headers = host::MutableMessageHeaders::make();
    headers->setValue("From", "Me <me@example.org>");
    headers->setValue("To", "you@example.net");
    headers->setValue("Subject", "Hello");
  }
  void TearDown() override { ProcessSettings::restoreSystemDefaults(); }

  // Through the builder of the release the host acts as (10.7: the one that hands over
  // ownership).
  rt::Ref<host::Message> build(NSString* text) {
    // The nil is the writer, NO says it is not a draft and YES asks for plain text. The result
    // already carries a reference for the caller, which adopt takes over.
    id made = sel::newOutgoingMessageUsingWriter(backEnd, nil, text, headers.get(), NO, YES);
    return rt::adopt(rt::cast<host::Message>(made));
  }
  std::string field(host::Message* message, const char* name) {
    return toUTF8(sel::firstHeaderForKey(sel::headers(message), NSString::make(name).get()));
  }

  rt::Ref<host::ComposeBackEnd> backEnd;
  rt::Ref<host::MutableMessageHeaders> headers;
};

TEST_F(ComposeBackEndTest, KeepsTheDateItIsGivenAndAddsWhatIsMissing) {
  headers->setValue("Date", "Sat, 6 Jul 2024 09:30:00 +0200");
  headers->setValue("DeferroDate", "Sat, 6 Jul 2024 09:30:00 +0200");
  auto message = build("See you.\n"_ns);
  ASSERT_TRUE(message);
  EXPECT_EQ(field(message, "Date"), "Sat, 6 Jul 2024 09:30:00 +0200");
  EXPECT_EQ(field(message, "DeferroDate"), "Sat, 6 Jul 2024 09:30:00 +0200");
  EXPECT_EQ(field(message, "MIME-Version"), "1.0");
  // The domain comes from the From address; the recipient's is example.net.
  EXPECT_TRUE(field(message, "Message-ID").ends_with("@example.org>"));
  EXPECT_EQ(message->bodyText(), "See you.\n");
  // The first 83 bytes are 26 for From, 20 for To, 15 for Subject and 22 up to the year's space.
  // They show the fields in the order they were set and the day still written as a single digit.
  EXPECT_EQ(message->rawBytes()->substr(0, 83),
            "From: Me <me@example.org>\nTo: you@example.net\nSubject: Hello\n"
            "Date: Sat, 6 Jul 2024 ");
  // Built, not stored.
  EXPECT_EQ(message->mailbox(), nullptr);
  // Empty until a store takes the message; the Outbox test below sees it filled.
  EXPECT_EQ(message->stableID(), "");
  // 09:30 at +0200 is 07:30 UTC, so the offset in the given Date is honoured.
  EXPECT_EQ(message->dateSentAsTimeIntervalSince1970(), 1720251000.0);
}

TEST_F(ComposeBackEndTest, ADateOfNowOnlyWhenTheHeadersHaveNone) {
  ProcessSettings::useVirtualClock(time_testing::utc(2024, 3, 1, 12));
  ProcessSettings::setDefaultTimeZoneName("Europe/Berlin");
  auto message = build("x"_ns);
  // Noon UTC is 13:00 in Berlin, which is at +0100 on 1 March. A generated date pads the day to
  // two digits, unlike the given one above.
  EXPECT_EQ(field(message, "Date"), "Fri, 01 Mar 2024 13:00:00 +0100");
}

TEST_F(ComposeBackEndTest, TheGivenFieldsReachTheFileAsTheyWereWithTheirLineBreaks) {
  // A folded encoded Subject, a repeated field in differing case and CRLF line breaks: each would
  // change if the fields were decoded, merged or written afresh.
  std::string source =
      "From: Me <me@example.org>\r\n"
      "Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\r\n =?utf-8?q?_aus_K=C3=B6ln?=\r\n"
      "X-Tag: one\r\nx-tag: two\r\n"
      "Message-ID: <kept@example.org>\r\n\r\nold body\r\n";
  host::MessageLayout layout = host::readMessage(source).value();
  headers = host::MutableMessageHeaders::make(layout.fields, layout.lineBreak);
  auto message = build("line one\nline two"_ns);
  std::string bytes = *message->rawBytes();
  // The whole original header block must come first, byte for byte; fields that are added can only
  // follow it.
  EXPECT_TRUE(bytes.starts_with(source.substr(0, layout.headerEnd))) << bytes;
  // The text's line feed becomes the CRLF of the headers, and no line break is added at the end.
  EXPECT_TRUE(bytes.ends_with("\r\n\r\nline one\r\nline two")) << bytes;
  EXPECT_EQ(field(message, "Message-ID"), "<kept@example.org>");
}

TEST_F(ComposeBackEndTest, TextBeyondAsciiOrLongLinesIsSentQuotedPrintable) {
  // The first literal is split because \x9F followed by e would be read as one longer hex escape.
  // The second text is plain ASCII, but its single line of 1200 characters exceeds the 998 that
  // mail allows.
  const std::string texts[] = {
      "Gr\xC3\xBC\xC3\x9F"
      "e aus K\xC3\xB6ln\n",
      std::string(1200, 'a')};
  for (const std::string& text : texts) {
    auto message = build(NSString::make(text).get());
    EXPECT_EQ(field(message, "Content-Transfer-Encoding"), "quoted-printable");
    EXPECT_EQ(field(message, "Content-Type"), "text/plain; charset=utf-8");
    // Reading the body undoes the encoding, so soft line breaks must not show in it.
    EXPECT_EQ(message->bodyText(), text);
    std::string bytes = *message->rawBytes();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  }
  EXPECT_EQ(field(build("plain"_ns), "Content-Transfer-Encoding"), "7bit");
}

TEST_F(ComposeBackEndTest, OnlyTheReleasesBuilderIsThereAndTheOriginalHeadersAreSettable) {
  EXPECT_TRUE(sel::newOutgoingMessageUsingWriter.isAnsweredBy(backEnd));
  // Asking for the other builder must fail, as a plug-in uses this answer to choose which method
  // to hook.
  EXPECT_FALSE(sel::outgoingMessageUsingWriter.isAnsweredBy(backEnd));
  EXPECT_EQ(sel::originalMessageHeaders(backEnd), nil);
  backEnd->setOriginalMessageHeaders(headers);
  EXPECT_EQ(sel::originalMessageHeaders(backEnd), headers.get());
}

TEST_F(ComposeBackEndTest, TheBuiltMessageIsTheObjectTheOutboxThenHolds) {
  TemporaryFolder home;
  NSUserDefaults::configure(home.root(), "com.apple.mail");
  auto store = host::MailStore::open(home.root()).value();
  auto message = build("queued"_ns);
  ASSERT_TRUE(store->storeMessage(message, store->mailbox(host::MailboxKind::outbox)).ok());
  // Compares pointers: the store keeps the very object it was given, not a copy read back from
  // disk.
  EXPECT_EQ(store->messagesIn(host::MailboxKind::outbox).front().get(), message.get());
  EXPECT_EQ(message->bodyText(), "queued");
  EXPECT_FALSE(message->stableID().empty());
  // A message already in one mailbox cannot be stored into a second.
  EXPECT_FALSE(store->storeMessage(message, store->mailbox(host::MailboxKind::drafts)).ok());
  // TearDown covers only ProcessSettings, so the defaults set above are reset here.
  NSUserDefaults::configure("", "");
}

}  // namespace
