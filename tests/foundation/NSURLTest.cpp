// URLs: file URLs from paths (escaped and decoded), parts of absolute URLs, refusal of non-URLs.
#include <gtest/gtest.h>

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"

// Checks NSURL through its selectors: a path or text becomes a URL, and its parts are read back as
// UTF-8 and compared, with escapes such as %20 kept in the absolute string but decoded in the
// path.
TEST(NSURL, FileURLsEscapeThePathAndGiveItBack) {
  id url = sel::fileURLWithPath(NSURL::classObject(),
                                NSString::make("/Users/me/Library/Mail/MPT/Action 1.plist"));
  ASSERT_TRUE(url);
  EXPECT_TRUE(sel::isFileURL(url));
  EXPECT_EQ(toUTF8(sel::absoluteString(url)), "file:///Users/me/Library/Mail/MPT/Action%201.plist");
  EXPECT_EQ(toUTF8(sel::path(url)), "/Users/me/Library/Mail/MPT/Action 1.plist");
  EXPECT_EQ(toUTF8(sel::lastPathComponent(url)), "Action 1.plist");
  EXPECT_EQ(toUTF8(sel::scheme(url)), "file");
}

TEST(NSURL, PartsOfAbsoluteURLs) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* path;
    const char* last;
  };
  // The path stops before the query and fragment, so ?v=2#top shows only in the absolute string.
  // FILE keeps its capitals, and /tmp/x/ loses its last slash, which leaves x as the last
  // component.
  const Case cases[] = {
      {"https://example.com/plugins/Deferro%20Mail.zip?v=2#top", "https",
       "/plugins/Deferro Mail.zip", "Deferro Mail.zip"},
      {"smtp://user@mail.example.com:587", "smtp", "", ""},
      {"mailto:someone@example.com", "mailto", "someone@example.com", "someone@example.com"},
      {"FILE:///tmp/x/", "FILE", "/tmp/x", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    id url = sel::URLWithString(NSURL::classObject(), NSString::make(c.text));
    // A nil URL ends the whole test here, so later rows and the host check don't run.
    ASSERT_TRUE(url);
    EXPECT_EQ(toUTF8(sel::scheme(url)), c.scheme);
    EXPECT_EQ(toUTF8(sel::path(url)), c.path);
    EXPECT_EQ(toUTF8(sel::lastPathComponent(url)), c.last);
    EXPECT_EQ(toUTF8(sel::absoluteString(url)), c.text);
  }
  // The host comes without the user before it or the port after it.
  EXPECT_EQ(toUTF8(sel::host(NSURL::make("smtp://user@mail.example.com:587"))), "mail.example.com");
}

TEST(NSURL, TextThatIsNotAnAbsoluteURLGivesNil) {
  // A scheme can't start with a digit, which rules out 1http, and a raw space isn't escaped on the
  // caller's behalf.
  for (const char* notURL : {"", "no scheme here", "/just/a/path", "1http://x", "http://a b"})
    EXPECT_EQ(sel::URLWithString(NSURL::classObject(), NSString::make(notURL)), nil) << notURL;
}
