#include "host/store/MutableMessageHeaders.h"

#include <algorithm>

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "platform/foundation/NSString.h"

namespace host {

// Registered at run time under the spellings of the release the host acts as.
Class MutableMessageHeaders::classObject() {
  return hostClass("MutableMessageHeaders");
}

rt::Ref<MutableMessageHeaders> MutableMessageHeaders::make(std::vector<HeaderField> fields,
                                                           std::string lineBreak) {
  auto headers = rt::make<MutableMessageHeaders>();
  if (!headers) return nullptr;
  headers->fields_ = std::move(fields);
  headers->lineBreak_ = std::move(lineBreak);
  return headers;
}

void MutableMessageHeaders::setValue(std::string_view name, std::optional<std::string_view> text) {
  auto named = [&](const HeaderField& field) { return sameHeaderName(field.name, name); };
  auto first = std::find_if(fields_.begin(), fields_.end(), named);
  if (first == fields_.end()) {
    if (text) fields_.push_back({std::string(name), encodedHeaderValue(name, *text, lineBreak_)});
    return;
  }
  std::size_t place = static_cast<std::size_t>(first - fields_.begin());
  std::erase_if(fields_, named);
  if (text)
    fields_.insert(fields_.begin() + static_cast<std::ptrdiff_t>(place),
                   {std::string(name), encodedHeaderValue(name, *text, lineBreak_)});
}

void MutableMessageHeaders::setHeaderForKey(id value, NSString* key) {
  if (!key) return;
  if (!value) return setValue(key->utf8(), std::nullopt);
  NSString* text = rt::cast<NSString>(value);
  if (text) setValue(key->utf8(), text->utf8());
}

DEFERRO_HOST_CLASS(MutableMessageHeaders) {
  return HostClassBuilder<MutableMessageHeaders>(spec)
      .method<&MutableMessageHeaders::setHeaderForKey>(sel::setHeader_forKey)
      .cls();
}

}  // namespace host
