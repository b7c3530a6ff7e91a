// The compose editor of 10.11: the view controller of a compose window's content. It holds the
// message and sends it, and validates the toolbar's items and is their target, while the window's
// ComposeWindowController is the toolbar's delegate. The ComposeManager keeps the open ones.
#pragma once

#include "host/compose/ComposeDocument.h"
#include "host/compose/ComposeSelectors.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/appkit/NSViewController.h"
#include "platform/appkit/NSWindowController.h"

namespace host {

struct ComposeViewController : NSViewController {
  DEFERRO_OBJECT(ComposeViewController, NSViewController);

  ComposeDocument document;

  // A new compose window on the fields, with its window controller, made key; the controller
  // joins the compose manager's. Null when the release lacks the compose classes.
  static rt::Ref<ComposeViewController> open(ComposeFields fields);

  // The view is the window's content, made in code.
  void loadView();
  id window() { return sel::window(view()); }
  ComposeBackEnd* backEnd() const { return document.backEnd(); }
  BOOL sendButtonShouldBeEnabled() const { return document.hasValidRecipient(); }
  void send(id sender);
  void saveDocument(id sender);
  // Closes the window, which gives the key focus back to the window before it, and leaves the
  // compose manager's controllers.
  void close();
  BOOL validateToolbarItem(NSToolbarItem* item);

 private:
  // Held while the window is open: the window controller owns the window, which holds this
  // controller as its content.
  rt::Ref<NSWindowController> windowController_;
};

}  // namespace host
