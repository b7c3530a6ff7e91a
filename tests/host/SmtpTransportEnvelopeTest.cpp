// The envelope an SMTP delivery takes from a message's header, and the bytes it transmits: every
// address of the address fields however they are written, and no Bcc field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/transport/Envelope.h"

namespace {

std::string withBody(const std::string& header) {
  return header + "\r\nTo: in-the-body@example.org\r\n";
}

}  // namespace

TEST(SmtpTransportEnvelope, TakesTheSenderAndEveryRecipientFromTheAddressFields) {
  struct Case {
    const char* what;
    std::string header;
    std::string sender;
    std::vector<std::string> recipients;
  };
  const Case cases[] = {
      {"To, Cc and Bcc in the order of the header",
       "From: Ann <ann@example.org>\r\nBcc: bcc@example.org\r\nTo: to@example.org\r\n"
       "Cc: cc@example.org\r\n",
       "ann@example.org",
       {"bcc@example.org", "to@example.org", "cc@example.org"}},
      {"Sender before From",
       "From: boss@example.org, deputy@example.org\r\nSender: assistant@example.org\r\n"
       "To: to@example.org\r\n",
       "assistant@example.org",
       {"to@example.org"}},
      {"groups, quoted commas, encoded words, comments, folding",
       "From: =?utf-8?q?J=C3=BCrgen?= <juergen@example.org>\r\n"
       "To: Team: a@example.org, \"Doe, Carl\" <carl@example.org>;,\r\n"
       "\t(the office) b@example.org,\r\n \"Mail <fake@example.org>\" <real@example.org>\r\n",
       "juergen@example.org",
       {"a@example.org", "carl@example.org", "b@example.org", "real@example.org"}},
      {"names in any case, repeated fields, each address once",
       "FROM: ann@example.org\r\nTO: x@example.org\r\nto: y@example.org\r\n"
       "cC : x@example.org, y@example.org\r\nBCC: z@example.org\r\n",
       "ann@example.org",
       {"x@example.org", "y@example.org", "z@example.org"}},
      {"an internationalized domain in its ASCII form",
       "From: ann@example.org\r\nTo: leser@b\xC3\xBC"
       "cher.example\r\n",
       "ann@example.org",
       {"leser@xn--bcher-kva.example"}},
  };
  for (const Case& c : cases) {
    auto envelope = host::Envelope::of(withBody(c.header));
    ASSERT_TRUE(envelope.ok()) << c.what << ": " << envelope.reason();
    EXPECT_EQ(envelope->sender, c.sender) << c.what;
    // Compares order and number too, so a duplicate or an address from the body fails here.
    EXPECT_EQ(envelope->recipients, c.recipients) << c.what;
  }
}

TEST(SmtpTransportEnvelope, AMessageWithoutSenderOrRecipientsOrWithAnUnsafeAddressIsAProblem) {
  struct Case {
    std::string header;
    std::string problem;
  };
  const Case cases[] = {
      {"To: to@example.org\r\n", "the message names no sender (no address in Sender or From)"},
      {"From: Nobody\r\nTo: to@example.org\r\n",
       "the address \"Nobody\" is not of the form user@domain"},
      {"From: ann@example.org\r\nTo: to@example.org, bob\r\n",
       "the address \"bob\" is not of the form user@domain"},
      {"From: ann@example.org\r\nTo: undisclosed-recipients:;\r\n",
       "the message names no recipient (no address in To, Cc or Bcc)"},
      {"From: ann@example.org\r\nX-To: to@example.org\r\n",
       "the message names no recipient (no address in To, Cc or Bcc)"},
      {"From: ann@example.org\r\nTo: \"a\x01\"@example.org\r\n",
       "an address of the message has characters that SMTP cannot carry"},
  };
  for (const Case& c : cases) {
    auto envelope = host::Envelope::of(withBody(c.header));
    // An accepted message gives an empty string, which differs from every expected problem, and
    // the reason is asked for only when there is one.
    EXPECT_EQ(envelope ? std::string() : envelope.reason(), c.problem) << c.header;
  }

  // A bare CR inside a field must not reach an SMTP command, where it could end the line.
  auto recipients = host::envelopeRecipients(
      withBody("From: ann@example.org\r\nTo: to@example.org\rRCPT TO:<evil@example.org>\r\n"));
  // Whichever addresses are found in the field, none may carry a line break.
  for (const std::string& address : recipients)
    EXPECT_EQ(address.find_first_of("\r\n"), std::string::npos) << address;
}

// A Bcc field goes together with its folded lines, those that start with a space or a tab, so the
// first field of the second case takes three lines with it. The search ends at the empty line,
// which is why "Bcc:" in a body stays. When the last field has no line break, the break of the
// line before is kept: "To: d@x\r\n".
TEST(SmtpTransportEnvelope, RemovesEveryBccFieldAndNothingElse) {
  struct Case {
    const char* what;
    std::string message;
    std::string sent;
  };
  const Case cases[] = {
      {"one line", "From: a@x\r\nBcc: b@x\r\nTo: c@x\r\n\r\nBody\r\n",
       "From: a@x\r\nTo: c@x\r\n\r\nBody\r\n"},
      {"folded with spaces and tabs, any case, space before the colon, several fields",
       "BCC: b@x,\r\n  c@x,\r\n\td@x\r\nTo: e@x\r\nbcc : f@x\r\n\r\nBody\r\n",
       "To: e@x\r\n\r\nBody\r\n"},
      {"last field of the header", "From: a@x\r\nBcc: b@x,\r\n c@x\r\n\r\nBody\r\n",
       "From: a@x\r\n\r\nBody\r\n"},
      {"fields that only look alike, and the body, untouched",
       "X-Bcc: b@x\r\nBcc-Note: c\r\nTo: d@x\r\n\r\nBcc: body@x\r\n continued\r\n",
       "X-Bcc: b@x\r\nBcc-Note: c\r\nTo: d@x\r\n\r\nBcc: body@x\r\n continued\r\n"},
      {"bare line feeds", "From: a@x\nBcc: b@x,\n c@x\nTo: d@x\n\nBody\n",
       "From: a@x\nTo: d@x\n\nBody\n"},
      {"a header without a body or a final line break", "To: d@x\r\nBcc: b@x", "To: d@x\r\n"},
      {"an empty Bcc", "To: d@x\r\nBcc:\r\n\r\n", "To: d@x\r\n\r\n"},
  };
  // The whole message is compared, so a changed line break or a lost empty line would show.
  for (const Case& c : cases) EXPECT_EQ(host::withoutBcc(c.message), c.sent) << c.what;
}
