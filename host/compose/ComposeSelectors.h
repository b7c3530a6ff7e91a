// The selectors of the host's compose windows: what a compose editor (a document editor, or on
// 10.11 a compose view controller) answers beyond the platform's own window-controller and
// toolbar selectors. Plug-ins declare their own copy of the ones they send.
#pragma once

#include "platform/runtime/Messaging.h"

namespace sel {
// The editor's ComposeBackEnd.
inline constexpr rt::Selector<"backEnd", id()> backEnd;
// YES when To and Cc hold at least one valid address, so that the message could be sent now.
inline constexpr rt::Selector<"_sendButtonShouldBeEnabled", BOOL()> _sendButtonShouldBeEnabled;
// Class side of DocumentEditor: an NSArray of the open document editors, in opening order.
inline constexpr rt::Selector<"documentEditors", id()> documentEditors;
// Builds the message, puts it in the Outbox, asks for a delivery pass and closes the window.
inline constexpr rt::Selector<"send:", void(id)> send;
// Builds the message as a draft and stores it in Drafts; the window stays open.
inline constexpr rt::Selector<"saveDocument:", void(id)> saveDocument;
}  // namespace sel
