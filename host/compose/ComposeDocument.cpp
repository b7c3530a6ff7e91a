#include "host/compose/ComposeDocument.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "host/bundles/HostStrings.h"
#include "host/classes/MailSelectors.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/delivery/OutboxChange.h"
#include "host/store/MailStore.h"
#include "host/store/MutableMessageHeaders.h"
#include "host/store/StoredEnvelope.h"
#include "host/transport/Envelope.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace host {
namespace {

// A field's text on one header line, so that what a person typed cannot add fields of its own.
std::string onOneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

// Whichever of the two builders the release has; the older one hands over ownership.
rt::Ref<Message> buildThrough(ComposeBackEnd* backEnd, NSString* contents,
                              MutableMessageHeaders* headers, BOOL isDraft) {
  constexpr BOOL plainText = YES;
  if (sel::newOutgoingMessageUsingWriter.isAnsweredBy(backEnd))
    return rt::adopt(rt::cast<Message>(
        sel::newOutgoingMessageUsingWriter(backEnd, nil, contents, headers, isDraft, plainText)));
  if (sel::outgoingMessageUsingWriter.isAnsweredBy(backEnd))
    return rt::cast<Message>(
        sel::outgoingMessageUsingWriter(backEnd, nil, contents, headers, isDraft, plainText));
  return nullptr;
}

bool isQueuedOrDraft(Message* message) {
  Mailbox* mailbox = message ? message->mailbox() : nullptr;
  return mailbox &&
         (mailbox->kind() == MailboxKind::outbox || mailbox->kind() == MailboxKind::drafts);
}

// The one address of an address field's value; empty when it names none or several.
std::string soleAddress(const std::string& value) {
  auto addresses = envelopeRecipients("To: " + onOneLine(value) + "\n\n");
  return addresses.size() == 1 ? addresses.front() : std::string();
}

constexpr NSUInteger composeWindowStyle =
    NSTitledWindowMask | NSClosableWindowMask | NSMiniaturizableWindowMask | NSResizableWindowMask;

}  // namespace

rt::Ref<NSWindow> ComposeDocument::makeWindow(const ComposeFields& fields) {
  auto window =
      rt::make<NSWindow>(sel::initWithContentRect_styleMask_backing_defer, composeWindowFrame,
                         composeWindowStyle, NSBackingStoreBuffered, NO);
  view_ = ComposeView::make(composeWindowFrame, senders());
  sel::setContentView(window, view_->content());
  setFields(fields);
  return window;
}

rt::Ref<NSString> ComposeDocument::windowTitle(const std::string& subject) {
  return subject.empty() ? rt::Ref<NSString>(hostText("New Message")) : NSString::make(subject);
}

std::vector<std::string> ComposeDocument::senders() {
  std::vector<std::string> found;
  if (MailStore* store = MailStore::shared())
    for (const auto& account : store->accounts())
      for (const std::string& address : account->emailAddresses())
        if (std::find(found.begin(), found.end(), address) == found.end()) found.push_back(address);
  return found;
}

ComposeFields ComposeDocument::fields() const {
  return view_ ? view_->read() : fields_;
}

void ComposeDocument::setFields(ComposeFields fields) {
  fields_ = std::move(fields);
  if (!view_) return;
  view_->fill(fields_);
  if (id window = sel::window(view_->content()))
    sel::setTitle(window, windowTitle(fields_.subject));
}

Outcome<> ComposeDocument::attach(const std::string& path) {
  auto attachment = readAttachment(path);
  if (!attachment) return attachment.failed();
  attachments_.push_back(std::move(*attachment));
  if (view_) {
    std::vector<std::string> names;
    for (const Attachment& each : attachments_) names.push_back(each.name);
    view_->showAttachments(names);
  }
  return {};
}

ComposeDocument::ComposeDocument() : backEnd_(rt::make<ComposeBackEnd>()) {}

bool ComposeDocument::hasValidRecipient() const {
  ComposeFields shown = fields();
  std::string header = "To: " + onOneLine(shown.to) + "\nCc: " + onOneLine(shown.cc) +
                       "\nBcc: " + onOneLine(shown.bcc) + "\n\n";
  auto recipients = envelopeRecipients(header);
  return std::any_of(recipients.begin(), recipients.end(), isDeliverableAddress);
}

std::optional<SentMessage> ComposeDocument::send() {
  if (!hasValidRecipient()) {
    refusal_ = "the message has no valid recipient";
    return std::nullopt;
  }
  auto message = buildAndStore(NO, MailboxKind::outbox);
  if (!message) return std::nullopt;
  DeliveryQueue* queue = DeliveryQueue::shared();
  sent_ = SentMessage{message, queue ? queue->requestPass() : 0};
  return sent_;
}

rt::Ref<Message> ComposeDocument::saveAsDraft() {
  return buildAndStore(YES, MailboxKind::drafts);
}

rt::Ref<Message> ComposeDocument::buildAndStore(BOOL isDraft, MailboxKind into) {
  refusal_.clear();
  auto refuse = [this](std::string reason) -> rt::Ref<Message> {
    NSLog("Compose: %s", reason.c_str());
    refusal_ = std::move(reason);
    return nullptr;
  };
  MailStore* store = MailStore::shared();
  auto headers = MutableMessageHeaders::make();
  if (!store || !headers || !backEnd_)
    return refuse("no message can be made without the mail store and the compose classes");
  ComposeFields shown = fields();
  // The chosen sender's account keeps the message; without a choice, the default account.
  MailAccount* account = store->defaultAccount();
  for (const auto& each : store->accounts()) {
    auto addresses = each->emailAddresses();
    if (std::find(addresses.begin(), addresses.end(), shown.from) != addresses.end()) {
      account = each;
      break;
    }
  }
  auto addresses = account->emailAddresses();
  std::string from = !shown.from.empty() ? shown.from : addresses.empty() ? "" : addresses.front();
  if (source_) {
    headers = reopenedHeaders(shown, from);
    if (!headers) return refuse("the message it was opened on no longer reads");
    backEnd_->setAttachments({attachments_.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                         filesInSource_, attachments_.size())),
                              attachments_.end()});
  } else {
    const std::pair<const char*, std::string> values[] = {
        {"From", from},     {"To", shown.to},           {"Cc", shown.cc},
        {"Bcc", shown.bcc}, {"Subject", shown.subject},
    };
    for (const auto& [name, text] : values)
      if (!text.empty()) headers->setValue(name, text);
    backEnd_->setAttachments(attachments_);
  }
  backEnd_->setReopenedSource(source_);
  auto message = buildThrough(backEnd_, NSString::make(shown.body), headers, isDraft);
  if (!message)
    return refuse(backEnd_->refusal().empty() ? "the back end built no message"
                                              : backEnd_->refusal());
  // A pass over the Outbox, here or in a host that runs beside this process, sees the old
  // message or its replacement, never both; and where the old one is now, it may have left.
  std::optional<OutboxChange> change;
  if (into == MailboxKind::outbox || reopened_) {
    change.emplace();
    store->rescan();
  }
  // A draft or a queued message that was edited is the same message to the person, so its new
  // version keeps its ID; the store writes the new one before the old one goes, so a crash
  // between the two leaves both rather than neither.
  Mailbox* was = reopened_ ? reopened_->mailbox() : nullptr;
  bool replaces = was && (was->kind() == MailboxKind::outbox || was->kind() == MailboxKind::drafts);
  if (Outcome<> stored =
          replaces ? store->storeMessageReplacing(message, account->mailbox(into), reopened_)
                   : store->storeMessage(message, account->mailbox(into));
      !stored) {
    return refuse("the message cannot be stored: " + stored.reason());
  }
  reopened_ = message;
  if (source_) {
    // What was built is what the window now stands for: a later send or save starts from it.
    source_ = ReopenedSource{message->rawBytes().value_or(""), shown.body};
    shownFields_ = shown;
    filesInSource_ = attachments_.size();
  }
  return message;
}

void ComposeDocument::setReopened(Message* message) {
  reopened_ = message;
  source_.reset();
  std::optional<std::string> bytes = message ? message->rawBytes() : std::nullopt;
  if (!bytes) return;
  shownFields_ = fields();
  source_ = ReopenedSource{std::move(*bytes), shownFields_.body};
  filesInSource_ = attachments_.size();
}

// The stored message's own header fields, changed where the person changed the window's: a
// field whose control holds what it was filled with keeps its bytes (folding, encoded words,
// a display name, every later field of its name); one changed is written anew, or goes when
// emptied. Date goes: the moment the message is built is the new one's (the plug-in's stamp or
// the builder's now). From stays only while it names the address the window sends from, so a
// stored message cannot send under an address of no account here. The stored envelope stays
// only while the sender and the recipients do, and only for a message of the Outbox or Drafts,
// whose envelope came from sendmail's command line; a message of another mailbox is a new
// message, with a Message-ID of its own.
rt::Ref<MutableMessageHeaders> ComposeDocument::reopenedHeaders(const ComposeFields& shown,
                                                                const std::string& from) const {
  MessageReading layout = readMessage(source_->bytes);
  if (!layout) return nullptr;
  auto headers = MutableMessageHeaders::make(layout->fields, layout->lineBreak);
  if (!headers) return nullptr;
  headers->setValue("Date", std::nullopt);
  const std::tuple<const char*, const std::string&, const std::string&> edited[] = {
      {"To", shown.to, shownFields_.to},
      {"Cc", shown.cc, shownFields_.cc},
      {"Bcc", shown.bcc, shownFields_.bcc},
      {"Subject", shown.subject, shownFields_.subject},
  };
  bool recipientsChanged = false;
  for (const auto& [name, now, was] : edited) {
    if (now == was) continue;
    headers->setValue(name, now.empty() ? std::nullopt : std::optional<std::string_view>(now));
    recipientsChanged = recipientsChanged || std::string_view(name) != "Subject";
  }
  std::string storedFrom = headers->firstValue("From").value_or("");
  bool senderChanged = shown.from != shownFields_.from;
  if (senderChanged || !sameHeaderName(soleAddress(storedFrom), from))
    headers->setValue("From", from);
  if (recipientsChanged || senderChanged || !isQueuedOrDraft(reopened_))
    for (std::string_view name : {storedSenderField, storedRecipientsField})
      headers->setValue(name, std::nullopt);
  if (!isQueuedOrDraft(reopened_)) headers->setValue("Message-ID", std::nullopt);
  return headers;
}

}  // namespace host
