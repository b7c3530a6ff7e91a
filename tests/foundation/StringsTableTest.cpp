// Strings tables: the text format in each encoding, its escapes and comments, property-list
// tables, and refusal of a table that does not read as a whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/StringsTable.h"
#include "tests/support/TextBytes.h"

using testing_support::utf16Bytes;

namespace {

// Parses strings tables from raw bytes and looks the entries up as UTF-16 text. One sample is
// encoded in several ways and must give the same entries each time, which separates faults in
// decoding from faults in the grammar. Refused tables are checked for the line reported as well as
// for the refusal, and property-list input goes through the same parse call. An absent key comes
// back as a marker text, so a failed comparison prints something readable.
std::u16string lookUp(const StringsTable& table, std::u16string_view key) {
  const std::u16string* value = table.find(key);
  return value ? *value : u"<absent>";
}

// Each entry exercises one rule: escapes for quotes, control characters and code units, words
// without quotes, a key with no value, and a key given twice. An entry added here also changes the
// count checked below.
const std::u16string sample =
    u"/* Dialog title\n   over two lines */\n"
    u"\"Send Later\" = \"Sp\u00e4ter senden\";\n"
    u"// a line comment with \"quotes\" = \"ignored\";\n"
    u"\"Quote \\\"this\\\"\" = \"Back\\\\slash\\tTab\\nNew\\rLine\";\n"
    u"\"Euro\" = \"\\U20AC \\u00e9\";\n"
    u"bare_key.name-1 = value_2;\n"
    u"\"Same\";\n"
    u"\"Twice\" = \"first\"; \"Twice\" = \"second\";\n";

// Takes the optional itself, so that a failed parse stops this function before the table is used.
// The assertion returns only from here, and the caller goes on to its next encoding.
void expectSampleEntries(const std::optional<StringsTable>& parsed) {
  ASSERT_TRUE(parsed);
  const StringsTable& table = *parsed;
  EXPECT_EQ(lookUp(table, u"Send Later"), u"Sp\u00e4ter senden");
  EXPECT_EQ(lookUp(table, u"Quote \"this\""), u"Back\\slash\tTab\nNew\rLine");
  EXPECT_EQ(lookUp(table, u"Euro"), u"\u20AC \u00e9");
  EXPECT_EQ(lookUp(table, u"bare_key.name-1"), u"value_2");
  // A key without an equals sign stands for itself.
  EXPECT_EQ(lookUp(table, u"Same"), u"Same");
  EXPECT_EQ(lookUp(table, u"Twice"), u"second");
  // The comment holds what looks like a full entry, so a reader that missed the slashes would find
  // this key.
  EXPECT_EQ(lookUp(table, u"a line comment with \"quotes\""), u"<absent>");
  // Six, not seven: the repeated key replaces its first value and adds no entry.
  EXPECT_EQ(table.entries().size(), 6u);
}

// Encodes by hand, so the expected bytes do not depend on the code under test. For U+00E9 the
// two-byte branch gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string utf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate takes the next unit with it, and the increment inside the sum skips that
    // unit in the loop. D83D DD50 gives 0x10000 + 0xF400 + 0x150 = 0x1F550.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The encoding comes from the byte-order mark, UTF-8 without one.
TEST(StringsTable, ReadsTheSameEntriesInEveryEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8", utf8(sample)},
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + utf8(sample)},
      {"UTF-16 little-endian", utf16Bytes(sample, false)},
      {"UTF-16 big-endian", utf16Bytes(sample, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectSampleEntries(StringsTable::parse(c.bytes));
  }
}

TEST(StringsTable, EscapedSurrogatePairMakesOneCharacter) {
  // Each escape yields one 16-bit unit. The two stay side by side in the value, which is how the
  // expected literal is stored too.
  auto parsed = StringsTable::parse("\"clock\" = \"\\UD83D\\UDD50\";");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(lookUp(*parsed, u"clock"), u"\U0001F550");
}

TEST(StringsTable, EmptyOrCommentOnlyTableIsValidAndEmpty) {
  // An empty table is a success with no entries, distinct from the empty optional of a refusal.
  // The last text is a byte-order mark alone, which must not be taken for a stray character.
  for (const char* text : {"", "  \n", "/* nothing */ // here\n", "\xEF\xBB\xBF"}) {
    auto parsed = StringsTable::parse(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_TRUE(parsed->entries().empty());
  }
}

TEST(StringsTable, MalformedTableIsRefusedWithTheLineOfTheFault) {
  struct Case {
    std::string text;
    std::size_t line;
  };
  const Case cases[] = {
      {"\"a\" = \"b\";\n\"c\" = \"d\"\n\"e\" = \"f\";", 3},  // missing semicolon, found on line 3
      {"\"a\" = \"b\";\n\"c\" \"d\";", 2},                   // missing equals sign
      {"\"a\" = ;", 1},                                      // missing value
      {"\"a\" = \"b\";\n\n\"c\" = \"unterminated;\n", 3},    // string never closed
      {"\"a\" = \"b\";\n/* never closed\n\"c\" = \"d\";", 2},
      {"\"a\" = \"b\"; = \"c\";", 1},  // no key
      {"\"a\" = \"\\U\";", 1},         // escape without digits
      {"key with space = \"b\";", 1},
      {"\"a\" = \"b\";\n\"bad\xC3\" = \"x\";", 2},  // cut UTF-8 sequence
      {"\"a\" = \"\xED\xA0\x80\";", 1},             // encoded surrogate
      {"\"a\" = \"b\"", 1},                         // ends before the semicolon
      {"\"a\" = \"b\";\n\"c\"", 2},
      {"// old editor\r\"a\" = \"b\";\r\n\"c\" = ;", 3},  // lone CR, then CR LF
      {"\"a\" = \"b\";\r\"\xFF\" = \"c\";", 2},
  };
  for (const Case& c : cases) {
    // Reset for every case, so a parse that sets no line cannot pass on the previous number.
    std::size_t line = 0;
    EXPECT_FALSE(StringsTable::parse(c.text, &line)) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
  }
}

TEST(StringsTable, OddLengthUTF16IsRefused) {
  std::string bytes = utf16Bytes(u"\"a\" = \"b\";\n\"c\" = \"d\";", false);
  // Cuts the final semicolon in half. The whole table is refused, although everything before that
  // unit reads well.
  bytes.pop_back();
  std::size_t line = 0;
  EXPECT_FALSE(StringsTable::parse(bytes, &line));
  EXPECT_EQ(line, 2u);
}

const char* const plistHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

TEST(StringsTable, PropertyListOfStringsIsATable) {
  // Entities and UTF-8 sequences are both decoded before lookup, so callers search with plain
  // characters.
  auto parsed = StringsTable::parse(std::string(plistHeader) +
                                    "<plist version=\"1.0\"><dict>"
                                    "<key>Send Later</key><string>Envoyer plus tard</string>"
                                    "<key>Caf\xC3\xA9</key><string>&lt;b&gt; &amp; more</string>"
                                    "</dict></plist>");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(lookUp(*parsed, u"Send Later"), u"Envoyer plus tard");
  EXPECT_EQ(lookUp(*parsed, u"Caf\u00e9"), u"<b> & more");
}

TEST(StringsTable, PropertyListThatIsNotADictionaryOfStringsIsRefused) {
  // The wrong root, a value that is not a string, and a cut file. One integer is enough to refuse
  // the table; it is neither skipped nor turned into text.
  for (std::string body : {
           "<plist version=\"1.0\"><array><string>a</string></array></plist>",
           "<plist version=\"1.0\"><dict><key>n</key><integer>3</integer></dict></plist>",
           "<plist version=\"1.0\"><dict><key>a</key><string>b</string>",  // truncated
       }) {
    EXPECT_FALSE(StringsTable::parse(plistHeader + body)) << body;
  }
}

}  // namespace
