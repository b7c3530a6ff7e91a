#include "host/compose/ComposeDocument.h"

#include <algorithm>
#include <optional>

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

// A message reopened from the Outbox or Drafts keeps what its window does not show: its place in
// a thread, its sender's name, and, while its recipients stand as they were, the envelope it was
// queued with (which may name more recipients than its header).
void carryOver(Message* reopened, const ComposeFields& fields, const std::string& account,
               MutableMessageHeaders* headers) {
  Mailbox* was = reopened->mailbox();
  if (!was || (was->kind() != MailboxKind::outbox && was->kind() != MailboxKind::drafts)) return;
  rt::Ref<MessageHeaders> old = reopened->headerFields();
  for (const char* name : {"Message-ID", "In-Reply-To", "References"})
    if (auto value = old->firstValue(name)) headers->setValue(name, *value);
  if (auto from = old->firstValue("From")) {
    auto senders = envelopeRecipients("To: " + onOneLine(*from) + "\n\n");
    if (senders.size() == 1 && sameHeaderName(senders.front(), account))
      headers->setValue("From", *from);
  }
  if (old->firstValue("To").value_or("") != fields.to ||
      old->firstValue("Cc").value_or("") != fields.cc)
    return;
  for (std::string_view name : {storedSenderField, storedRecipientsField})
    if (auto value = old->firstValue(name)) headers->setValue(name, *value);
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
  if (!hasValidRecipient()) return std::nullopt;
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
  MailStore* store = MailStore::shared();
  auto headers = MutableMessageHeaders::make();
  if (!store || !headers || !backEnd_) {
    NSLog("Compose: no message can be made without the mail store and the compose classes");
    return nullptr;
  }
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
  const std::pair<const char*, std::string> values[] = {
      {"From", from},     {"To", shown.to},           {"Cc", shown.cc},
      {"Bcc", shown.bcc}, {"Subject", shown.subject},
  };
  for (const auto& [name, text] : values)
    if (!text.empty()) headers->setValue(name, text);
  if (reopened_) carryOver(reopened_, shown, from, headers);
  backEnd_->setAttachments(attachments_);
  auto message = buildThrough(backEnd_, NSString::make(shown.body), headers, isDraft);
  if (!message) {
    NSLog("Compose: the back end built no message");
    return nullptr;
  }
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
    NSLog("Compose: the message cannot be stored: %s", stored.reason().c_str());
    return nullptr;
  }
  reopened_ = message;
  return message;
}

}  // namespace host
