/*
 * Gives callers one way to work with compose windows whose editor class differs by release.
 * Opening picks the class by asking the registry which ones exist; after that, composeDocumentOf
 * finds the ComposeDocument inside either kind of editor, and the field, draft and send functions
 * work on that document. For an object that is no editor they do nothing or answer an empty
 * result.
 */
#include "host/compose/Compose.h"

#include "host/classes/HostClass.h"
#include "host/compose/ComposeManager.h"
#include "host/compose/ComposeViewController.h"
#include "host/compose/DocumentEditor.h"
#include "host/transport/Envelope.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/runtime/NSObject.h"

namespace host {
namespace {

std::string headerText(Message* message, std::string_view name) {
  return message->headerFields()->firstValue(name).value_or("");
}

bool hasKeyWindow(id editor) {
  return sel::isKeyWindow(sel::window(editor));
}

}  // namespace

rt::Ref<NSObject> openCompose(ComposeFields fields) {
  if (hostClass("ComposeViewController")) return ComposeViewController::open(std::move(fields));
  // MailDocumentEditor is asked for first because 10.7 has both classes and derives it from
  // DocumentEditor; 10.9, for example, has DocumentEditor alone.
  Class editor = hostClass("MailDocumentEditor");
  if (!editor) editor = hostClass("DocumentEditor");
  if (!editor) return nullptr;
  return DocumentEditor::open(editor, std::move(fields));
}

rt::Ref<NSObject> reopenCompose(Message* message) {
  // The From pop-up offers addresses, so it is given the address alone; the name beside it
  // stays in the message while the person keeps that sender.
  auto senders = envelopeRecipients("To: " + headerText(message, "From") + "\n\n");
  // The sender is the bare address only when the From yields exactly one; with none or several,
  // the header's text is used as it stands.
  ComposeFields fields{headerText(message, "To"),
                       headerText(message, "Cc"),
                       headerText(message, "Subject"),
                       message->bodyText().value_or(""),
                       senders.size() == 1 ? senders.front() : headerText(message, "From"),
                       headerText(message, "Bcc")};
  auto editor = openCompose(std::move(fields));
  if (ComposeDocument* document = composeDocumentOf(editor)) {
    document->backEnd()->setOriginalMessageHeaders(message->headerFields());
    document->setReopened(message);
  }
  return editor;
}

// The editor comes back without a reference of its own for the caller, who must retain it to keep
// it.
id keyComposeEditor() {
  for (const auto& editor : DocumentEditor::openEditors())
    if (hasKeyWindow(editor)) return editor.get();
  if (ComposeManager* manager = ComposeManager::shared())
    for (const auto& controller : manager->composeViewControllers())
      if (hasKeyWindow(controller)) return controller.get();
  return nil;
}

// The document is part of the editor, so the pointer is good only while the editor lives.
ComposeDocument* composeDocumentOf(id editor) {
  if (auto* documentEditor = rt::dynamicCast<DocumentEditor>(editor))
    return &documentEditor->document;
  if (auto* controller = rt::dynamicCast<ComposeViewController>(editor))
    return &controller->document;
  return nullptr;
}

void setComposeFields(id editor, ComposeFields fields) {
  ComposeDocument* document = composeDocumentOf(editor);
  if (!document) return;
  id window = sel::window(editor);
  document->setFields(std::move(fields));
  // The subject is read back from the document because `fields` has been moved from by now.
  sel::setTitle(window, ComposeDocument::windowTitle(document->fields().subject));
  sel::update(window);
}

rt::Ref<Message> saveAsDraft(id editor) {
  ComposeDocument* document = composeDocumentOf(editor);
  return document ? document->saveAsDraft() : nullptr;
}

std::optional<SentMessage> lastSend(id editor) {
  ComposeDocument* document = composeDocumentOf(editor);
  return document ? document->sent() : std::nullopt;
}

// Empty also for an object that is no editor, so an empty answer alone does not prove that a
// message was stored.
std::string lastRefusal(id editor) {
  ComposeDocument* document = composeDocumentOf(editor);
  return document ? document->refusal() : std::string();
}

}  // namespace host
