#include "host/transport/Envelope.h"

#include <gmime/gmime.h>

#include <algorithm>

#include "host/store/MessageParsing.h"
#include "host/store/StoredEnvelope.h"

namespace host {
namespace {

// One field of the header as it stands in the message: its first line and every folded line
// after it, line endings included.
struct Field {
  std::string_view name;
  std::string_view raw;
};

bool isFoldingSpace(char c) {
  return c == ' ' || c == '\t';
}

bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return g_ascii_tolower(x) == g_ascii_tolower(y); });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isFoldingSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isFoldingSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The fields of the header, which ends at the first empty line (or with the message). A line
// without a colon still makes a field, with no name, so that it is kept as it is.
std::vector<Field> headerFields(std::string_view message) {
  std::vector<Field> fields;
  std::size_t at = 0;
  while (at < message.size()) {
    std::size_t newline = message.find('\n', at);
    std::size_t end = newline == std::string_view::npos ? message.size() : newline + 1;
    std::string_view line = message.substr(at, end - at);
    if (line == "\n" || line == "\r\n") break;
    if (isFoldingSpace(line.front()) && !fields.empty()) {
      Field& field = fields.back();
      field.raw = std::string_view(field.raw.data(), field.raw.size() + line.size());
    } else {
      std::size_t colon = line.find(':');
      std::string_view name = colon == std::string_view::npos ? "" : line.substr(0, colon);
      while (!name.empty() && isFoldingSpace(name.back())) name.remove_suffix(1);
      fields.push_back({name, line});
    }
    at = end;
  }
  return fields;
}

// Unfolding removes the line breaks of a field. Every CR and LF goes, bare ones too, so that no
// value taken from a header can end an SMTP command early.
std::string unfoldedValue(const Field& field) {
  std::string_view body = field.raw.substr(field.raw.find(':') + 1);
  std::string value;
  for (char c : body)
    if (c != '\r' && c != '\n') value += c;
  return std::string(trimmed(value));
}

// Why an address cannot go into an SMTP command as it is; empty when it can.
std::string addressProblem(std::string_view address) {
  bool unsafe = std::any_of(address.begin(), address.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '<' || c == '>';
  });
  if (unsafe) return "an address of the message has characters that SMTP cannot carry";
  std::size_t at = address.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == address.size())
    return "the address \"" + std::string(address) + "\" is not of the form user@domain";
  return {};
}

// The addresses of the mailboxes of a list, groups opened, with internationalized domain names
// in their ASCII form, which every server takes.
void collectMailboxes(InternetAddressList* list, std::vector<std::string>& into) {
  for (int i = 0; i < internet_address_list_length(list); ++i) {
    InternetAddress* address = internet_address_list_get_address(list, i);
    if (INTERNET_ADDRESS_IS_GROUP(address)) {
      collectMailboxes(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), into);
    } else if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
      const char* text = internet_address_mailbox_get_idn_addr(INTERNET_ADDRESS_MAILBOX(address));
      if (text && *text) into.emplace_back(text);
    }
  }
}

std::vector<std::string> mailboxesOf(const std::string& value) {
  initializeGMime();
  std::vector<std::string> mailboxes;
  if (InternetAddressList* list = internet_address_list_parse(nullptr, value.c_str())) {
    collectMailboxes(list, mailboxes);
    g_object_unref(list);
  }
  return mailboxes;
}

std::string firstMailboxOf(const std::vector<Field>& fields, std::string_view name) {
  for (const Field& field : fields) {
    if (!sameName(field.name, name)) continue;
    auto mailboxes = mailboxesOf(unfoldedValue(field));
    if (!mailboxes.empty()) return mailboxes.front();
  }
  return {};
}

bool isRecipientField(std::string_view name) {
  return sameName(name, "To") || sameName(name, "Cc") || sameName(name, "Bcc");
}

}  // namespace

namespace {

// The recipients a queued message's stored envelope names, when it has one, stand in for its
// header's.
std::vector<std::string> recipientsIn(const std::vector<Field>& fields) {
  bool stored = std::any_of(fields.begin(), fields.end(), [](const Field& field) {
    return sameName(field.name, storedRecipientsField);
  });
  std::vector<std::string> recipients;
  for (const Field& field : fields) {
    if (stored ? !sameName(field.name, storedRecipientsField) : !isRecipientField(field.name))
      continue;
    for (std::string& address : mailboxesOf(unfoldedValue(field)))
      if (std::find(recipients.begin(), recipients.end(), address) == recipients.end())
        recipients.push_back(std::move(address));
  }
  return recipients;
}

}  // namespace

Outcome<Envelope> Envelope::of(std::string_view message) {
  auto fields = headerFields(message);
  Envelope envelope;
  envelope.sender = firstMailboxOf(fields, storedSenderField);
  if (envelope.sender.empty()) envelope.sender = firstMailboxOf(fields, "Sender");
  if (envelope.sender.empty()) envelope.sender = firstMailboxOf(fields, "From");
  envelope.recipients = recipientsIn(fields);
  if (envelope.sender.empty())
    return failure("the message names no sender (no address in Sender or From)");
  if (envelope.recipients.empty())
    return failure("the message names no recipient (no address in To, Cc or Bcc)");
  std::string problem = addressProblem(envelope.sender);
  for (const std::string& address : envelope.recipients)
    if (problem.empty()) problem = addressProblem(address);
  if (!problem.empty()) return failure(std::move(problem));
  return envelope;
}

std::vector<std::string> envelopeRecipients(std::string_view message) {
  return recipientsIn(headerFields(message));
}

std::vector<std::string> headerRecipients(std::string_view message) {
  std::vector<Field> fields = headerFields(message);
  std::erase_if(fields, [](const Field& field) { return isStoredEnvelopeField(field.name); });
  return recipientsIn(fields);
}

std::string withoutFields(std::string_view message, std::initializer_list<std::string_view> names) {
  std::string kept;
  kept.reserve(message.size());
  std::size_t copiedUpTo = 0;
  for (const Field& field : headerFields(message)) {
    if (std::none_of(names.begin(), names.end(),
                     [&](std::string_view name) { return sameName(field.name, name); }))
      continue;
    std::size_t start = static_cast<std::size_t>(field.raw.data() - message.data());
    kept.append(message.substr(copiedUpTo, start - copiedUpTo));
    copiedUpTo = start + field.raw.size();
  }
  kept.append(message.substr(copiedUpTo));
  return kept;
}

std::string withoutBcc(std::string_view message) {
  return withoutFields(message, {"Bcc", storedSenderField, storedRecipientsField});
}

std::string forRecipients(std::string_view message) {
  return withoutFields(
      message, {"Bcc", "Resent-Bcc", "DeferroDate", storedSenderField, storedRecipientsField});
}

bool isDeliverableAddress(std::string_view address) {
  return addressProblem(address).empty();
}

std::optional<std::string> headerValue(std::string_view message, std::string_view name) {
  for (const Field& field : headerFields(message))
    if (sameName(field.name, name)) return unfoldedValue(field);
  return std::nullopt;
}

}  // namespace host
