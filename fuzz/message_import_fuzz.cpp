// Messages come from anywhere (an import, a file another program dropped into a mailbox): any
// bytes must be accepted or refused with a one-line reason, never crash, and an accepted message
// must keep its shape when a field is spliced into its header block, as the store does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/store/MessageParsing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  host::MessageReading reading = host::readMessage(bytes);
  if (!reading) {
    if (reading.reason().empty() || reading.reason().find('\n') != std::string::npos)
      __builtin_trap();
    return 0;
  }
  const host::MessageLayout& layout = *reading;
  if (layout.fields.empty() || layout.headerEnd > size) __builtin_trap();
  for (const host::HeaderField& field : layout.fields) {
    std::string value = host::decodedHeaderValue(field.rawValue);
    if (value.find('\n') != std::string::npos) __builtin_trap();
  }
  host::plainTextBody(bytes);

  std::string spliced(bytes.substr(0, layout.headerEnd));
  if (!layout.headerEndsWithLineBreak) spliced += layout.lineBreak;
  spliced += "Message-ID: " + host::newMessageID("") + layout.lineBreak;
  spliced += bytes.substr(layout.headerEnd);
  host::MessageReading again = host::readMessage(spliced);
  if (!again || again->fields.size() != layout.fields.size() + 1) __builtin_trap();
  for (std::size_t index = 0; index < layout.fields.size(); ++index)
    if (!(again->fields[index] == layout.fields[index])) __builtin_trap();
  return 0;
}
