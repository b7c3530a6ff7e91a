/*
 * Opens, runs and closes a compose window whose content is managed by a view controller. open
 * makes the window from the document, puts a window controller around it, installs this object as
 * the content and only then attaches the toolbar. The toolbar's actions arrive at send and
 * saveDocument, which hand over to the document. close undoes open: it closes the window, leaves
 * the manager and gives up the window controller.
 */
#include "host/compose/ComposeViewController.h"

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/compose/ComposeManager.h"
#include "host/compose/ComposeToolbar.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/runtime/NSObject.h"

namespace host {

// Registered at run time under the spellings of the release the host acts as.
Class ComposeViewController::classObject() {
  return hostClass("ComposeViewController");
}

rt::Ref<ComposeViewController> ComposeViewController::open(ComposeFields fields) {
  Class windowControllerClass = hostClass("ComposeWindowController");
  auto controller = rt::make<ComposeViewController>();
  if (!controller || !windowControllerClass) return nullptr;
  auto window = controller->document.makeWindow(fields);
  controller->windowController_ =
      rt::make<NSWindowController>(windowControllerClass, sel::initWithWindow, window.get());
  // The content first: the toolbar's items, made as it is attached, target the content's
  // controller.
  sel::setContentViewController(controller->windowController_, controller.get());
  attachComposeToolbar(window, controller->windowController_.get());
  if (ComposeManager* manager = ComposeManager::shared()) manager->add(controller);
  sel::showWindow(controller->windowController_, nil);
  // Validates the toolbar once at the start, so that Send is right before any edit.
  sel::update(window);
  return controller;
}

void ComposeViewController::loadView() {
  if (ComposeView* controls = document.view()) {
    sel::setView(this, controls->content());
    return;
  }
  // A view controller must have a view once loadView returns, so a document without controls gets
  // a blank one of the window's size.
  NSRect frame = {{0, 0}, composeWindowFrame.size};
  sel::setView(this, rt::make<NSView>(sel::initWithFrame, frame));
}

void ComposeViewController::send(id) {
  // The window stays open, with the message in it, when the document reports that it did not send.
  if (document.send()) sel::close(this);
}

void ComposeViewController::saveDocument(id) {
  document.saveAsDraft();
}

void ComposeViewController::close() {
  // Without a window controller there is nothing to close, so the call does nothing.
  if (!windowController_) return;
  sel::close(windowController_);
  if (ComposeManager* manager = ComposeManager::shared()) manager->remove(this);
  // The controller may be closing from inside its own send: what held it lives until the pool
  // drains.
  autoreleased(std::move(windowController_));
}

BOOL ComposeViewController::validateToolbarItem(NSToolbarItem* item) {
  // Asked through a message, not a direct call, so an implementation put in place at run time
  // decides the answer here too.
  return validateComposeItem(item, sel::_sendButtonShouldBeEnabled(this));
}

DEFERRO_HOST_CLASS(ComposeViewController) {
  using Controller = ComposeViewController;
  return HostClassBuilder<Controller>(spec, NSViewController::classObject())
      .method<&Controller::loadView>(sel::loadView)
      .method<&Controller::window>(sel::window)
      .method<&Controller::backEnd>(sel::backEnd)
      .method<&Controller::sendButtonShouldBeEnabled>(sel::_sendButtonShouldBeEnabled)
      .method<&Controller::send>(sel::send)
      .method<&Controller::saveDocument>(sel::saveDocument)
      .method<&Controller::close>(sel::close)
      .method<&Controller::validateToolbarItem>(sel::validateToolbarItem)
      .cls();
}

}  // namespace host
