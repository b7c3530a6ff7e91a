// The compose windows for C++ callers such as the command line: opening one on new fields or on
// a stored message, the editor of the key window, and an editor's fields, drafts and sends. An
// editor is the object that holds a compose window's message on the running release: a document
// editor, or on 10.11 a compose view controller. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "host/compose/ComposeDocument.h"
#include "host/store/Message.h"

namespace host {

// A new compose window on the fields, made key. Null when the release has no compose editor.
rt::Ref<NSObject> openCompose(ComposeFields fields);
// A compose window on a stored message: its From's address, To, Cc, Bcc, Subject and text as
// the fields, and its headers as the back end's originalMessageHeaders. What the window sends or
// saves is that message with what the person changed in the window (ComposeDocument).
rt::Ref<NSObject> reopenCompose(Message* message);

// The open editor whose window is key; nil when none is.
id keyComposeEditor();

// What an editor holds; null for an object that is no editor.
ComposeDocument* composeDocumentOf(id editor);
// Gives the editor new fields, as a person's typing would: the window's title follows the
// subject and its toolbar is validated again.
void setComposeFields(id editor, ComposeFields fields);
// The message saved in Drafts; null when it could not be saved.
rt::Ref<Message> saveAsDraft(id editor);
// What the editor's last send did (the message it queued and the delivery pass that covers it);
// nothing while no send of the editor has built a message.
std::optional<SentMessage> lastSend(id editor);
// Why the editor's last send or save stored nothing, in one line; empty when it stored its
// message (or none was tried).
std::string lastRefusal(id editor);

}  // namespace host
