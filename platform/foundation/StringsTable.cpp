/*
 * Parses a table of strings from either a property list or text made of key and value pairs, and
 * looks keys up in it. parse chooses by the first bytes: property lists go through libplist in
 * propertyListEntries, other input is first decoded to UTF-16 and then read by StringsTableReader.
 * Both ways refuse the whole table on the first error rather than keep the entries before it. The
 * text way also reports the line of the error, counted from 1, with 0 meaning that no line is
 * known.
 */
#include "platform/foundation/StringsTable.h"

#include <plist/plist.h>

#include <memory>
#include <optional>

#include "platform/foundation/PropertyListNesting.h"
#include "platform/foundation/Unicode.h"

namespace {

struct Decoded {
  std::u16string text;
  std::size_t errorLine = 0;  // where the bytes stop being valid text; 0 when they are
};

// Strict UTF-8: a table with broken bytes is refused, not shown with replacement characters.
Decoded decodeUTF8(std::string_view bytes) {
  Decoded out;
  std::size_t line = 1;
  for (std::size_t i = 0; i < bytes.size();) {
    bool loneCR = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
    // The line is counted before the character is decoded, so an error is reported on the line it
    // stands in. CR LF counts once, at its LF.
    if (bytes[i] == '\n' || loneCR) ++line;
    std::optional<char32_t> c = unicode::nextCodePoint(bytes, i);
    if (!c) {
      out.errorLine = line;
      return out;
    }
    unicode::appendUTF16(out.text, *c);
  }
  return out;
}

Decoded decodeUTF16(std::string_view bytes, bool bigEndian) {
  Decoded out;
  // UTF-16 units take two bytes each, so an odd count means a broken file. It is refused before
  // any unit is decoded; the loop only finds the line to report.
  if (bytes.size() % 2 != 0) {
    // The last line is the one cut in half.
    std::size_t line = 1;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
      auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
      if (hi == 0 && lo == '\n') ++line;
    }
    out.errorLine = line;
    return out;
  }
  out.text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    auto first = static_cast<unsigned char>(bytes[i]);
    auto second = static_cast<unsigned char>(bytes[i + 1]);
    // The byte order is applied by hand, so the machine's own does not matter: the bytes 41 00
    // give 0x0041 in little-endian order.
    out.text.push_back(bigEndian ? static_cast<char16_t>(first << 8 | second)
                                 : static_cast<char16_t>(second << 8 | first));
  }
  return out;
}

Decoded decode(std::string_view bytes) {
  auto startsWith = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
  if (startsWith("\xEF\xBB\xBF")) return decodeUTF8(bytes.substr(3));
  if (startsWith("\xFF\xFE")) return decodeUTF16(bytes.substr(2), false);
  if (startsWith("\xFE\xFF")) return decodeUTF16(bytes.substr(2), true);
  return decodeUTF8(bytes);
}

bool looksLikePropertyList(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (bytes.substr(0, 6) == "bplist") return true;
  std::size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  bytes.remove_prefix(start);
  return bytes.substr(0, 5) == "<?xml" || bytes.substr(0, 6) == "<plist" ||
         bytes.substr(0, 9) == "<!DOCTYPE";
}

bool isBareCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c == u'.' || c == u'-';
}

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

// Reads `"key" = "value";` pairs, with comments, escapes and bare words, from decoded text.
class StringsTableReader {
 public:
  explicit StringsTableReader(std::u16string_view text) : text_(text) {}

  std::optional<StringsTable> read(std::size_t& errorLine) {
    StringsTable::Entries entries;
    for (;;) {
      if (!skipSpaceAndComments()) return failure(errorLine);
      // Input may end only here, between entries. Once a key has begun, reaching the end is an
      // error, as a semicolon is still due.
      if (atEnd()) return StringsTable(std::move(entries));
      std::u16string key, value;
      if (!readWord(key) || !skipSpaceAndComments() || atEnd()) return failure(errorLine);
      // `"key";` alone stands for a key that is its own translation.
      if (text_[pos_] == u';') {
        ++pos_;
        value = key;
      } else {
        if (text_[pos_] != u'=') return failure(errorLine);
        ++pos_;
        if (!skipSpaceAndComments() || !readWord(value) || !skipSpaceAndComments() || atEnd() ||
            text_[pos_] != u';')
          return failure(errorLine);
        ++pos_;
      }
      // A key given twice keeps its last value.
      entries.insert_or_assign(std::move(key), std::move(value));
    }
  }

 private:
  bool atEnd() const { return pos_ >= text_.size(); }

  std::optional<StringsTable> failure(std::size_t& errorLine) const {
    // A comment or string left open has stored its opening line; other errors are reported where
    // reading stopped.
    errorLine = errorLine_ ? errorLine_ : line_;
    return std::nullopt;
  }

  // A line ends with LF, CR LF, or a lone CR as older editors write it.
  bool endsLine(std::size_t at) const {
    return text_[at] == u'\n' ||
           (text_[at] == u'\r' && (at + 1 == text_.size() || text_[at + 1] != u'\n'));
  }

  // Used wherever the character may end a line; a plain ++pos_ elsewhere is limited to characters
  // that do not, so line_ stays right.
  void advance() {
    if (endsLine(pos_)) ++line_;
    ++pos_;
  }

  // False on a comment that never ends; its opening line is the one reported.
  bool skipSpaceAndComments() {
    while (!atEnd()) {
      char16_t c = text_[pos_];
      if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v' ||
          c == 0xFEFF) {
        advance();
      } else if (c == u'/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'/') {
        while (!atEnd() && !endsLine(pos_)) ++pos_;
      } else if (c == u'/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'*') {
        std::size_t opened = line_;
        pos_ += 2;
        while (!atEnd() &&
               !(text_[pos_] == u'*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'/'))
          advance();
        if (atEnd()) {
          errorLine_ = opened;
          return false;
        }
        pos_ += 2;
      } else {
        return true;
      }
    }
    return true;
  }

  // Appends to out, so the caller passes an empty string. A bare word needs at least one
  // character, while a quoted one may be empty.
  bool readWord(std::u16string& out) {
    if (atEnd()) return false;
    if (text_[pos_] == u'"') return readQuoted(out);
    while (!atEnd() && isBareCharacter(text_[pos_])) out.push_back(text_[pos_++]);
    return !out.empty();
  }

  bool readQuoted(std::u16string& out) {
    std::size_t opened = line_;
    ++pos_;
    while (!atEnd() && text_[pos_] != u'"') {
      if (text_[pos_] != u'\\') {
        out.push_back(text_[pos_]);
        advance();
        continue;
      }
      ++pos_;
      if (atEnd()) break;
      if (!readEscape(out)) return false;
    }
    if (atEnd()) {
      errorLine_ = opened;
      return false;
    }
    ++pos_;
    return true;
  }

  // After the backslash. An escape the format does not name stands for the character itself.
  bool readEscape(std::u16string& out) {
    char16_t c = text_[pos_];
    switch (c) {
      case u'n':
        out.push_back(u'\n');
        break;
      case u't':
        out.push_back(u'\t');
        break;
      case u'r':
        out.push_back(u'\r');
        break;
      case u'U':
      case u'u': {
        ++pos_;
        unsigned value = 0;
        int digits = 0;
        // Up to four hex digits make one UTF-16 unit: \U00e9 gives 14 * 16 + 9 = 233, "é". A
        // character above 0xFFFF is written as two such escapes, one per surrogate.
        for (; digits < 4 && !atEnd() && hexDigit(text_[pos_]) >= 0; ++digits, ++pos_)
          value = value * 16 + hexDigit(text_[pos_]);
        if (digits == 0) return false;
        out.push_back(static_cast<char16_t>(value));
        return true;
      }
      default:
        out.push_back(c);
        // The escaped character may be a line end, which has to be counted.
        advance();
        return true;
    }
    ++pos_;
    return true;
  }

  // Only a view: the decoded text has to outlive the reader, as the local in parse does.
  std::u16string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::size_t errorLine_ = 0;
};

namespace {

struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};

std::optional<StringsTable::Entries> propertyListEntries(std::string_view bytes) {
  if (bytes.size() > UINT32_MAX || !propertyListNestingWithin(bytes)) return std::nullopt;
  plist_t raw = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
  std::unique_ptr<void, PlistFree> root(raw);
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
  // Starts as an empty table, so a dictionary with no entries is a success and not nullopt.
  std::optional<StringsTable::Entries> result(std::in_place);
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(root.get(), &it);
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(root.get(), it, &key, &value);
    if (!value) {
      free(key);
      break;
    }
    uint64_t length = 0;
    const char* text =
        plist_get_node_type(value) == PLIST_STRING ? plist_get_string_ptr(value, &length) : nullptr;
    // decodeUTF8 builds its own string from the key, so libplist's copy can be freed right after.
    // The value's text belongs to the tree and is not freed here.
    Decoded decodedKey = decodeUTF8(key ? key : "");
    free(key);
    Decoded decodedValue = decodeUTF8(text ? std::string_view(text, length) : "");
    if (!text || decodedKey.errorLine || decodedValue.errorLine) {
      // One value that is not a string drops the whole table. The loop is left by break, not
      // return, so that the iterator is still freed.
      result.reset();
      break;
    }
    result->insert_or_assign(std::move(decodedKey.text), std::move(decodedValue.text));
  }
  free(it);
  return result;
}

}  // namespace

std::optional<StringsTable> StringsTable::parse(std::string_view bytes, std::size_t* errorLine) {
  std::size_t line = 0;
  std::optional<StringsTable> table;
  if (looksLikePropertyList(bytes)) {
    if (auto entries = propertyListEntries(bytes)) table = StringsTable(std::move(*entries));
  } else {
    Decoded decoded = decode(bytes);
    line = decoded.errorLine;
    if (!line) table = StringsTableReader(decoded.text).read(line);
  }
  // line is still 0 for a refused property list, so callers tell failure by the missing table, not
  // by the line.
  if (errorLine) *errorLine = table ? 0 : line;
  return table;
}

// The pointer leads into the table, so it is valid only while the table lives unchanged. A null
// result means the key is absent, which differs from an empty value.
const std::u16string* StringsTable::find(std::u16string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}
