// A compose window reopened on a stored message, edited as a person edits it and saved: what the
// person changed is written anew, everything else stays as the stored file had it (the other
// MIME parts, the header fields), an HTML alternative of an edited text goes, and a message
// whose text cannot be found in its MIME structure is refused rather than emptied.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "host/compose/Compose.h"
#include "host/store/MailStore.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/NSString.h"
#include "tests/host/ComposeTestHost.h"
#include "tests/support/TemporaryFolder.h"

using compose_testing::inRelease;
using compose_testing::store;
using host::MailboxKind;

namespace {

// Ends without a Content-Type and without the empty line, so that each case can add its own. The
// encoded Cc shows whether a save leaves the raw spelling of a field alone.
const std::string head =
    "From: Me <me@example.org>\nTo: you@example.net\nCc: =?utf-8?q?J=C3=B6rg?= <j@example.net>\n"
    "Subject: Kept\nX-Kept: yes\nMessage-ID: <kept@example.org>\nMIME-Version: 1.0\n";

// Has no line break at its end, since the break before a boundary line belongs to the boundary;
// the cases add it with "\n--m1".
const std::string pdfPart =
    "Content-Type: application/pdf\nContent-Disposition: attachment; filename=\"scan.pdf\"\n"
    "Content-Transfer-Encoding: base64\n\nJVBERi0xLjQKJcfsj6IK";

using Edit = std::function<void(host::ComposeView*, host::ComposeDocument*)>;

// Makes an edit that types into the body field, where the typed text takes the place of the old
// one. The text is captured by value because the edit runs long after this function has returned.
Edit typing(std::string text) {
  return [text](host::ComposeView* view, host::ComposeDocument*) {
    UIDriver::type(view->bodyField(), NSString::make(text));
  };
}

// One round of storing, reopening, editing and saving. The kept and gone strings are searched for
// in the raw bytes of the saved file, while the text is compared after decoding.
struct EditCase {
  const char* what;
  std::string stored;
  Edit edit;
  std::string text;               // the saved message's text, as a window would show it
  std::vector<std::string> kept;  // what the saved file holds as it was
  std::vector<std::string> gone;  // what it no longer holds
};

// An edited text part gets the charset utf-8 and a transfer encoding that suits the new text (7bit
// for "New.", quoted-printable for "Grüße") and keeps its other fields, such as
// Content-Disposition. Parts nobody touched, the preamble and the epilogue must come through
// unchanged.
TEST(ReopenedMessages, WhatThePersonEditsIsWrittenAnewAndTheRestStaysByteForByte) {
  TemporaryFolder files;
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a case attaches it.
  std::ofstream(files.path("notes.txt")) << "notes\n";
  // In the expected bytes "New.\n" is followed by one more line break, the boundary's own; without
  // it the text would read back as "New.". Text typed with "\n" is stored with the line breaks of
  // its file, so "One.\nTwo.\n" becomes CRLF lines in the CRLF message.
  const EditCase cases[] = {
      {"a text beside an attachment",
       head +
           "Content-Type: multipart/mixed; boundary=\"m1\"\n\nA preamble.\n--m1\n"
           "Content-Type: text/plain; charset=us-ascii\nContent-Disposition: inline\n\nOld.\n"
           "--m1\n" +
           pdfPart + "\n--m1--\nAn epilogue.\n",
       typing("New.\n"),
       "New.\n",
       {head + "Content-Type: multipart/mixed; boundary=\"m1\"\n",
        "\n\nA preamble.\n--m1\n"
        "Content-Type: text/plain; charset=utf-8\nContent-Disposition: inline\n"
        "Content-Transfer-Encoding: 7bit\n\nNew.\n\n--m1\n" +
            pdfPart + "\n--m1--\nAn epilogue.\n"},
       {"Old."}},
      {"a text with an HTML alternative, at the top",
       head +
           "Content-Type: multipart/alternative; boundary=a1\n\n--a1\nContent-Type: text/plain\n\n"
           "Old.\n--a1\nContent-Type: text/html\n\n<p>Old.</p>\n--a1--\n",
       typing("Gr\xC3\xBC\xC3\x9F"
              "e.\n"),
       "Gr\xC3\xBC\xC3\x9F"
       "e.\n",
       {head + "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: "
               "quoted-printable\n"},
       {"<p>", "multipart/alternative", "Old."}},
      {"a text with an HTML alternative, beside an attachment",
       head +
           "Content-Type: multipart/mixed; boundary=m2\n\n--m2\n"
           "Content-Type: multipart/alternative; boundary=a2\n\n--a2\nContent-Type: text/plain\n\n"
           "Old.\n--a2\nContent-Type: text/html\n\n<p>Old.</p>\n--a2--\n\n--m2\n" +
           pdfPart + "\n--m2--\n",
       typing("New.\n"),
       "New.\n",
       {"\n\n--m2\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 7bit\n\n"
        "New.\n\n--m2\n" +
        pdfPart + "\n--m2--\n"},
       {"<p>", "--a2", "Old."}},
      {"a text of CRLF lines beside an attachment",
       "From: me@example.org\r\nTo: you@example.net\r\nMIME-Version: 1.0\r\n"
       "Content-Type: multipart/mixed; boundary=m5\r\n\r\n--m5\r\nContent-Type: text/plain\r\n\r\n"
       "Old.\r\n--m5\r\nContent-Type: image/png\r\n\r\nPNG\r\n--m5--\r\n",
       typing("One.\nTwo.\n"),
       "One.\r\nTwo.\r\n",
       {"\r\n\r\n--m5\r\nContent-Type: text/plain; charset=utf-8\r\n"
        "Content-Transfer-Encoding: 7bit\r\n\r\nOne.\r\nTwo.\r\n\r\n--m5\r\n"
        "Content-Type: image/png\r\n\r\nPNG\r\n--m5--\r\n"},
       {"Old."}},
      {"a text added to a message of files alone",
       head + "Content-Type: multipart/mixed; boundary=m3\n\n--m3\n" + pdfPart + "\n--m3--\n",
       typing("Added.\n"),
       "Added.\n",
       {"--m3\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 7bit\n\nAdded.\n"
        "\n--m3\n" +
        pdfPart + "\n--m3--\n"},
       {}},
      {"a file attached to a message of parts, which a second save does not attach again",
       head +
           "Content-Type: multipart/mixed; boundary=m4\n\n--m4\nContent-Type: text/plain\n\n"
           "Same.\n--m4\n" +
           pdfPart + "\n--m4--\n",
       [&files](host::ComposeView*, host::ComposeDocument* document) {
         // A failed ASSERT here leaves only this lambda, and the loop below goes on to its own
         // save.
         ASSERT_TRUE(document->attach(files.path("notes.txt")).ok());
         // The first of two saves; the loop makes the second, which must not add the file again.
         ASSERT_TRUE(document->saveAsDraft());
       },
       "Same.",
       {"--m4\nContent-Type: text/plain\n\nSame.\n--m4\n" + pdfPart + "\n--m4\nContent-Type: ",
        "filename=notes.txt"},
       {}},
      {"recipients and subject changed, an envelope that no longer fits dropped",
       head + "Deferro-Envelope-From: <me@example.org>\nDeferro-Envelope-To: <old@example.net>\n"
              "Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: 8bit\n\n"
              "D\xE9j\xE0 vu.\n",
       [](host::ComposeView* view, host::ComposeDocument*) {
         // Changing the recipients is what makes the stored envelope fields go. The body field is
         // left alone, so the Latin-1 bytes (E9 for "é") and their charset must stay as they were.
         UIDriver::type(view->toField(), "Other <other@example.net>"_ns);
         UIDriver::type(view->subjectField(), "Changed"_ns);
       },
       "D\xC3\xA9j\xC3\xA0 vu.\n",
       {"From: Me <me@example.org>\nTo: Other <other@example.net>\n"
        "Cc: =?utf-8?q?J=C3=B6rg?= <j@example.net>\nSubject: Changed\nX-Kept: yes\n",
        "Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: 8bit\n",
        "\n\nD\xE9j\xE0 vu.\n"},
       {"Deferro-Envelope", "you@example.net"}},
      {"a From of an address of no account here",
       "From: Someone <someone@example.com>\nTo: you@example.net\nSubject: Whose\n\nText.\n",
       [](host::ComposeView*, host::ComposeDocument*) {},
       "Text.\n",
       {"From: me@example.org\nTo: you@example.net\nSubject: Whose\n"},
       {"someone@example.com"}},
  };
  // All cases share one store, and a failed ASSERT inside the lambda ends it together with the
  // cases that remain.
  inRelease(10, [&] {
    for (const EditCase& c : cases) {
      SCOPED_TRACE(c.what);
      // Imported as a draft, so that the save has a stored message to replace.
      auto stored = store().importMessage(c.stored, MailboxKind::drafts);
      ASSERT_TRUE(stored.ok()) << stored.reason();
      auto editor = host::reopenCompose(*stored);
      host::ComposeDocument* document = host::composeDocumentOf(editor);
      ASSERT_TRUE(document && document->view());
      c.edit(document->view(), document);
      // Gives an empty reference when the save is refused; the document then holds the reason.
      rt::Ref<host::Message> saved = document->saveAsDraft();
      ASSERT_TRUE(saved) << document->refusal();
      // Bytes that cannot be read become an empty string, which fails at the kept strings, as
      // every case lists at least one.
      std::string bytes = saved->rawBytes().value_or("");
      // The text as decoded from the saved message: "Grüße" in UTF-8 here, though the file holds
      // it as quoted-printable.
      EXPECT_EQ(saved->bodyText(), c.text) << bytes;
      for (const std::string& kept : c.kept)
        EXPECT_NE(bytes.find(kept), std::string::npos) << kept << "\nnot in\n" << bytes;
      for (const std::string& gone : c.gone)
        EXPECT_EQ(bytes.find(gone), std::string::npos) << gone << "\nstill in\n" << bytes;
      // The first and the last place are the same when the name occurs once, and also when it does
      // not occur at all (both npos), so the check can run for every case. That the file is there
      // at all is asked by the kept strings of its own case.
      EXPECT_EQ(bytes.find("filename=notes.txt"), bytes.rfind("filename=notes.txt"))
          << "attached twice";
      // A save takes the place of the draft it was opened from, also when it is the second save.
      EXPECT_EQ(store().messagesIn(MailboxKind::drafts).size(), 1u)
          << "the reopened draft did not give way";
      // Empties the drafts for the next case, whose count of one would otherwise be wrong.
      ASSERT_TRUE(store().removeMessage(saved).ok());
    }
  });
}

// GMime reads a text out of a multipart that never closes; the window shows it, but where it
// stands in the bytes cannot be told, so an edited text is refused and the draft left as it was.
TEST(ReopenedMessages, AnEditedTextThatCannotBeFoundInTheStructureIsRefusedAndNothingIsLost) {
  for (int release : {10, 11}) {
    inRelease(release, [] {
      // The line "--c--" that would end the multipart is left out on purpose; everything else
      // about the message is well formed.
      const std::string unclosed =
          head +
          "Content-Type: multipart/mixed; boundary=c\n\n--c\nContent-Type: text/plain\n\n"
          "Open.\n--c\nContent-Type: application/octet-stream\n\nAAAA\n";
      auto stored = store().importMessage(unclosed, MailboxKind::drafts);
      ASSERT_TRUE(stored.ok()) << stored.reason();
      auto editor = host::reopenCompose(*stored);
      host::ComposeDocument* document = host::composeDocumentOf(editor);
      // Makes sure the window does show the text, so that the refusal below comes from saving the
      // edit and not from a failure to read the message.
      ASSERT_EQ(document->fields().body, "Open.");
      UIDriver::type(document->view()->bodyField(), "Edited.\n"_ns);
      EXPECT_FALSE(document->saveAsDraft());
      // Sending needs the edited text in the bytes just as saving does, so it is refused too, and
      // the outbox must stay empty.
      EXPECT_FALSE(document->send());
      // Read after both attempts; the reason names the cause and, as checked next, stays on one
      // line.
      EXPECT_NE(host::lastRefusal(editor).find("no closing boundary"), std::string::npos)
          << host::lastRefusal(editor);
      EXPECT_EQ(host::lastRefusal(editor).find('\n'), std::string::npos);
      auto drafts = store().messagesIn(MailboxKind::drafts);
      // Must hold before the first draft is looked at, as an empty list has no element 0.
      ASSERT_EQ(drafts.size(), 1u);
      // Compared as a whole: neither the typed text nor a rewritten header may have reached the
      // stored draft.
      EXPECT_EQ(drafts[0]->rawBytes(), unclosed);
      EXPECT_TRUE(store().messagesIn(MailboxKind::outbox).empty());
    });
  }
}

}  // namespace
