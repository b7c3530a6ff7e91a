#include "host/compose/ComposeBackEnd.h"

#include <algorithm>

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/store/MutableMessageHeaders.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/TimeZoneRules.h"

namespace host {
namespace {

// RFC 5322's limit on a line; a longer one must be encoded.
constexpr std::size_t longestLine = 998;

// The text with each of its line breaks (CRLF, CR or LF) written as `lineBreak`.
std::string withLineBreaks(std::string_view text, std::string_view lineBreak) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' || text[at] == '\n') {
      result.append(lineBreak);
      if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    } else {
      result += text[at];
    }
  }
  return result;
}

bool needsEncoding(std::string_view text) {
  std::size_t lineLength = 0;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
    lineLength = c == '\n' ? 0 : lineLength + 1;
    if (lineLength > longestLine) return true;
  }
  return false;
}

std::string nowAsDateValue() {
  double now = Clock::now();
  return headerDateText(now + Clock::referenceDateFrom1970,
                        ProcessSettings::defaultTimeZone()->secondsFromGMT(now));
}

}  // namespace

// Registered at run time under the spellings of the release the host acts as.
Class ComposeBackEnd::classObject() {
  return hostClass("ComposeBackEnd");
}

rt::Ref<Message> ComposeBackEnd::outgoingMessage(MessageHeaders* headers, std::string_view text) {
  auto fields = headers ? MutableMessageHeaders::make(headers->fields(), headers->lineBreak())
                        : MutableMessageHeaders::make();
  if (!fields) return nullptr;
  const std::string& lineBreak = fields->lineBreak();
  if (!fields->firstValue("Date")) fields->setValue("Date", nowAsDateValue());
  if (!fields->firstValue("Message-ID"))
    fields->setValue("Message-ID", newMessageID(fields->firstValue("From").value_or("")));
  if (!fields->firstValue("MIME-Version")) fields->setValue("MIME-Version", "1.0");
  std::string body = withLineBreaks(text, "\n");
  bool encoded = needsEncoding(body);
  fields->setValue("Content-Type", "text/plain; charset=utf-8");
  fields->setValue("Content-Transfer-Encoding", encoded ? "quoted-printable" : "7bit");

  std::string bytes;
  for (const HeaderField& field : fields->fields())
    bytes.append(field.name).append(":").append(field.rawValue).append(lineBreak);
  bytes.append(lineBreak);
  bytes.append(encoded ? quotedPrintable(body, lineBreak) : withLineBreaks(body, lineBreak));
  return Message::makeOutgoing(std::move(bytes));
}

id ComposeBackEnd::newOutgoingMessageUsingWriter(id, id contents, id headers, BOOL, BOOL) {
  return outgoingMessage(rt::cast<MessageHeaders>(headers), toUTF8(contents)).leak();
}

id ComposeBackEnd::outgoingMessageUsingWriter(id writer, id contents, id headers, BOOL isDraft,
                                              BOOL plainText) {
  return rt::autoreleaseObject(
      newOutgoingMessageUsingWriter(writer, contents, headers, isDraft, plainText));
}

DEFERRO_HOST_CLASS(ComposeBackEnd) {
  return HostClassBuilder<ComposeBackEnd>(spec)
      .method<&ComposeBackEnd::newOutgoingMessageUsingWriter>(sel::newOutgoingMessageUsingWriter)
      .method<&ComposeBackEnd::outgoingMessageUsingWriter>(sel::outgoingMessageUsingWriter)
      .method<&ComposeBackEnd::originalMessageHeaders>(sel::originalMessageHeaders)
      .cls();
}

}  // namespace host
