#include "host/store/MessageParsing.h"

#include <gmime/gmime.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/foundation/Unicode.h"

namespace host {

void initializeGMime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

namespace {

struct GFree {
  void operator()(char* text) const { g_free(text); }
};
using GText = std::unique_ptr<char, GFree>;

struct GUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GObjectRef = std::unique_ptr<T, GUnref>;

Failure refused(std::string reason) {
  return failure(std::move(reason));
}

std::string onLine(std::size_t lineNumber) {
  return "line " + std::to_string(lineNumber) + " of the header block";
}

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t';
}

bool isFieldNameCharacter(char c) {
  return c >= 33 && c <= 126 && c != ':';
}

// Control characters other than tab have no place in a header (line breaks are taken apart
// before this is asked).
bool isControlCharacter(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

bool isUTF8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();)
    if (!unicode::nextCodePoint(text, at)) return false;
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

GObjectRef<GMimeMessage> gmimeMessage(std::string_view bytes) {
  initializeGMime();
  GObjectRef<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GObjectRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  return GObjectRef<GMimeMessage>(g_mime_parser_construct_message(parser.get(), nullptr));
}

// The header block, line by line, or why it is none.
MessageReading readHeaderBlock(std::string_view bytes) {
  MessageLayout layout;
  std::size_t at = 0;
  std::size_t previousLineEnd = 0;
  for (std::size_t lineNumber = 1; at < bytes.size(); ++lineNumber) {
    std::size_t newline = bytes.find('\n', at);
    bool broken = newline != std::string_view::npos;
    std::size_t end = broken ? newline : bytes.size();
    bool crlf = broken && end > at && bytes[end - 1] == '\r';
    if (crlf) --end;
    std::string_view line = bytes.substr(at, end - at);
    std::size_t next = broken ? newline + 1 : bytes.size();
    if (line.empty()) {
      if (layout.fields.empty())
        return refused("it has no header block: it starts with an empty line");
      break;
    }
    for (char c : line) {
      if (c == '\r') return refused(onLine(lineNumber) + " holds a CR that ends no line");
      if (isControlCharacter(c)) return refused(onLine(lineNumber) + " holds a control character");
    }
    if (isWhiteSpace(line.front())) {
      if (layout.fields.empty())
        return refused(onLine(1) + " starts with white space, so it is no header field");
      std::string& value = layout.fields.back().rawValue;
      value.append(bytes.substr(previousLineEnd, at - previousLineEnd)).append(line);
    } else {
      std::size_t colon = line.find(':');
      if (colon == std::string_view::npos)
        return refused(onLine(lineNumber) + " is not a header field: it has no colon");
      std::string_view name = line.substr(0, colon);
      if (name.empty() || !std::all_of(name.begin(), name.end(), isFieldNameCharacter))
        return refused(onLine(lineNumber) + " has no valid field name before its colon");
      layout.fields.push_back({std::string(name), std::string(line.substr(colon + 1))});
    }
    layout.headerEnd = next;
    layout.headerEndsWithLineBreak = broken;
    layout.lineBreak = crlf ? "\r\n" : "\n";
    previousLineEnd = end;
    at = next;
  }
  if (!isUTF8(bytes.substr(0, layout.headerEnd)))
    return refused("its header block is not UTF-8 text");
  return layout;
}

bool hasField(const MessageLayout& layout, std::string_view name) {
  return std::any_of(layout.fields.begin(), layout.fields.end(),
                     [&](const HeaderField& field) { return sameHeaderName(field.name, name); });
}

bool isPlainText(GMimeObject* part) {
  GMimeContentType* type = g_mime_object_get_content_type(part);
  if (!type || !g_mime_content_type_is_type(type, "text", "plain")) return false;
  GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(part);
  return !disposition || !g_mime_content_disposition_is_attachment(disposition);
}

GMimeTextPart* firstPlainTextPart(GMimeObject* part) {
  if (GMIME_IS_MULTIPART(part)) {
    GMimeMultipart* multipart = GMIME_MULTIPART(part);
    for (int index = 0; index < g_mime_multipart_get_count(multipart); ++index)
      if (GMimeTextPart* found = firstPlainTextPart(g_mime_multipart_get_part(multipart, index)))
        return found;
    return nullptr;
  }
  return GMIME_IS_TEXT_PART(part) && isPlainText(part) ? GMIME_TEXT_PART(part) : nullptr;
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The most octets a line of a message may hold, its line break not counted. SMTP servers refuse
// or cut longer lines, so a message that has one would wait in the Outbox for ever or arrive
// broken.
constexpr std::size_t longestLine = 998;

// The line that starts at `at`, without its line break, and where the next one starts.
struct Line {
  std::string_view text;
  std::string_view lineBreak;  // "\r\n", "\n", or nothing for a last line without one
  std::size_t next;
};

Line lineAt(std::string_view bytes, std::size_t at) {
  std::size_t newline = bytes.find('\n', at);
  if (newline == std::string_view::npos) return {bytes.substr(at), {}, bytes.size()};
  std::size_t end = newline > at && bytes[newline - 1] == '\r' ? newline - 1 : newline;
  return {bytes.substr(at, end - at), bytes.substr(end, newline + 1 - end), newline + 1};
}

// The line an mbox file puts before each message, "From " and the sender. "From :" is no such
// line: it is the From field with a space before its colon.
bool isMboxFromLine(std::string_view line) {
  if (!line.starts_with("From ")) return false;
  std::size_t after = line.find_first_not_of(" \t", 5);
  return after != std::string_view::npos && line[after] != ':';
}

// A field line with spaces or tabs between its name and its colon, without them; the line as it
// is otherwise (a line that is no field is readMessage's to refuse).
std::string withoutSpaceBeforeColon(std::string_view line) {
  std::size_t nameEnd = line.find_first_of(" \t:");
  if (nameEnd == 0 || nameEnd == std::string_view::npos || line[nameEnd] == ':')
    return std::string(line);
  std::size_t colon = line.find_first_not_of(" \t", nameEnd);
  std::string_view name = line.substr(0, nameEnd);
  if (colon == std::string_view::npos || line[colon] != ':' ||
      !std::all_of(name.begin(), name.end(), isFieldNameCharacter))
    return std::string(line);
  return std::string(name) + std::string(line.substr(colon));
}

// The line folded into lines of at most longestLine octets, or nothing when it cannot be. Each
// fold goes before a space or tab, which then starts the next line, so unfolding gives the line
// back; it is made at the last place that leaves the line before it short enough and with
// something other than white space (a line of white space alone may read as the end of the
// header block to some readers). Folding anywhere else would change the value, and storing the
// line as it is would keep a message that no server takes whole; so a line without such a place
// is refused, while the person who imports it can still see why.
std::optional<std::string> foldedLine(std::string_view line, std::string_view lineBreak) {
  std::string folded;
  std::size_t start = 0;
  while (line.size() - start > longestLine) {
    std::size_t fold = std::string_view::npos;
    bool hasText = false;
    for (std::size_t at = start + 1; at <= start + longestLine; ++at) {
      hasText = hasText || !isWhiteSpace(line[at - 1]);
      if (hasText && isWhiteSpace(line[at])) fold = at;
    }
    if (fold == std::string_view::npos) return std::nullopt;
    folded.append(line.substr(start, fold - start)).append(lineBreak);
    start = fold;
  }
  return folded.append(line.substr(start));
}

bool isBlank(std::string_view rawValue) {
  return std::all_of(rawValue.begin(), rawValue.end(),
                     [](char c) { return isWhiteSpace(c) || c == '\r' || c == '\n'; });
}

// The bytes with each wanted field's value: in place of the first field of that name when it is
// blank, added as the last field when there is none, left alone when it has one.
std::string withValues(std::string_view bytes, const MessageLayout& layout,
                       const std::vector<std::pair<std::string_view, std::string_view>>& wanted) {
  std::vector<bool> found(wanted.size(), false);
  std::string spliced;
  std::size_t at = 0;
  for (const HeaderField& field : layout.fields) {
    std::size_t valueStart = at + field.name.size() + 1;
    std::size_t valueEnd = valueStart + field.rawValue.size();
    std::size_t next = valueEnd;
    if (next < layout.headerEnd && bytes[next] == '\r') ++next;
    if (next < layout.headerEnd && bytes[next] == '\n') ++next;
    std::optional<std::string_view> value;
    for (std::size_t index = 0; index < wanted.size(); ++index)
      if (!found[index] && sameHeaderName(field.name, wanted[index].first)) {
        found[index] = true;
        if (isBlank(field.rawValue)) value = wanted[index].second;
      }
    if (value)
      spliced.append(bytes.substr(at, valueStart - at))
          .append(" ")
          .append(*value)
          .append(bytes.substr(valueEnd, next - valueEnd));
    else
      spliced.append(bytes.substr(at, next - at));
    at = next;
  }
  bool adds = std::find(found.begin(), found.end(), false) != found.end();
  if (adds && !layout.headerEndsWithLineBreak) spliced += layout.lineBreak;
  for (std::size_t index = 0; index < wanted.size(); ++index)
    if (!found[index])
      spliced.append(wanted[index].first)
          .append(": ")
          .append(wanted[index].second)
          .append(layout.lineBreak);
  return spliced.append(bytes.substr(layout.headerEnd));
}

}  // namespace

MessageReading readMessage(std::string_view bytes) {
  if (bytes.empty()) return refused("it is empty");
  if (bytes.find('\0') != std::string_view::npos)
    return refused("it holds NUL bytes, so it is binary data and no message");
  MessageReading reading = readHeaderBlock(bytes);
  if (!reading) return reading;
  if (!hasField(*reading, "From") && !hasField(*reading, "Date"))
    return refused("it has neither a From nor a Date header");
  if (!gmimeMessage(bytes)) return refused("it cannot be read as a MIME message");
  return reading;
}

Outcome<std::string> receivedForm(std::string_view bytes) {
  std::string_view rest = bytes;
  if (rest.starts_with(byteOrderMark)) rest.remove_prefix(byteOrderMark.size());
  if (Line first = lineAt(rest, 0); isMboxFromLine(first.text)) rest.remove_prefix(first.next);
  // A fold takes the line's own line break; a last line without one takes the first line's.
  std::string_view blockBreak = lineAt(rest, 0).lineBreak;
  if (blockBreak.empty()) blockBreak = "\n";
  std::string received;
  std::size_t at = 0;
  for (std::size_t lineNumber = 1; at < rest.size(); ++lineNumber) {
    Line line = lineAt(rest, at);
    if (line.text.empty()) break;
    std::string text = isWhiteSpace(line.text.front()) ? std::string(line.text)
                                                       : withoutSpaceBeforeColon(line.text);
    if (text.size() > longestLine) {
      std::optional<std::string> folded =
          foldedLine(text, line.lineBreak.empty() ? blockBreak : line.lineBreak);
      if (!folded)
        return refused(onLine(lineNumber) + " is longer than " + std::to_string(longestLine) +
                       " octets and has no space or tab to fold it at");
      text = std::move(*folded);
    }
    received.append(text).append(line.lineBreak);
    at = line.next;
  }
  return received.append(rest.substr(at));
}

Outcome<AcceptedMessage> acceptMessage(std::string_view bytes) {
  Outcome<std::string> received = receivedForm(bytes);
  if (!received) return received.failed();
  MessageReading reading = readMessage(*received);
  if (!reading) return reading.failed();
  return AcceptedMessage{std::move(*received), std::move(*reading)};
}

AcceptedMessage queuedForm(AcceptedMessage message, const QueuedFields& fields) {
  std::vector<std::pair<std::string_view, std::string_view>> wanted;
  if (!hasValue(message.layout, "Date") && !fields.date.empty())
    wanted.emplace_back("Date", fields.date);
  if (!hasValue(message.layout, "Message-ID") && !fields.messageID.empty())
    wanted.emplace_back("Message-ID", fields.messageID);
  if (wanted.empty()) return message;
  std::string bytes = withValues(message.bytes, message.layout, wanted);
  MessageReading reading = readMessage(bytes);
  // Fields of the host's own making never spoil a message; were one to, the message stays as it
  // came rather than be lost.
  if (!reading) return message;
  return {std::move(bytes), std::move(*reading)};
}

bool hasValue(const MessageLayout& layout, std::string_view name) {
  for (const HeaderField& field : layout.fields)
    if (sameHeaderName(field.name, name)) return !isBlank(field.rawValue);
  return false;
}

std::string decodedHeaderValue(std::string_view rawValue) {
  // Most values are one line without encoded words: the answer is then the only copy made.
  if (rawValue.find_first_of("\r\n") == std::string_view::npos) {
    std::string_view text = trimmed(rawValue);
    if (text.find("=?") == std::string_view::npos) return std::string(text);
  }
  std::string unfolded;
  unfolded.reserve(rawValue.size());
  for (char c : rawValue)
    if (c != '\r' && c != '\n') unfolded += c;
  std::string_view text = trimmed(unfolded);
  if (text.find("=?") == std::string_view::npos) return std::string(text);
  initializeGMime();
  GText decoded(g_mime_utils_header_decode_text(nullptr, std::string(text).c_str()));
  return decoded ? std::string(trimmed(decoded.get())) : std::string(text);
}

std::string encodedHeaderValue(std::string_view name, std::string_view text,
                               std::string_view lineBreak) {
  std::string flat(text);
  std::replace_if(
      flat.begin(), flat.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  initializeGMime();
  bool ascii = std::all_of(flat.begin(), flat.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) {
    GText encoded(g_mime_utils_header_encode_text(nullptr, flat.c_str(), "utf-8"));
    if (encoded) flat = encoded.get();
  }
  std::string value = " " + flat;
  constexpr std::size_t foldBeyond = 78;
  if (name.size() + 1 + value.size() <= foldBeyond) return value;
  std::string line = std::string(name) + ":" + value;
  GText folded(g_mime_utils_unstructured_header_fold(nullptr, nullptr, line.c_str()));
  std::string_view foldedLine = folded ? std::string_view(folded.get()) : std::string_view();
  if (!foldedLine.starts_with(std::string(name) + ":")) return value;
  foldedLine.remove_prefix(name.size() + 1);
  while (!foldedLine.empty() && (foldedLine.back() == '\n' || foldedLine.back() == '\r'))
    foldedLine.remove_suffix(1);
  std::string result;
  for (char c : foldedLine) {
    if (c == '\r') continue;
    if (c == '\n')
      result.append(lineBreak);
    else
      result += c;
  }
  return result;
}

std::optional<double> headerDateSince1970(std::string_view decodedValue) {
  initializeGMime();
  GDateTime* date = g_mime_utils_header_decode_date(std::string(decodedValue).c_str());
  if (!date) return std::nullopt;
  double seconds = static_cast<double>(g_date_time_to_unix(date));
  g_date_time_unref(date);
  return seconds;
}

std::string headerDateText(double secondsSince1970, long secondsFromGMT) {
  initializeGMime();
  GDateTime* utc = g_date_time_new_from_unix_utc(static_cast<gint64>(std::floor(secondsSince1970)));
  GTimeZone* zone = g_time_zone_new_offset(static_cast<gint32>(secondsFromGMT));
  GDateTime* local = g_date_time_to_timezone(utc, zone);
  GText text(g_mime_utils_header_format_date(local));
  g_date_time_unref(local);
  g_time_zone_unref(zone);
  g_date_time_unref(utc);
  return text ? std::string(text.get()) : std::string();
}

std::string newMessageID(std::string_view address) {
  auto domainPart = [](std::string_view text) {
    std::string domain;
    for (char c : text) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') break;
      domain += c;
    }
    return domain;
  };
  std::size_t at = address.rfind('@');
  std::string domain = at == std::string_view::npos ? "" : domainPart(address.substr(at + 1));
  // GMime's own choice adds the system's NIS domain to the machine's name, which is "(none)" on
  // most machines, and no Message-ID may hold that; the machine's name alone is one.
  if (domain.empty()) {
    char machine[256] = {};
    if (::gethostname(machine, sizeof machine - 1) == 0) domain = domainPart(machine);
  }
  if (domain.empty()) domain = "localhost";
  initializeGMime();
  GText unique(g_mime_utils_generate_message_id(domain.c_str()));
  return "<" + std::string(unique.get()) + ">";
}

std::string withMessageIDField(std::string_view bytes, const MessageLayout& layout,
                               std::string_view messageID) {
  return withValues(bytes, layout, {{"Message-ID", messageID}});
}

std::string quotedPrintable(std::string_view text, std::string_view lineBreak) {
  initializeGMime();
  std::string encoded(GMIME_QP_ENCODE_LEN(text.size()), '\0');
  int state = -1;
  guint32 save = 0;
  encoded.resize(g_mime_encoding_quoted_encode_close(
      reinterpret_cast<const unsigned char*>(text.data()), text.size(),
      reinterpret_cast<unsigned char*>(encoded.data()), &state, &save));
  std::string result;
  for (char c : encoded) {
    if (c == '\n')
      result.append(lineBreak);
    else
      result += c;
  }
  return result;
}

std::optional<std::string> plainTextBody(std::string_view bytes) {
  GObjectRef<GMimeMessage> message = gmimeMessage(bytes);
  if (!message) return std::nullopt;
  GMimeObject* body = g_mime_message_get_mime_part(message.get());
  GMimeTextPart* part = body ? firstPlainTextPart(body) : nullptr;
  if (!part) return std::nullopt;
  GText text(g_mime_text_part_get_text(part));
  if (!text) return std::nullopt;
  return std::string(text.get());
}

std::string sevenBitForm(std::string_view bytes) {
  MessageReading reading = readMessage(bytes);
  if (!reading) return std::string(bytes);
  std::string_view body = bytes.substr(reading->headerEnd);
  if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }))
    return std::string(bytes);
  GObjectRef<GMimeMessage> message = gmimeMessage(bytes);
  if (!message) return std::string(bytes);
  GMimeObject* part = g_mime_message_get_mime_part(message.get());
  if (!part) return std::string(bytes);
  // A message without MIME says nothing of its text's charset; its 8-bit text is taken as UTF-8,
  // as this host writes every text, when it reads as UTF-8.
  bool mime = std::any_of(reading->fields.begin(), reading->fields.end(), [](const HeaderField& f) {
    return sameHeaderName(f.name, "MIME-Version");
  });
  if (!mime) {
    if (GMIME_IS_TEXT_PART(part) && isUTF8(body))
      g_mime_text_part_set_charset(GMIME_TEXT_PART(part), "utf-8");
    g_mime_object_set_header(GMIME_OBJECT(message.get()), "MIME-Version", "1.0", nullptr);
  }
  // An unstructured field of 8-bit text (a subject, say) becomes encoded words; an address
  // field keeps its bytes, since a name in it could only be re-encoded by rewriting the field.
  for (const HeaderField& field : reading->fields) {
    bool eightBit = std::any_of(field.rawValue.begin(), field.rawValue.end(),
                                [](char c) { return (c & 0x80) != 0; });
    bool address = false;
    for (const char* name : {"From", "To", "Cc", "Bcc", "Reply-To", "Sender", "Resent-From",
                             "Resent-To", "Resent-Cc", "Resent-Sender"})
      address = address || sameHeaderName(field.name, name);
    if (eightBit && !address && isUTF8(field.rawValue))
      g_mime_object_set_header(GMIME_OBJECT(message.get()), field.name.c_str(),
                               decodedHeaderValue(field.rawValue).c_str(), "utf-8");
  }
  g_mime_object_encode(GMIME_OBJECT(message.get()), GMIME_ENCODING_CONSTRAINT_7BIT);
  GText text(g_mime_object_to_string(GMIME_OBJECT(message.get()), nullptr));
  return text ? std::string(text.get()) : std::string(bytes);
}

bool sameHeaderName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace host
