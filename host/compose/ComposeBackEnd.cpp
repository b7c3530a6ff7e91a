/*
 * Builds the message that a compose window sends or saves. Without a source, outgoingMessage makes
 * a new message from the headers, text and files; with one, rebuiltMessage changes the stored
 * message's bytes only where the window's content calls for it. Both start from preparedFields and
 * end by joining header, empty line and body into text for Message::makeOutgoing. The two selector
 * methods are the entry points, and a rebuild that fails leaves its reason in refusal_.
 */
#include "host/compose/ComposeBackEnd.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <memory>

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/compose/MessageSplice.h"
#include "host/store/MessageParsing.h"
#include "host/store/MutableMessageHeaders.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/TimeZoneRules.h"

namespace host {
namespace {

std::string nowAsDateValue() {
  // The clock counts from the reference date, which is what the time zone is asked with; the
  // header text needs seconds from 1970, hence the sum. The offset is the one in force at this
  // instant, daylight saving included.
  double now = Clock::now();
  return headerDateText(now + Clock::referenceDateFrom1970,
                        ProcessSettings::defaultTimeZone()->secondsFromGMT(now));
}

// The fields as given, with a Date of now, a Message-ID and MIME-Version where they have none.
rt::Ref<MutableMessageHeaders> preparedFields(MessageHeaders* headers) {
  auto fields = headers ? MutableMessageHeaders::make(headers->fields(), headers->lineBreak())
                        : MutableMessageHeaders::make();
  // Null when the release has no class for mutable headers; both builders must check for it.
  if (!fields) return nullptr;
  if (!fields->firstValue("Date")) fields->setValue("Date", nowAsDateValue());
  if (!fields->firstValue("Message-ID"))
    fields->setValue("Message-ID", newMessageID(fields->firstValue("From").value_or("")));
  if (!fields->firstValue("MIME-Version")) fields->setValue("MIME-Version", "1.0");
  return fields;
}

struct GUnref {
  // Adding a part to a multipart takes a reference of GMime's own, so each wrapper here still
  // releases just the one it was created with.
  void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GObjectRef = std::unique_ptr<T, GUnref>;

// The body of a multipart/mixed message of the text and the files, its lines ending with
// `lineBreak`, and the boundary GMime chose for it.
struct MixedBody {
  // Must travel with the bytes: the caller writes the Content-Type field itself, and its boundary
  // has to be the one between the parts.
  std::string boundary;
  std::string bytes;
};

MixedBody mixedBody(const std::string& text, bool encoded, const std::vector<Attachment>& files,
                    const std::string& lineBreak) {
  initializeGMime();
  GObjectRef<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
  // Null asks GMime to generate a boundary.
  g_mime_multipart_set_boundary(mixed.get(), nullptr);

  GObjectRef<GMimeTextPart> textPart(g_mime_text_part_new_with_subtype("plain"));
  g_mime_text_part_set_text(textPart.get(), text.c_str());
  g_mime_text_part_set_charset(textPart.get(), "utf-8");
  g_mime_part_set_content_encoding(
      GMIME_PART(textPart.get()),
      encoded ? GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE : GMIME_CONTENT_ENCODING_7BIT);
  g_mime_multipart_add(mixed.get(), GMIME_OBJECT(textPart.get()));

  for (const Attachment& file : files) {
    GObjectRef<GMimePart> part(newAttachmentMimePart(file));
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(part.get()));
  }

  // A clone of the default options, so the line ending chosen here does not change them for other
  // users of GMime.
  GMimeFormatOptions* options = g_mime_format_options_clone(nullptr);
  g_mime_format_options_set_newline_format(
      options, lineBreak == "\r\n" ? GMIME_NEWLINE_FORMAT_DOS : GMIME_NEWLINE_FORMAT_UNIX);
  GObjectRef<GMimeStream> out(g_mime_stream_mem_new());
  // Writes the parts without the multipart's own header fields, which the caller puts into the
  // message's header.
  g_mime_object_write_content_to_stream(GMIME_OBJECT(mixed.get()), options, out.get());
  g_mime_format_options_free(options);
  // The array belongs to the stream, so its bytes are copied out before `out` is released.
  GByteArray* written = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
  MixedBody body;
  body.boundary = g_mime_multipart_get_boundary(mixed.get());
  body.bytes.assign(reinterpret_cast<const char*>(written->data), written->len);
  return body;
}

}  // namespace

// Registered at run time under the spellings of the release the host acts as.
Class ComposeBackEnd::classObject() {
  return hostClass("ComposeBackEnd");
}

rt::Ref<Message> ComposeBackEnd::outgoingMessage(MessageHeaders* headers, std::string_view text,
                                                 const std::vector<Attachment>& attachments) {
  auto fields = preparedFields(headers);
  if (!fields) return nullptr;
  const std::string& lineBreak = fields->lineBreak();
  // The text is brought to plain newlines first, so that both the encoder and GMime start from one
  // form, whatever endings the window gave.
  std::string body = withLineBreaks(text, "\n");
  EncodedText encoded = encodedText(body, lineBreak);
  if (!attachments.empty()) {
    MixedBody mixed = mixedBody(body, encoded.transferEncoding != "7bit", attachments, lineBreak);
    fields->setValue("Content-Type", "multipart/mixed; boundary=\"" + mixed.boundary + "\"");
    // Each part states its own encoding, so one left over from the given headers must not stand on
    // the whole.
    fields->setValue("Content-Transfer-Encoding", std::nullopt);
    return Message::makeOutgoing(writtenFields(fields->fields(), lineBreak) + lineBreak +
                                 mixed.bytes);
  }
  fields->setValue("Content-Type", "text/plain; charset=utf-8");
  fields->setValue("Content-Transfer-Encoding", encoded.transferEncoding);
  return Message::makeOutgoing(writtenFields(fields->fields(), lineBreak) + lineBreak +
                               encoded.bytes);
}

Outcome<rt::Ref<Message>> ComposeBackEnd::rebuiltMessage(MessageHeaders* headers,
                                                         std::string_view text,
                                                         const std::vector<Attachment>& added,
                                                         const ReopenedSource& source) {
  auto fields = preparedFields(headers);
  if (!fields) return failure("this release has no message headers class");
  MessageReading layout = readMessage(source.bytes);
  if (!layout) return failure("the message it was opened on no longer reads: " + layout.reason());
  const std::string& lineBreak = fields->lineBreak();
  MessageBody body = bodyOf(source.bytes, *layout);
  // The content fields come from the given headers, not from the source, so a caller's change to
  // them is kept. They also serve below to tell whether new text or files changed the top-level
  // entity.
  std::vector<HeaderField> given;
  for (const HeaderField& field : fields->fields())
    if (isContentField(field.name)) given.push_back(field);
  body.contentFields = given;
  // Both sides are compared with the same line endings, so "Hi\r\n" against "Hi\n" is no edit, and
  // unedited text leaves the source's own text part alone.
  if (withLineBreaks(text, "\n") != withLineBreaks(source.shownText, "\n")) {
    auto edited = withText(body, text, plainTextBody(source.bytes), lineBreak);
    if (!edited)
      return failure(
          "the edited text cannot replace the message's own without losing the rest "
          "of it: " +
          edited.reason());
    body = std::move(*edited);
  }
  body = withAttachments(body, added, lineBreak);
  std::vector<HeaderField> header = fields->fields();
  if (body.contentFields != given) {
    // The new top-level entity's fields stand where the old one's first stood.
    auto first = std::find_if(header.begin(), header.end(),
                              [](const HeaderField& field) { return isContentField(field.name); });
    // An index, because erasing invalidates the iterator. Nothing before it is a content field, so
    // it still holds afterwards: From, Content-Type, Subject gives 1, erasing leaves From,
    // Subject, and the new fields go in between. With no content field it equals the size, and the
    // new ones are appended.
    std::ptrdiff_t place = first - header.begin();
    std::erase_if(header, [](const HeaderField& field) { return isContentField(field.name); });
    header.insert(header.begin() + std::min<std::ptrdiff_t>(place, header.size()),
                  body.contentFields.begin(), body.contentFields.end());
  }
  auto message = Message::makeOutgoing(writtenFields(header, lineBreak) + lineBreak + body.bytes);
  if (!message) return failure("the message made of the one it was opened on does not read");
  return message;
}

id ComposeBackEnd::newOutgoingMessageUsingWriter(id, id contents, id headers, BOOL, BOOL) {
  // Cleared first, so that a reason from an earlier attempt does not outlive a later success.
  refusal_.clear();
  auto* given = rt::cast<MessageHeaders>(headers);
  if (!source_) return outgoingMessage(given, toUTF8(contents), attachments_).leak();
  auto rebuilt = rebuiltMessage(given, toUTF8(contents), attachments_, *source_);
  if (!rebuilt) {
    refusal_ = rebuilt.reason();
    return nil;
  }
  // The caller owns the result, as Cocoa's naming rule has it for a selector that begins with
  // "new".
  return rebuilt->leak();
}

id ComposeBackEnd::outgoingMessageUsingWriter(id writer, id contents, id headers, BOOL isDraft,
                                              BOOL plainText) {
  // The same build, called directly and not as a message; autoreleasing gives up the reference,
  // since this selector's name promises the caller none.
  return rt::autoreleaseObject(
      newOutgoingMessageUsingWriter(writer, contents, headers, isDraft, plainText));
}

DEFERRO_HOST_CLASS(ComposeBackEnd) {
  // Both builders are listed, and the profile keeps one: the "new" selector up to 10.9, the other
  // from 10.10.
  return HostClassBuilder<ComposeBackEnd>(spec)
      .method<&ComposeBackEnd::newOutgoingMessageUsingWriter>(sel::newOutgoingMessageUsingWriter)
      .method<&ComposeBackEnd::outgoingMessageUsingWriter>(sel::outgoingMessageUsingWriter)
      .method<&ComposeBackEnd::originalMessageHeaders>(sel::originalMessageHeaders)
      .cls();
}

}  // namespace host
