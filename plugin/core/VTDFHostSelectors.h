// The host's selectors that the plug-in sends, grouped by the host class that defines them. The
// plug-in never includes a host header; these declarations are its side of the contract, and a
// host that spells or types one differently shows as a runtime fault at the send.
#pragma once

#include "platform/runtime/Messaging.h"

struct NSString;
struct NSTextField;

namespace sel {
// MVMailBundle, the base class of the host's plug-ins
inline constexpr rt::Selector<"registerBundle", void()> registerBundle;

// DeliveryQueue
inline constexpr rt::Selector<"sharedDeliveryQueue", id()> sharedDeliveryQueue;
inline constexpr rt::Selector<"resetStateAndReprocessQueue", void()> resetStateAndReprocessQueue;

// MailboxesOutlineViewStateStorage
inline constexpr rt::Selector<"sharedInstance", id()> sharedInstance;
inline constexpr rt::Selector<"setShouldShowOutbox:", void(BOOL)> setShouldShowOutbox;

// Messages: the stored message, and the list's and viewer's objects that stand for one
inline constexpr rt::Selector<"headers", id()> headers;
inline constexpr rt::Selector<"mailbox", id()> mailbox;
inline constexpr rt::Selector<"mailboxID", id()> mailboxID;
inline constexpr rt::Selector<"account", id()> account;
inline constexpr rt::Selector<"setDateSentTimeIntervalSince1970:", void(double)>
    setDateSentTimeIntervalSince1970;
inline constexpr rt::Selector<"setDateReceivedTimeIntervalSince1970:", void(double)>
    setDateReceivedTimeIntervalSince1970;
inline constexpr rt::Selector<"snippetMessage", id()> snippetMessage;
inline constexpr rt::Selector<"newestMessage", id()> newestMessage;
inline constexpr rt::Selector<"originalMessage", id()> originalMessage;

// MessageHeaders, MutableMessageHeaders
inline constexpr rt::Selector<"firstHeaderForKey:", NSString*(NSString*)> firstHeaderForKey;
inline constexpr rt::Selector<"setHeader:forKey:", void(id, NSString*)> setHeader_forKey;

// MailAccount
inline constexpr rt::Selector<"mailboxUidForMailboxID:", id(id)> mailboxUidForMailboxID;
inline constexpr rt::Selector<"_outboxMailboxCreateIfNeeded:", id(BOOL)>
    outboxMailboxCreateIfNeeded;
inline constexpr rt::Selector<"_outboxMailboxUidCreateIfNeeded:", id(BOOL)>
    outboxMailboxUidCreateIfNeeded;

// ComposeBackEnd
inline constexpr rt::Selector<"originalMessageHeaders", id()> originalMessageHeaders;

// The compose editors (DocumentEditor, MailDocumentEditor; ComposeViewController on 10.11)
inline constexpr rt::Selector<"backEnd", id()> backEnd;
inline constexpr rt::Selector<"_sendButtonShouldBeEnabled", BOOL()> _sendButtonShouldBeEnabled;
inline constexpr rt::Selector<"documentEditors", id()> documentEditors;  // class side: an NSArray

// RichTableCellView (10.7 to 10.9)
inline constexpr rt::Selector<"isHighlighted", BOOL()> isHighlighted;

// HeaderViewController (10.9)
inline constexpr rt::Selector<"dateReceivedField", NSTextField*()> dateReceivedField;
}  // namespace sel
