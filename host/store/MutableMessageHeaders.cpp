/*
 * Edits an ordered list of header fields that is kept packed in one member. Each change unpacks
 * the list with fields(), alters that copy and packs the whole of it back into packed_, so a
 * change counts only once the last step has run. The runtime's setter turns its arguments into
 * UTF-8 and ends in setValue, where an absent text means removal.
 */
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
  headers->packed_ = packed(fields);
  // Only an exact "\r\n" sets the flag; every other string counts as not CRLF.
  headers->crlf_ = lineBreak == "\r\n";
  return headers;
}

void MutableMessageHeaders::setValue(std::string_view name, std::optional<std::string_view> text) {
  std::vector<HeaderField> all = fields();
  auto named = [&](const HeaderField& field) { return sameHeaderName(field.name, name); };
  auto first = std::find_if(all.begin(), all.end(), named);
  if (first == all.end()) {
    if (!text) return;
    all.push_back({std::string(name), encodedHeaderValue(name, *text, lineBreak())});
  } else {
    // Kept as an index because erasing invalidates the iterator. Nothing before the first match is
    // erased, so the index stays right: setting Subject in To, Subject, Cc, Subject gives place 1,
    // leaves To, Cc, and ends as To, Subject, Cc.
    std::size_t place = static_cast<std::size_t>(first - all.begin());
    std::erase_if(all, named);
    if (text)
      all.insert(all.begin() + static_cast<std::ptrdiff_t>(place),
                 {std::string(name), encodedHeaderValue(name, *text, lineBreak())});
  }
  packed_ = packed(all);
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
