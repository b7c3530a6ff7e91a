// The selectors of the host's mail objects (messages, their headers, mailboxes and accounts)
// and of the operations of its delivery queue and compose back end that plug-ins hook. They are
// the host's side of what plug-ins send; a plug-in declares its own copy of each.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSString;
struct NSError;

namespace sel {
// Message
inline constexpr rt::Selector<"headers", id()> headers;
inline constexpr rt::Selector<"mailbox", id()> mailbox;
inline constexpr rt::Selector<"mailboxID", id()> mailboxID;
inline constexpr rt::Selector<"account", id()> account;
inline constexpr rt::Selector<"dateSentAsTimeIntervalSince1970", double()>
    dateSentAsTimeIntervalSince1970;
inline constexpr rt::Selector<"dateReceivedAsTimeIntervalSince1970", double()>
    dateReceivedAsTimeIntervalSince1970;
inline constexpr rt::Selector<"setDateSentTimeIntervalSince1970:", void(double)>
    setDateSentTimeIntervalSince1970;
inline constexpr rt::Selector<"setDateReceivedTimeIntervalSince1970:", void(double)>
    setDateReceivedTimeIntervalSince1970;
inline constexpr rt::Selector<"subject", NSString*()> subject;
inline constexpr rt::Selector<"messageID", NSString*()> messageID;

// MessageHeaders, MutableMessageHeaders
inline constexpr rt::Selector<"firstHeaderForKey:", NSString*(NSString*)> firstHeaderForKey;
inline constexpr rt::Selector<"setHeader:forKey:", void(id, NSString*)> setHeader_forKey;

// Mailbox
inline constexpr rt::Selector<"displayName", NSString*()> displayName;

// MailAccount
inline constexpr rt::Selector<"mailboxUidForMailboxID:", id(id)> mailboxUidForMailboxID;
inline constexpr rt::Selector<"_outboxMailboxCreateIfNeeded:", id(BOOL)>
    outboxMailboxCreateIfNeeded;
inline constexpr rt::Selector<"_outboxMailboxUidCreateIfNeeded:", id(BOOL)>
    outboxMailboxUidCreateIfNeeded;

// DeliveryQueue: one message's delivery, with the account it used reported through the pointer
inline constexpr rt::Selector<"_performDeliveryOfMessage:accountUsed:", int(id, id*)>
    performDeliveryOfMessage_accountUsed;
// The failed-delivery handlers: on DeliveryQueue on 10.11, on the compose editor class on the
// other releases (class methods)
inline constexpr rt::Selector<"handleFailedDeliveryOfMessage:error:", void(id, NSError*)>
    handleFailedDeliveryOfMessage_error;
inline constexpr rt::Selector<"handleFailedDeliveryOfMessage:store:error:", void(id, id, NSError*)>
    handleFailedDeliveryOfMessage_store_error;

// ComposeBackEnd: the outgoing-message builder (one of the two, by release)
inline constexpr rt::Selector<
    "newOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:",
    id(id, id, id, BOOL, BOOL)>
    newOutgoingMessageUsingWriter;
inline constexpr rt::Selector<
    "outgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:",
    id(id, id, id, BOOL, BOOL)>
    outgoingMessageUsingWriter;
inline constexpr rt::Selector<"originalMessageHeaders", id()> originalMessageHeaders;

// The list and the viewer
inline constexpr rt::Selector<"dateString", NSString*()> dateString;
inline constexpr rt::Selector<"isHighlighted", BOOL()> isHighlighted;
inline constexpr rt::Selector<"setDateAttributedString:", void(id)> setDateAttributedString;
inline constexpr rt::Selector<"dateReceivedField", id()> dateReceivedField;
inline constexpr rt::Selector<"originalMessage", id()> originalMessage;
inline constexpr rt::Selector<"snippetMessage", id()> snippetMessage;
}  // namespace sel
