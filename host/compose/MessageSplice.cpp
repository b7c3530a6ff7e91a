/*
 * Scans a body into a tree of entities that hold offsets into its bytes, then builds the new body
 * by cutting and inserting at those offsets. scanBody starts the tree, and scanPart and
 * scanMultipart call each other down through nested multiparts. withText follows pathToText to the
 * part to replace, while withAttachments needs only the top entity. GMime parses single header
 * values, decodes the found text for comparison and writes attachment parts, but does not write
 * the kept bytes. Offsets hold only for the string that was scanned, so each edit works on a copy
 * of it and makes a single splice.
 */
#include "host/compose/MessageSplice.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <memory>

namespace host {
namespace {

// RFC 5322's limit on a line; a longer one must be encoded.
constexpr std::size_t longestLine = 998;

// Ends one GObject reference when a GObjectRef goes out of scope, so early returns need no
// cleanup. It fits only pointers whose reference the holder owns.
struct GUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GObjectRef = std::unique_ptr<T, GUnref>;

// Text that GLib allocated must go back through g_free, not delete or free.
struct GFree {
  void operator()(char* text) const { g_free(text); }
};
using GText = std::unique_ptr<char, GFree>;

// Expects line breaks already turned into "\n", since only that character resets the count. A line
// of 998 characters passes and the 999th makes the answer true, as does a byte of 0x80 or above.
bool needsEncoding(std::string_view text) {
  std::size_t lineLength = 0;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
    lineLength = c == '\n' ? 0 : lineLength + 1;
    if (lineLength > longestLine) return true;
  }
  return false;
}

// Changes ASCII letters only, whatever the locale is: 'A' is 65 and becomes 97, 'a'. Bytes of
// UTF-8 sequences stay as they are.
std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// Drops just the line breaks of a folded value and keeps the white space after them, so "
// multipart/mixed;\r\n boundary=x" becomes " multipart/mixed; boundary=x", one line for GMime to
// parse.
std::string unfolded(std::string_view rawValue) {
  std::string text;
  for (char c : rawValue)
    if (c != '\r' && c != '\n') text += c;
  return text;
}

// The pointer goes into `fields` and lasts only while that vector is unchanged. Where a name is
// repeated, the first field wins.
const HeaderField* fieldNamed(const std::vector<HeaderField>& fields, std::string_view name) {
  for (const HeaderField& field : fields)
    if (sameHeaderName(field.name, name)) return &field;
  return nullptr;
}

// The field takes `rawValue` where the first of its name stands; later ones go.
void setRaw(std::vector<HeaderField>& fields, std::string_view name, std::string rawValue) {
  // Captures `name` by reference and serves both the search and the erasing, so the two agree on
  // what counts as the same field.
  auto named = [&](const HeaderField& field) { return sameHeaderName(field.name, name); };
  auto first = std::find_if(fields.begin(), fields.end(), named);
  if (first == fields.end()) {
    fields.push_back({std::string(name), std::move(rawValue)});
    return;
  }
  // Kept as an index because erasing invalidates the iterator. Nothing before the first match is
  // erased, so the index still fits: with matches at 1 and 3 of four fields, two remain and the
  // new one goes in at 1.
  std::ptrdiff_t place = first - fields.begin();
  std::erase_if(fields, named);
  fields.insert(fields.begin() + place, {std::string(name), std::move(rawValue)});
}

// One entity of a MIME tree, as offsets into the bytes that were scanned.
struct Entity {
  std::vector<HeaderField> fields;
  std::size_t headerStart = 0, bodyStart = 0, end = 0;
  // text/plain is what a part without a Content-Type is, and it also stays when the field cannot
  // be parsed.
  std::string type = "text", subtype = "plain", boundary;
  bool attachment = false;
  std::vector<Entity> parts;
  // Of a multipart: where its first delimiter line starts, and where the line break before its
  // closing delimiter starts (new parts go in there).
  std::size_t firstDelimiter = 0, closeAt = 0;

  bool isMultipart() const { return type == "multipart"; }
  bool isPlainText() const { return type == "text" && subtype == "plain" && !attachment; }
};

// `next` is where the following line starts. For "ab\r\ncd" read from 0, contentEnd is 2 and next
// is 4; for the last line, which has no break, both are the end of the range.
struct Line {
  std::size_t start, contentEnd, next;
};

// The line at `at`, within `to`; its content ends before CR LF or LF.
Line lineAt(std::string_view bytes, std::size_t at, std::size_t to) {
  std::size_t newline = bytes.find('\n', at);
  if (newline == std::string_view::npos || newline >= to) return {at, to, to};
  // The test against `at` keeps the look back for a CR within this line: for an empty line, the
  // byte before the newline belongs to the line above.
  std::size_t contentEnd = newline > at && bytes[newline - 1] == '\r' ? newline - 1 : newline;
  return {at, contentEnd, newline + 1};
}

// Fills in type, boundary and disposition from the fields, so it must run once they are complete
// and before isMultipart or isPlainText is asked. Without a usable field the defaults stand.
void describe(Entity& entity) {
  initializeGMime();
  if (const HeaderField* type = fieldNamed(entity.fields, "Content-Type")) {
    GMimeContentType* parsed = g_mime_content_type_parse(nullptr, unfolded(type->rawValue).c_str());
    if (parsed) {
      if (const char* media = g_mime_content_type_get_media_type(parsed)) entity.type = media;
      if (const char* sub = g_mime_content_type_get_media_subtype(parsed)) entity.subtype = sub;
      if (const char* boundary = g_mime_content_type_get_parameter(parsed, "boundary"))
        entity.boundary = boundary;
      g_object_unref(parsed);
    }
    // Type and subtype are compared with lower-case literals later. The boundary is left as
    // written, because delimiter lines must match it exactly.
    entity.type = lowered(entity.type);
    entity.subtype = lowered(entity.subtype);
  }
  if (const HeaderField* disposition = fieldNamed(entity.fields, "Content-Disposition")) {
    GMimeContentDisposition* parsed =
        g_mime_content_disposition_parse(nullptr, unfolded(disposition->rawValue).c_str());
    if (parsed) {
      entity.attachment = g_mime_content_disposition_is_attachment(parsed);
      g_object_unref(parsed);
    }
  }
}

// Declared ahead because scanPart and scanMultipart call each other.
Outcome<> scanMultipart(std::string_view bytes, Entity& entity);

// The part between `start` and `end`: its header, up to the first empty line, then its body.
Outcome<Entity> scanPart(std::string_view bytes, std::size_t start, std::size_t end) {
  Entity part;
  part.headerStart = start;
  // Holds when no empty line is found: the part is then all header, with an empty body at its end.
  part.bodyStart = end;
  part.end = end;
  for (std::size_t at = start; at < end;) {
    Line line = lineAt(bytes, at, end);
    std::string_view content = bytes.substr(line.start, line.contentEnd - line.start);
    if (content.empty()) {
      part.bodyStart = line.next;
      break;
    }
    std::size_t colon = content.find(':');
    if (content.front() == ' ' || content.front() == '\t') {
      if (part.fields.empty()) return failure("a part's header starts with white space");
      // A folded line: the line break before it stays part of the value, as readMessage keeps it.
      std::size_t previousEnd = at;
      // Steps back over the line break just above, so that the value receives the very bytes of
      // the fold. Writing the field again with writtenFields then gives back the same folded
      // lines.
      while (previousEnd > start &&
             (bytes[previousEnd - 1] == '\n' || bytes[previousEnd - 1] == '\r'))
        --previousEnd;
      part.fields.back().rawValue.append(bytes.substr(previousEnd, at - previousEnd));
      part.fields.back().rawValue.append(content);
    } else if (colon == std::string_view::npos || colon == 0) {
      return failure("a part's header has a line that is no field");
    } else {
      // The value starts right after the colon, leading space included: "Subject: x" gives
      // "Subject" and " x".
      part.fields.push_back(
          {std::string(content.substr(0, colon)), std::string(content.substr(colon + 1))});
    }
    at = line.next;
  }
  part.bodyStart = std::min(part.bodyStart, end);
  describe(part);
  if (part.isMultipart())
    if (Outcome<> scanned = scanMultipart(bytes, part); !scanned) return scanned.failed();
  return part;
}

// Whether the line is "--boundary", or with `closing` "--boundary--", padded with white space.
bool isDelimiter(std::string_view line, const std::string& boundary, bool& closing) {
  // With boundary "abc", "--abc" and "--abc-- " are delimiters, while "--abcd" is not, because "d"
  // is left over. `closing` means something only when the answer is true.
  if (line.size() < boundary.size() + 2 || !line.starts_with("--") ||
      line.substr(2, boundary.size()) != boundary)
    return false;
  std::string_view rest = line.substr(boundary.size() + 2);
  closing = rest.starts_with("--");
  if (closing) rest.remove_prefix(2);
  return std::all_of(rest.begin(), rest.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Walks the lines from bodyStart and hands each stretch between two delimiters to scanPart. Lines
// before the first delimiter make no part, and the walk stops at the closing one, so a preamble or
// an epilogue stays outside the tree. A missing boundary, closing line or part is a failure, also
// when it occurs in a nested multipart, since splicing relies on these places being known.
Outcome<> scanMultipart(std::string_view bytes, Entity& entity) {
  std::string kind = "its multipart/" + entity.subtype;
  if (entity.boundary.empty()) return failure(kind + " part names no boundary");
  std::optional<std::size_t> partStart;
  bool closed = false, first = true;
  for (std::size_t at = entity.bodyStart; at < entity.end && !closed;) {
    Line line = lineAt(bytes, at, entity.end);
    bool closing = false;
    if (isDelimiter(bytes.substr(line.start, line.contentEnd - line.start), entity.boundary,
                    closing)) {
      // The line break before a delimiter belongs to the delimiter, not to the part above it.
      std::size_t delimiter = line.start;
      if (delimiter > entity.bodyStart && bytes[delimiter - 1] == '\n') {
        --delimiter;
        if (delimiter > entity.bodyStart && bytes[delimiter - 1] == '\r') --delimiter;
      }
      // The start of the line itself, not of the break before it: a new first part is inserted
      // here as whole lines.
      if (first) entity.firstDelimiter = line.start;
      first = false;
      if (partStart) {
        // Two delimiter lines in a row share one line break, so stepping back over it lands before
        // partStart. The maximum makes that an empty part instead of one that ends before it
        // starts.
        auto part = scanPart(bytes, *partStart, std::max(delimiter, *partStart));
        if (!part) return part.failed();
        entity.parts.push_back(std::move(*part));
      }
      if (closing) {
        entity.closeAt = delimiter;
        closed = true;
      }
      partStart = line.next;
    }
    at = line.next;
  }
  if (!closed) return failure(kind + " has no closing boundary line");
  if (entity.parts.empty()) return failure(kind + " has no parts");
  return {};
}

// The top entity has its header in contentFields rather than in the bytes, so its body starts at 0
// and headerStart marks no header. All offsets in the tree count from the start of body.bytes.
Outcome<Entity> scanBody(const MessageBody& body) {
  Entity top;
  top.fields = body.contentFields;
  top.bodyStart = 0;
  top.end = body.bytes.size();
  describe(top);
  if (top.isMultipart())
    if (Outcome<> scanned = scanMultipart(body.bytes, top); !scanned) return scanned.failed();
  return top;
}

// The entities from the top down to the first plain-text part, found as GMime finds the text a
// window shows: depth first, never into an enclosed message; empty when there is none.
bool pathToText(const Entity& entity, std::vector<const Entity*>& path) {
  // Pushed before its parts are tried and popped again if none leads to text, so `path` holds just
  // the chain of ancestors and the find. The pointers go into the tree, which must outlive them.
  // An enclosed message is not entered because scanPart gives parts only to multiparts.
  path.push_back(&entity);
  if (entity.isPlainText()) return true;
  for (const Entity& part : entity.parts)
    if (pathToText(part, path)) return true;
  path.pop_back();
  return false;
}

// The text of the part as GMime decodes it, to be sure the part found is the one shown.
std::optional<std::string> decodedText(std::string_view bytes, const Entity& part,
                                       std::string_view lineBreak) {
  // Puts the part together again as header, empty line and body, so GMime sees its charset and
  // transfer encoding and decodes accordingly.
  std::string entity = writtenFields(part.fields, lineBreak) + std::string(lineBreak) +
                       std::string(bytes.substr(part.bodyStart, part.end - part.bodyStart));
  initializeGMime();
  GObjectRef<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(entity.data(), entity.size()));
  GObjectRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  GObjectRef<GMimeObject> parsed(g_mime_parser_construct_part(parser.get(), nullptr));
  if (!parsed || !GMIME_IS_TEXT_PART(parsed.get())) return std::nullopt;
  GText text(g_mime_text_part_get_text(GMIME_TEXT_PART(parsed.get())));
  if (!text) return std::nullopt;
  return std::string(text.get());
}

// A boundary that no line of `bytes` holds.
std::string newBoundary(std::string_view bytes) {
  // Passing null has GMime make up a random boundary. One that occurs anywhere in `bytes` is
  // thrown away and another is drawn, since a line of the body could otherwise be taken for a
  // delimiter.
  initializeGMime();
  for (;;) {
    GObjectRef<GMimeMultipart> multipart(g_mime_multipart_new());
    g_mime_multipart_set_boundary(multipart.get(), nullptr);
    std::string boundary = g_mime_multipart_get_boundary(multipart.get());
    if (bytes.find(boundary) == std::string_view::npos) return boundary;
  }
}

// The body as the only part of a new multipart/mixed, followed by `parts` (each a whole part,
// header and body, without a final line break).
MessageBody wrapped(const MessageBody& body, const std::vector<std::string>& before,
                    const std::vector<std::string>& after, std::string_view lineBreak) {
  std::string lb(lineBreak);
  std::string boundary = newBoundary(body.bytes);
  std::string bytes;
  for (const std::string& part : before) bytes += "--" + boundary + lb + part + lb;
  // The Content-* fields move into the part's own header, as they still describe these bytes. The
  // line break after body.bytes belongs to the next delimiter, so a body that ends in a break
  // keeps it.
  bytes +=
      "--" + boundary + lb + writtenFields(body.contentFields, lineBreak) + lb + body.bytes + lb;
  for (const std::string& part : after) bytes += "--" + boundary + lb + part + lb;
  bytes += "--" + boundary + "--" + lb;
  return {{{"Content-Type", " multipart/mixed; boundary=\"" + boundary + "\""}}, bytes};
}

// Both fields must change together with the bytes: a base64 field left from the old text would
// have the new text decoded wrongly. Other fields stay. `fields` is a copy, so the caller's are
// untouched. The values begin with a space because writtenFields puts only a colon before them.
std::vector<HeaderField> asTextPart(std::vector<HeaderField> fields, const EncodedText& text) {
  setRaw(fields, "Content-Type", " text/plain; charset=utf-8");
  setRaw(fields, "Content-Transfer-Encoding", " " + text.transferEncoding);
  return fields;
}

// Needed when a part's header becomes the message's own: only fields that describe content may
// move up.
std::vector<HeaderField> contentFieldsOf(const std::vector<HeaderField>& fields) {
  std::vector<HeaderField> kept;
  for (const HeaderField& field : fields)
    if (isContentField(field.name)) kept.push_back(field);
  return kept;
}

// The callers add the break that goes before the next delimiter, so one left here would become an
// extra empty line in the part.
std::string withoutFinalLineBreak(std::string bytes) {
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  return bytes;
}

std::string attachmentPart(const Attachment& file, std::string_view lineBreak) {
  GObjectRef<GMimePart> part(newAttachmentMimePart(file));
  // Options are cloned from the defaults so that the newline format is set for this one write and
  // not for all of GMime. Anything but CRLF is written as LF.
  GMimeFormatOptions* options = g_mime_format_options_clone(nullptr);
  g_mime_format_options_set_newline_format(
      options, lineBreak == "\r\n" ? GMIME_NEWLINE_FORMAT_DOS : GMIME_NEWLINE_FORMAT_UNIX);
  GObjectRef<GMimeStream> out(g_mime_stream_mem_new());
  g_mime_object_write_to_stream(GMIME_OBJECT(part.get()), options, out.get());
  g_mime_format_options_free(options);
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
  // The array belongs to the stream, so its bytes are copied while `out` still holds it.
  return withoutFinalLineBreak(std::string(reinterpret_cast<const char*>(bytes->data), bytes->len));
}

}  // namespace

GMimePart* newAttachmentMimePart(const Attachment& file) {
  initializeGMime();
  std::string type = file.type, subtype = "octet-stream";
  if (auto slash = type.find('/'); slash != std::string::npos) {
    // Taken before `type` is cut at the slash: "image/png" gives "image" and "png". A type without
    // a slash keeps the subtype "octet-stream".
    subtype = type.substr(slash + 1);
    type.resize(slash);
  }
  GMimePart* part = g_mime_part_new_with_type(type.c_str(), subtype.c_str());
  GObjectRef<GMimeStream> stream(
      g_mime_stream_mem_new_with_buffer(file.bytes.data(), file.bytes.size()));
  // The default encoding says the stream holds the file's plain bytes; base64, set on the part
  // below, applies when the part is written. The part takes its own references, so the local ones
  // can end here.
  GObjectRef<GMimeDataWrapper> content(
      g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part, content.get());
  g_mime_part_set_filename(part, file.name.c_str());
  g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
  return part;
}

std::string withLineBreaks(std::string_view text, std::string_view lineBreak) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' || text[at] == '\n') {
      result.append(lineBreak);
      // Skips the LF of a CRLF so that the pair counts as one break: "a\r\nb\rc" with "\n" gives
      // "a\nb\nc".
      if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    } else {
      result += text[at];
    }
  }
  return result;
}

// Nothing is folded or trimmed here, as raw values carry their own spaces and folds. The empty
// line after a header is left to the caller.
std::string writtenFields(const std::vector<HeaderField>& fields, std::string_view lineBreak) {
  std::string bytes;
  for (const HeaderField& field : fields)
    bytes.append(field.name).append(":").append(field.rawValue).append(lineBreak);
  return bytes;
}

EncodedText encodedText(std::string_view text, std::string_view lineBreak) {
  // Brought to "\n" first, so that needsEncoding measures lines correctly even where the text uses
  // a lone CR. The wanted line break comes in only with the final form.
  std::string body = withLineBreaks(text, "\n");
  if (needsEncoding(body)) return {"quoted-printable", quotedPrintable(body, lineBreak)};
  return {"7bit", withLineBreaks(body, lineBreak)};
}

bool isContentField(std::string_view name) {
  return name.size() >= 8 && sameHeaderName(name.substr(0, 8), "Content-");
}

MessageBody bodyOf(std::string_view bytes, const MessageLayout& layout) {
  MessageBody body{contentFieldsOf(layout.fields), {}};
  std::size_t at = layout.headerEnd;
  // The empty line that ends the header is the header's, not the body's.
  if (bytes.substr(at).starts_with("\r\n"))
    at += 2;
  else if (bytes.substr(at).starts_with("\n"))
    at += 1;
  // Without an empty line after the header, the body starts at headerEnd itself; at the end of the
  // message it is empty.
  body.bytes = std::string(bytes.substr(std::min(at, bytes.size())));
  return body;
}

Outcome<MessageBody> withText(const MessageBody& body, std::string_view text,
                              const std::optional<std::string>& shownText,
                              std::string_view lineBreak) {
  EncodedText encoded = encodedText(text, lineBreak);
  Outcome<Entity> top = scanBody(body);
  std::vector<const Entity*> path;
  if (top && pathToText(*top, path)) {
    const Entity& textPart = *path.back();
    // The whole body is the text, so there is nothing around it to keep and the bytes are replaced
    // outright.
    if (path.size() == 1)
      return MessageBody{asTextPart(body.contentFields, encoded), encoded.bytes};
    // Optionals compare as a whole: a part that cannot be decoded matches only when the window had
    // no text either. Any difference stops the edit before a byte is cut.
    if (decodedText(body.bytes, textPart, lineBreak) != shownText)
      return failure(
          "the text part the window shows is not where the message's MIME structure has it");
    // The path has at least two entries here, so there is always a parent. For
    // mixed(alternative(plain, html), pdf) the path is mixed, alternative, plain; the alternative
    // is replaced and the result is mixed(plain, pdf).
    const Entity& parent = *path[path.size() - 2];
    bool alternative = parent.type == "multipart" && parent.subtype == "alternative";
    const Entity& replaced = alternative ? parent : textPart;
    std::vector<HeaderField> fields = asTextPart(textPart.fields, encoded);
    // Compared by address, since the question is whether this is the top entity itself. A message
    // that was one alternative becomes a plain text message, so its multipart Content-Type must
    // give way to the text's fields.
    if (&replaced == &*top) return MessageBody{contentFieldsOf(fields), encoded.bytes};
    // The first piece ends after the delimiter line above the part, and the last starts with the
    // line break before the next delimiter. Both delimiters survive, so no break is added after
    // the new text.
    std::string bytes = body.bytes.substr(0, replaced.headerStart) +
                        writtenFields(fields, lineBreak) + std::string(lineBreak) + encoded.bytes +
                        body.bytes.substr(replaced.end);
    return MessageBody{body.contentFields, std::move(bytes)};
  }
  // Text was shown but not found, so adding the new one would leave the old beside it. Only a
  // window that showed none goes on to the insertion below.
  if (shownText)
    return failure(top ? "the text part the window shows cannot be found in the message"
                       : "the message's MIME structure cannot be read: " + top.reason());
  // A body with no text of its own (only files, or HTML): the text goes first.
  std::string part =
      writtenFields(asTextPart({}, encoded), lineBreak) + std::string(lineBreak) + encoded.bytes;
  if (top && top->isMultipart() && top->subtype == "mixed") {
    std::string bytes = body.bytes;
    // Goes in as a delimiter line, the part and a line break, directly before the old first
    // delimiter, which now ends the new part. A preamble stays in front.
    bytes.insert(top->firstDelimiter,
                 "--" + top->boundary + std::string(lineBreak) + part + std::string(lineBreak));
    return MessageBody{body.contentFields, std::move(bytes)};
  }
  return wrapped(body, {part}, {}, lineBreak);
}

MessageBody withAttachments(const MessageBody& body, const std::vector<Attachment>& files,
                            std::string_view lineBreak) {
  if (files.empty()) return body;
  std::vector<std::string> parts;
  for (const Attachment& file : files) parts.push_back(attachmentPart(file, lineBreak));
  Outcome<Entity> top = scanBody(body);
  // A body that cannot be scanned is wrapped too: its bytes need not be understood to become the
  // first part.
  if (!top || !top->isMultipart() || top->subtype != "mixed")
    return wrapped(body, {}, parts, lineBreak);
  std::string added;
  // Each file brings the break and delimiter before it, but none after. With closeAt at the break
  // before "--b--", "last\r\n--b--" becomes "last\r\n--b\r\nfile\r\n--b--".
  for (const std::string& part : parts)
    added += std::string(lineBreak) + "--" + top->boundary + std::string(lineBreak) + part;
  std::string bytes = body.bytes;
  bytes.insert(top->closeAt, added);
  return MessageBody{body.contentFields, std::move(bytes)};
}

}  // namespace host
