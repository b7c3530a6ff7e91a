#include "host/store/MessageHeaders.h"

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
  headers->fields_ = std::move(fields);
  headers->lineBreak_ = std::move(lineBreak);
  return headers;
}

std::optional<std::string> MessageHeaders::firstValue(std::string_view name) const {
  for (const HeaderField& field : fields_)
    if (sameHeaderName(field.name, name)) return decodedHeaderValue(field.rawValue);
  return std::nullopt;
}

NSString* MessageHeaders::firstHeaderForKey(NSString* key) const {
  if (!key) return nil;
  std::optional<std::string> value = firstValue(key->utf8());
  return value ? autoreleased(NSString::make(*value)) : nil;
}

id MessageHeaders::mutableCopy() const {
  return MutableMessageHeaders::make(fields_, lineBreak_).leak();
}

DEFERRO_HOST_CLASS(MessageHeaders) {
  return HostClassBuilder<MessageHeaders>(spec)
      .method<&MessageHeaders::firstHeaderForKey>(sel::firstHeaderForKey)
      .method<&MessageHeaders::mutableCopy>(sel::mutableCopy)
      .cls();
}

}  // namespace host
