/*
 * Bridges object values and typed accessors by reading a method's recorded type encoding. The
 * encoding is split into single types, from which a setter's argument type is taken; the
 * conversion itself is left to the key-value coding sends. The value tests at the end treat nil as
 * no number, no string, but as null.
 */
#include "platform/appkit/BoxedSends.h"

#include <cctype>
#include <optional>
#include <vector>

#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/NSNull.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"

namespace appkit {
namespace {

// The encodings of a method's result, self, _cmd and arguments, one type each.
std::vector<std::string> typesOf(std::string_view text) {
  std::vector<std::string> types;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    // A pointer mark stays with the type it points to, so both count as one.
    if (text[i] == '^') ++i;
    if (i < text.size() && text[i] == '{') {
      // Braces are counted so that nested structures stay whole: "v@:{CGPoint=dd}" gives "v", "@",
      // ":" and "{CGPoint=dd}".
      int depth = 0;
      do {
        if (text[i] == '{') ++depth;
        if (text[i] == '}') --depth;
        ++i;
      } while (i < text.size() && depth > 0);
    } else {
      ++i;
    }
    types.emplace_back(text.substr(start, i - start));
  }
  return types;
}

std::vector<std::string> typesOfMethod(id receiver, SEL selector) {
  if (!receiver) return {};
  rt::Method* method = rt::instanceMethod(receiver->isa, selector);
  if (!method) return {};
  return typesOf(rt::typeEncodingOf(method));
}

}  // namespace

std::string setterName(std::string_view key) {
  std::string name = "set";
  name += key;
  // Index 3 is the key's first letter, just after "set". The cast is needed because toupper is
  // undefined for negative char values.
  if (!key.empty()) name[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  name += ':';
  return name;
}

std::string argumentEncoding(id receiver, SEL selector) {
  std::vector<std::string> types = typesOfMethod(receiver, selector);
  // Result, self, _cmd and one argument make four types, so the argument is at index 3.
  return types.size() == 4 ? types[3] : std::string();
}

bool sendBoxedSetter(id receiver, SEL setter, id value) {
  // Nibs and bindings say "no value" with nil: a scalar argument then gets zero.
  if (!value && argumentEncoding(receiver, setter) != "@") value = numberWithInteger(0);
  return kvc::sendSetter(receiver, setter, value);
}

bool sendBoxedGetter(id receiver, SEL getter, rt::Ref<NSObject>& out) {
  std::optional<id> value = kvc::sendGetter(receiver, getter);
  if (!value) return false;
  // Written only on success; a failed send leaves the caller's value as it was.
  out = *value;
  return true;
}

bool isNumber(id value) {
  return value && rt::isKindOf(value->isa, NSNumber::classObject());
}
bool isString(id value) {
  return value && rt::isKindOf(value->isa, NSString::classObject());
}
bool isNull(id value) {
  return !value || rt::isKindOf(value->isa, NSNull::classObject());
}

}  // namespace appkit
