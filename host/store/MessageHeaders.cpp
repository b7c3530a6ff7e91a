#include "host/store/MessageHeaders.h"

#include <algorithm>

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/store/MutableMessageHeaders.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"

namespace host {

// Registered at run time under the spellings of the release the host acts as.
Class MessageHeaders::classObject() {
  return hostClass("MessageHeaders");
}

rt::Ref<MessageHeaders> MessageHeaders::make(std::vector<HeaderField> fields,
                                             std::string lineBreak) {
  auto headers = rt::make<MessageHeaders>();
  if (!headers) return nullptr;
  headers->packed_ = packed(fields);
  headers->crlf_ = lineBreak == "\r\n";
  return headers;
}

const std::string& MessageHeaders::lineBreak() const {
  static const auto* const crlf = new std::string("\r\n");
  static const auto* const lf = new std::string("\n");
  return crlf_ ? *crlf : *lf;
}

std::string MessageHeaders::packed(const std::vector<HeaderField>& fields) {
  std::size_t size = 0;
  for (const HeaderField& field : fields) size += field.name.size() + field.rawValue.size() + 2;
  std::string packed;
  packed.reserve(size);
  for (const HeaderField& field : fields) {
    packed.append(field.name).append(1, ':');
    std::size_t value = packed.size();
    packed.append(field.rawValue).append(1, '\0');
    // A value made in memory may hold what no file could; a NUL would end it early.
    std::replace(packed.begin() + static_cast<std::ptrdiff_t>(value), packed.end() - 1, '\0', ' ');
  }
  return packed;
}

namespace {

// Calls `each(name, rawValue)` for every field of a packed block, in order, until it answers
// true.
template <typename Each>
void forEachField(std::string_view packed, Each each) {
  for (std::size_t at = 0; at < packed.size();) {
    std::size_t end = packed.find('\0', at);
    if (end == std::string_view::npos) end = packed.size();
    std::string_view field = packed.substr(at, end - at);
    std::size_t colon = field.find(':');
    if (each(field.substr(0, colon), field.substr(colon + 1))) return;
    at = end + 1;
  }
}

}  // namespace

std::vector<HeaderField> MessageHeaders::fields() const {
  std::vector<HeaderField> fields;
  forEachField(packed_, [&](std::string_view name, std::string_view value) {
    fields.push_back({std::string(name), std::string(value)});
    return false;
  });
  return fields;
}

std::optional<std::string> MessageHeaders::firstValue(std::string_view name) const {
  // A field's name ends at its first colon, so no name holds one.
  if (name.find(':') != std::string_view::npos) return std::nullopt;
  // Every row of a list and every header shown asks: only a field whose name has the length
  // asked for is looked at, and no field is split.
  const std::string_view packed = packed_;
  for (std::size_t at = 0; at < packed.size();) {
    std::size_t end = packed.find('\0', at);
    if (end == std::string_view::npos) end = packed.size();
    std::size_t colon = at + name.size();
    if (colon < end && packed[colon] == ':' && sameHeaderName(packed.substr(at, name.size()), name))
      return decodedHeaderValue(packed.substr(colon + 1, end - colon - 1));
    at = end + 1;
  }
  return std::nullopt;
}

NSString* MessageHeaders::firstHeaderForKey(NSString* key) const {
  if (!key) return nil;
  std::optional<std::string> value = firstValue(key->utf8());
  return value ? autoreleased(NSString::make(*value)) : nil;
}

id MessageHeaders::mutableCopy() const {
  return MutableMessageHeaders::make(fields(), lineBreak()).leak();
}

DEFERRO_HOST_CLASS(MessageHeaders) {
  return HostClassBuilder<MessageHeaders>(spec)
      .method<&MessageHeaders::firstHeaderForKey>(sel::firstHeaderForKey)
      .method<&MessageHeaders::mutableCopy>(sel::mutableCopy)
      .cls();
}

}  // namespace host
