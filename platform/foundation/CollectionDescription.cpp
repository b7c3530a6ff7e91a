/*
 * Builds the text by recursion onto the end of one string: append writes strings itself, descends
 * into arrays and dictionaries, and asks other objects for their description.
 */
#include "platform/foundation/CollectionDescription.h"

#include <cctype>

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"

namespace collection_description {
namespace {

bool readsAsOneWord(const std::string& text) {
  if (text.empty()) return false;
  // Unsigned, since isalnum must not get a negative value; bytes from 0x80 up count as word
  // characters, so accented UTF-8 letters alone bring no quotes.
  for (unsigned char c : text)
    if (!(std::isalnum(c) || c == '_' || c == '.' || c == '$' || c == '/' || c >= 0x80))
      return false;
  return true;
}

void appendString(std::string& out, const std::string& text) {
  if (readsAsOneWord(text)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  out += '"';
}

}  // namespace

// The caller has already placed the first line, so indent shifts only the later ones. From indent
// 0, elements start at column 4; a nested array's elements start at 8 and its closing bracket at
// 4.
void append(std::string& out, id object, int indent) {
  std::string inner(indent + 4, ' ');
  if (auto* string = rt::dynamicCast<NSString>(object)) {
    appendString(out, string->utf8());
  } else if (auto* array = rt::dynamicCast<NSArray>(object)) {
    out += "(\n";
    for (NSUInteger i = 0; i < array->count(); ++i) {
      out += inner;
      append(out, array->objectAtIndex(i), indent + 4);
      out += i + 1 < array->count() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + ")";
  } else if (auto* dictionary = rt::dynamicCast<NSDictionary>(object)) {
    out += "{\n";
    for (const auto& entry : *dictionary) {
      out += inner;
      append(out, entry.key, indent + 4);
      out += " = ";
      append(out, entry.value, indent + 4);
      out += ";\n";
    }
    out += std::string(indent, ' ') + "}";
  } else if (object) {
    out += toUTF8(sel::description(object));
  } else {
    out += "(null)";
  }
}

}  // namespace collection_description
