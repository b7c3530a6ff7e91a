// Messages come from anywhere (an import, a file another program dropped into a mailbox): any
// bytes must be accepted or refused with a one-line reason, never crash, and an accepted message
// must keep its shape when a field is spliced into its header block, as the store does. What an
// import puts right must read as the store's form, with no header line beyond 998 octets, need
// nothing more when taken in again, and keep its body to the byte; queuing it must give it a
// Date and a Message-ID and change nothing else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/store/MessageParsing.h"

namespace {

bool isOneLine(const std::string& reason) {
  return !reason.empty() && reason.find('\n') == std::string::npos;
}

void checkRead(std::string_view bytes) {
  host::MessageReading reading = host::readMessage(bytes);
  if (!reading) {
    if (!isOneLine(reading.reason())) __builtin_trap();
    return;
  }
  const host::MessageLayout& layout = *reading;
  if (layout.fields.empty() || layout.headerEnd > bytes.size()) __builtin_trap();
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
}

bool hasLongHeaderLine(std::string_view bytes, std::size_t headerEnd) {
  std::size_t at = 0;
  while (at < headerEnd) {
    std::size_t newline = bytes.find('\n', at);
    std::size_t end =
        newline == std::string_view::npos || newline > headerEnd ? headerEnd : newline;
    std::size_t length = end - at;
    if (end > at && end < bytes.size() && bytes[end] == '\n' && bytes[end - 1] == '\r') --length;
    if (length > 998) return true;
    at = end + 1;
  }
  return false;
}

void checkImport(std::string_view bytes) {
  host::Outcome<host::AcceptedMessage> accepted = host::acceptMessage(bytes);
  if (!accepted) {
    if (!isOneLine(accepted.reason())) __builtin_trap();
    return;
  }
  const host::AcceptedMessage& message = *accepted;
  host::MessageReading reading = host::readMessage(message.bytes);
  if (!reading || !(reading->fields == message.layout.fields)) __builtin_trap();
  std::string_view body = std::string_view(message.bytes).substr(message.layout.headerEnd);
  if (!bytes.ends_with(body)) __builtin_trap();
  if (hasLongHeaderLine(message.bytes, message.layout.headerEnd)) __builtin_trap();
  host::Outcome<host::AcceptedMessage> again = host::acceptMessage(message.bytes);
  if (!again || again->bytes != message.bytes) __builtin_trap();

  host::AcceptedMessage queued =
      host::queuedForm(message, {"Mon, 02 Mar 2026 10:00:00 +0100", "<fuzz.queued@example.org>"});
  if (!host::hasValue(queued.layout, "Date") || !host::hasValue(queued.layout, "Message-ID"))
    __builtin_trap();
  if (!std::string_view(queued.bytes).ends_with(body)) __builtin_trap();
  std::size_t added = queued.layout.fields.size() - message.layout.fields.size();
  if (queued.layout.fields.size() < message.layout.fields.size() || added > 2) __builtin_trap();
  if (!host::readMessage(queued.bytes)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkRead(bytes);
  checkImport(bytes);
  return 0;
}
