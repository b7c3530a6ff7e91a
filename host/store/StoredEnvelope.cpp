/*
 * Rewrites a message's header by parsing it with readMessage, writing the kept fields out again
 * and joining the untouched remainder on. Dropping the stored envelope is the same rewrite with
 * two names to remove and nothing to add.
 */
#include "host/store/StoredEnvelope.h"

#include <algorithm>

namespace host {

bool isStoredEnvelopeField(std::string_view name) {
  return sameHeaderName(name, storedSenderField) || sameHeaderName(name, storedRecipientsField);
}

Outcome<std::string> withHeaderFields(std::string_view bytes,
                                      const std::vector<std::string_view>& removed,
                                      const std::vector<HeaderField>& added) {
  MessageReading reading = readMessage(bytes);
  if (!reading) return failure("not a message: " + reading.reason());
  const MessageLayout& layout = *reading;
  std::string header;
  for (const HeaderField& field : layout.fields) {
    bool drop = std::any_of(removed.begin(), removed.end(), [&](std::string_view name) {
      return sameHeaderName(field.name, name);
    });
    // The last field gets a line break too, even if the message ended without one, so an added
    // field starts on its own line.
    if (!drop)
      header.append(field.name).append(":").append(field.rawValue).append(layout.lineBreak);
  }
  for (const HeaderField& field : added)
    header.append(field.name).append(":").append(field.rawValue).append(layout.lineBreak);
  // The remainder starts with the empty line that ends the header, if there is one, so none is
  // written here.
  return header + std::string(bytes.substr(layout.headerEnd));
}

Outcome<std::string> withoutStoredEnvelope(std::string_view bytes) {
  return withHeaderFields(bytes, {storedSenderField, storedRecipientsField}, {});
}

}  // namespace host
