// The host's compose editor on every release but 10.11: a window controller whose window shows
// the message and has a toolbar, of which the editor is both the delegate and the validator.
// DocumentEditor, MailDocumentEditor and NoteDocumentEditor all have this layout and derive from
// one another as the release's profile says. The class side keeps the open editors, and the
// failed-delivery handler that releases before 10.11 keep on the compose editor class.
#pragma once

#include <vector>

#include "host/classes/HostClassBuilder.h"
#include "host/compose/ComposeDocument.h"
#include "host/compose/ComposeSelectors.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSWindowController.h"

struct NSArray;

namespace host {

struct DocumentEditor : NSWindowController {
  DEFERRO_OBJECT(DocumentEditor, NSWindowController);

  ComposeDocument document;

  // A new editor of `cls`, one of the release's editor classes, on the fields: its window shows
  // them and is made key, and the editor joins the open editors.
  static rt::Ref<DocumentEditor> open(Class cls, ComposeFields fields);
  // The open editors, in the order they were opened.
  static const std::vector<rt::Ref<DocumentEditor>>& openEditors();

  ComposeBackEnd* backEnd() const { return document.backEnd(); }
  BOOL sendButtonShouldBeEnabled() const { return document.hasValidRecipient(); }
  void send(id sender);
  void saveDocument(id sender);
  // Closes the window, which gives the key focus back to the window before it, and leaves the
  // open editors.
  void close();

  NSArray* toolbarAllowedItemIdentifiers(NSToolbar* toolbar);
  NSArray* toolbarDefaultItemIdentifiers(NSToolbar* toolbar);
  NSToolbarItem* toolbarItem(NSToolbar* toolbar, NSString* identifier, BOOL willBeInserted);
  BOOL validateToolbarItem(NSToolbarItem* item);
};

// The class a compose editor class of the release derives from: the one its profile names, or
// the platform's window controller beneath an editor that derives from no other.
Class editorBase(const HostClassSpec& spec);

// What every compose editor class has, whichever of them the release composes with: the back
// end, the send button's state, saving, closing, the toolbar's delegate and validator, and the
// open editors.
void addEditorMethods(HostClassBuilder<DocumentEditor>& c);
// Sending, which the release's mail editor class defines itself.
void addSendMethod(HostClassBuilder<DocumentEditor>& c);

}  // namespace host
