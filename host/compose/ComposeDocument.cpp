#include "host/compose/ComposeDocument.h"

#include <algorithm>
#include <optional>

#include "host/classes/MailSelectors.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/delivery/OutboxChange.h"
#include "host/store/MailStore.h"
#include "host/store/MutableMessageHeaders.h"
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

constexpr NSUInteger composeWindowStyle =
    NSTitledWindowMask | NSClosableWindowMask | NSMiniaturizableWindowMask | NSResizableWindowMask;

}  // namespace

rt::Ref<NSWindow> ComposeDocument::makeWindow(const std::string& subject) {
  auto window =
      rt::make<NSWindow>(sel::initWithContentRect_styleMask_backing_defer, composeWindowFrame,
                         composeWindowStyle, NSBackingStoreBuffered, NO);
  sel::setTitle(window, windowTitle(subject));
  return window;
}

rt::Ref<NSString> ComposeDocument::windowTitle(const std::string& subject) {
  return NSString::make(subject.empty() ? "New Message" : subject);
}

ComposeDocument::ComposeDocument() : backEnd_(rt::make<ComposeBackEnd>()) {}

bool ComposeDocument::hasValidRecipient() const {
  std::string header = "To: " + onOneLine(fields_.to) + "\nCc: " + onOneLine(fields_.cc) + "\n\n";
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
  auto addresses = store->defaultAccount()->emailAddresses();
  const std::pair<const char*, std::string> values[] = {
      {"From", addresses.empty() ? "" : addresses.front()},
      {"To", fields_.to},
      {"Cc", fields_.cc},
      {"Subject", fields_.subject},
  };
  for (const auto& [name, text] : values)
    if (!text.empty()) headers->setValue(name, text);
  auto message = buildThrough(backEnd_, NSString::make(fields_.body), headers, isDraft);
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
          replaces ? store->storeMessageReplacing(message, store->mailbox(into), reopened_)
                   : store->storeMessage(message, store->mailbox(into));
      !stored) {
    NSLog("Compose: the message cannot be stored: %s", stored.reason().c_str());
    return nullptr;
  }
  reopened_ = message;
  return message;
}

}  // namespace host
