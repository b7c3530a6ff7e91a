// URLs: file URLs from paths (escaped and decoded), parts of absolute URLs, refusal of non-URLs.
#include <gtest/gtest.h>

#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSString.h"

namespace {

std::string text(id string) { return toUTF8(string); }

}  // namespace

TEST(NSURL, FileURLsEscapeThePathAndGiveItBack) {
  id url = rt::msg<id>(NSURL::classObject(), "fileURLWithPath:"_sel,
                       NSString::make("/Users/me/Library/Mail/MPT/Action 1.plist").get());
  ASSERT_TRUE(url);
  EXPECT_TRUE(rt::msg<BOOL>(url, "isFileURL"_sel));
  EXPECT_EQ(text(rt::msg<NSString*>(url, "absoluteString"_sel)),
            "file:///Users/me/Library/Mail/MPT/Action%201.plist");
  EXPECT_EQ(text(rt::msg<NSString*>(url, "path"_sel)), "/Users/me/Library/Mail/MPT/Action 1.plist");
  EXPECT_EQ(text(rt::msg<NSString*>(url, "lastPathComponent"_sel)), "Action 1.plist");
  EXPECT_EQ(text(rt::msg<NSString*>(url, "scheme"_sel)), "file");
}

TEST(NSURL, PartsOfAbsoluteURLs) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* path;
    const char* last;
  };
  const Case cases[] = {
      {"https://example.com/plugins/Deferro%20Mail.zip?v=2#top", "https", "/plugins/Deferro Mail.zip",
       "Deferro Mail.zip"},
      {"smtp://user@mail.example.com:587", "smtp", "", ""},
      {"mailto:someone@example.com", "mailto", "someone@example.com", "someone@example.com"},
      {"FILE:///tmp/x/", "FILE", "/tmp/x", "x"},
  };
  for (const Case& c : cases) {
    id url = rt::msg<id>(NSURL::classObject(), "URLWithString:"_sel, NSString::make(c.text).get());
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(text(rt::msg<NSString*>(url, "scheme"_sel)), c.scheme) << c.text;
    EXPECT_EQ(text(rt::msg<NSString*>(url, "path"_sel)), c.path) << c.text;
    EXPECT_EQ(text(rt::msg<NSString*>(url, "lastPathComponent"_sel)), c.last) << c.text;
    EXPECT_EQ(text(rt::msg<NSString*>(url, "absoluteString"_sel)), c.text) << c.text;
  }
  EXPECT_EQ(text(rt::msg<NSString*>(NSURL::make("smtp://user@mail.example.com:587"), "host"_sel)),
            "mail.example.com");
}

TEST(NSURL, TextThatIsNotAnAbsoluteURLGivesNil) {
  for (const char* notURL : {"", "no scheme here", "/just/a/path", "1http://x", "http://a b"})
    EXPECT_EQ(rt::msg<id>(NSURL::classObject(), "URLWithString:"_sel,
                          NSString::make(notURL).get()),
              nil)
        << notURL;
}
