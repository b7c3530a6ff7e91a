/*
 * Runs a compose window from a single window controller that holds the document, answers for the
 * toolbar and receives its actions. open creates the editor, gives it the document's window and
 * adds it to a shared list, whose references keep it alive until close takes it out. The class
 * methods are registered by addEditorMethods and addSendMethod, kept apart so that an editor class
 * can take one without the other.
 */
#include "host/compose/DocumentEditor.h"

#include <algorithm>

#include "host/classes/HostClass.h"
#include "host/classes/MailSelectors.h"
#include "host/compose/ComposeToolbar.h"
#include "host/delivery/DeliveryFailures.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

// One list for all the editor classes, created at first use. It owns its editors: an entry removed
// without another reference held may destroy the editor at once.
std::vector<rt::Ref<DocumentEditor>>& openList() {
  static std::vector<rt::Ref<DocumentEditor>> editors;
  return editors;
}

id documentEditors(Class, SEL) {
  return appkit::arrayOf(openList());
}

void handleFailedDelivery(Class, SEL, id message, NSError* error) {
  recordDeliveryFailure(message, error);
}

}  // namespace

// Several classes have this layout; the release's mail compose editor stands for them.
Class DocumentEditor::classObject() {
  Class mailEditor = hostClass("MailDocumentEditor");
  return mailEditor ? mailEditor : hostClass("DocumentEditor");
}

rt::Ref<DocumentEditor> DocumentEditor::open(Class cls, ComposeFields fields) {
  // Starts without a window because the document that makes the window is a member of the editor
  // and exists only after this line.
  auto editor = rt::make<DocumentEditor>(cls, sel::initWithWindow, nil);
  if (!editor) return nullptr;
  auto window = editor->document.makeWindow(fields);
  sel::setWindow(editor, window.get());
  // Follows setWindow; the editor serves as the toolbar's delegate, and toolbarItem makes it the
  // target of the items too.
  attachComposeToolbar(window, editor.get());
  openList().push_back(editor);
  sel::showWindow(editor, nil);
  sel::update(window);
  return editor;
}

const std::vector<rt::Ref<DocumentEditor>>& DocumentEditor::openEditors() {
  return openList();
}

void DocumentEditor::send(id) {
  // Closing goes through a message, so a close replaced at run time is the one that runs. A
  // document that did not send leaves the window open.
  if (document.send()) sel::close(this);
}

void DocumentEditor::saveDocument(id) {
  document.saveAsDraft();
}

void DocumentEditor::close() {
  sel::close(window());
  auto& editors = openList();
  auto found = std::find(editors.begin(), editors.end(), this);
  // A second close ends here, since the first has already taken the editor out of the list.
  if (found == editors.end()) return;
  // The editor may be closing from inside its own send: it lives until the pool drains.
  autoreleased(std::move(*found));
  // Comes after the reference has moved to the pool; erasing first would drop the list's reference
  // while this method is still running on the object.
  editors.erase(found);
}

NSArray* DocumentEditor::toolbarAllowedItemIdentifiers(NSToolbar*) {
  return composeAllowedItemIdentifiers();
}

NSArray* DocumentEditor::toolbarDefaultItemIdentifiers(NSToolbar*) {
  return composeDefaultItemIdentifiers();
}

NSToolbarItem* DocumentEditor::toolbarItem(NSToolbar*, NSString* identifier, BOOL) {
  return makeComposeItem(identifier, this);
}

BOOL DocumentEditor::validateToolbarItem(NSToolbarItem* item) {
  return validateComposeItem(item, sel::_sendButtonShouldBeEnabled(this));
}

// A base of plain NSObject would lack the window handling that open and close rely on, so
// NSWindowController takes its place.
Class editorBase(const HostClassSpec& spec) {
  return spec.base == NSObject::classObject() ? NSWindowController::classObject() : spec.base;
}

// Leaves send out on purpose: each class that sends adds it through addSendMethod.
void addEditorMethods(HostClassBuilder<DocumentEditor>& c) {
  using Editor = DocumentEditor;
  c.classMethod<&documentEditors>(sel::documentEditors)
      .method<&Editor::backEnd>(sel::backEnd)
      .method<&Editor::sendButtonShouldBeEnabled>(sel::_sendButtonShouldBeEnabled)
      .method<&Editor::saveDocument>(sel::saveDocument)
      .method<&Editor::close>(sel::close)
      .method<&Editor::toolbarAllowedItemIdentifiers>(sel::toolbarAllowedItemIdentifiers)
      .method<&Editor::toolbarDefaultItemIdentifiers>(sel::toolbarDefaultItemIdentifiers)
      .method<&Editor::toolbarItem>(sel::toolbar_itemForItemIdentifier_willBeInsertedIntoToolbar)
      .method<&Editor::validateToolbarItem>(sel::validateToolbarItem);
}

void addSendMethod(HostClassBuilder<DocumentEditor>& c) {
  c.method<&DocumentEditor::send>(sel::send);
}

// With both editor classes in the profile, this one gets everything but send. With DocumentEditor
// alone, send is added here, since no mail editor would supply it.
DEFERRO_HOST_CLASS(DocumentEditor) {
  HostClassBuilder<DocumentEditor> c(spec, editorBase(spec));
  addEditorMethods(c);
  // Where the release has a mail editor apart from the document editor, sending is the mail
  // editor's own.
  if (!spec.profile.classNamed("MailDocumentEditor")) addSendMethod(c);
  c.classMethod<&handleFailedDelivery>(sel::handleFailedDeliveryOfMessage_error);
  return c.cls();
}

}  // namespace host
