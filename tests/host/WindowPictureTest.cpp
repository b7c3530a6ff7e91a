// The host's own windows as a person sees them: the compose window filled in through its
// controls, with its toolbar, the message list and the viewer. Every text fits in every language
// at both scales, and each window looks as its reference picture does. The host runs in a
// child process (see ComposeTestHost.h), on a clock that stands still.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/compose/Compose.h"
#include "host/compose/ComposeView.h"
#include "host/store/MailStore.h"
#include "host/viewer/MessageListWindow.h"
#include "host/viewer/MessageViewerWindow.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/UIDriver.h"
#include "platform/appkit/WindowRendering.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "tests/host/ComposeTestHost.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFitCheck.h"
#include "tests/support/TimeTesting.h"

using compose_testing::inRelease;
using compose_testing::store;
using testing_support::FitSubject;

namespace {

const std::vector<std::string> languages = {"en", "de", "fr", "es", "it"};

std::string received(const std::string& from, const std::string& subject, const std::string& date,
                     const std::string& text) {
  return "From: " + from + "\r\nTo: Me <me@example.org>\r\nSubject: " + subject +
         "\r\nDate: " + date + "\r\nMessage-ID: <" + subject.substr(0, 4) +
         "@example.net>\r\n\r\n" + text;
}

// Monday 2 March 2026, ten in the morning in UTC, in English as spoken in the United States;
// two messages in the Inbox.
void setTheScene() {
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("UTC"));
  ProcessSettings::setCurrentLocaleIdentifier("en_US");
  ProcessSettings::useVirtualClock(time_testing::utc(2026, 3, 2, 10, 0));
  host::Mailbox* inbox = store().mailbox(host::MailboxKind::inbox);
  for (const std::string& bytes :
       {received("Bob <bob@example.org>", "Minutes of the meeting",
                 "Fri, 27 Feb 2026 16:20:00 +0000", "Here they are.\r\n"),
        received("Carol <carol@example.net>", "Lunch on Thursday?",
                 "Mon, 2 Mar 2026 09:05:00 +0000",
                 "Hello,\r\n\r\nshall we have lunch on Thursday? The new place by the river "
                 "opens at noon, and I can book a table for two.\r\n\r\nCarol\r\n")})
    ASSERT_TRUE(store().storeMessage(host::Message::makeOutgoing(bytes), inbox));
}

// A new compose window filled in as a person fills it: recipients, copy, subject, text and a
// file attached.
FitSubject composeWindow(const std::string& attachment) {
  return {"the compose window", [attachment](const FitSubject::Look& look) {
            rt::Ref<NSObject> editor = host::openCompose({});
            host::ComposeDocument* document = host::composeDocumentOf(editor);
            ASSERT_TRUE(document && document->view());
            host::ComposeView* view = document->view();
            UIDriver::type(view->toField(), "Bob <bob@example.org>, carol@example.net"_ns);
            UIDriver::type(view->ccField(), "dan@example.com"_ns);
            UIDriver::type(view->subjectField(), "The minutes, a little later"_ns);
            UIDriver::type(view->bodyField(),
                           "Bob, here are the minutes of this morning's meeting.\n\nAda"_ns);
            ASSERT_TRUE(document->attach(attachment));
            look(rt::cast<NSWindow>(sel::window(editor)));
            sel::close(editor);
          }};
}

FitSubject messageList() {
  return {"the message list", [](const FitSubject::Look& look) {
            auto list = host::MessageListWindow::make(store().mailbox(host::MailboxKind::inbox));
            look(list->window());
          }};
}

FitSubject viewer() {
  return {"the viewer", [](const FitSubject::Look& look) {
            auto messages = store().messagesIn(host::MailboxKind::inbox);
            ASSERT_FALSE(messages.empty());
            host::MessageViewerWindow window(messages.back());
            look(window.window());
          }};
}

std::string writtenAttachment(const TemporaryFolder& folder) {
  std::string path = folder.path("minutes.pdf");
  std::ofstream(path) << "%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n";
  return path;
}

}  // namespace

TEST(HostWindows, EveryTextFitsInEveryLanguageAtBothScales) {
  inRelease(8, [] {
    setTheScene();
    TemporaryFolder files;
    std::vector<std::string> drawn = testing_support::expectTextsFit(
        {composeWindow(writtenAttachment(files)), messageList(), viewer()}, languages, {1, 2});
    EXPECT_EQ(drawn.size(), 3u * languages.size() * 2u);
  });
}

TEST(HostWindows, TheComposeWindowTheListAndTheViewerLookAsTheirPictures) {
  inRelease(8, [] {
    setTheScene();
    TemporaryFolder files;
    std::string attachment = writtenAttachment(files);
    auto picture = [](const std::string& name) {
      return [name](NSWindow* window) {
        testing_support::expectMatchesGolden(appkit::renderWindow(window, 1), name);
      };
    };
    for (const char* language : {"en", "de"}) {
      ProcessSettings::setPreferredLanguages({language});
      composeWindow(attachment).open(picture(std::string("compose-") + language));
    }
    ProcessSettings::setPreferredLanguages({"en"});
    messageList().open(picture("list-en"));
    viewer().open(picture("viewer-en"));
  });
}
