#include "host/store/MessageParsing.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>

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

std::string decodedHeaderValue(std::string_view rawValue) {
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
  std::size_t at = address.rfind('@');
  std::string domain;
  if (at != std::string_view::npos)
    for (char c : address.substr(at + 1)) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') break;
      domain += c;
    }
  initializeGMime();
  GText unique(g_mime_utils_generate_message_id(domain.empty() ? nullptr : domain.c_str()));
  return "<" + std::string(unique.get()) + ">";
}

std::string withMessageIDField(std::string_view bytes, const MessageLayout& layout,
                               std::string_view messageID) {
  std::string spliced(bytes.substr(0, layout.headerEnd));
  if (!layout.headerEndsWithLineBreak) spliced += layout.lineBreak;
  spliced += "Message-ID: ";
  spliced += messageID;
  spliced += layout.lineBreak;
  spliced += bytes.substr(layout.headerEnd);
  return spliced;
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

bool sameHeaderName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace host
