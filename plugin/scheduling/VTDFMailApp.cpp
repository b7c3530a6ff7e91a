#include "plugin/scheduling/VTDFMailApp.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSWindow.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFFunctions.h"
#include "plugin/core/VTDFHookTable.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/core/VTDeferroPluginDelegate.h"

namespace {

// The one release that composes through view controllers, which its compose manager lists.
constexpr NSInteger composeManagerVersion = 11;

NSInteger hostVersion() {
  static const Class delegateClass = rt::lookUpClass("VTDeferroPluginDelegate");
  return sel::systemVersionMinor(delegateClass);
}

// The open compose editors in the host's order. The list is the one of the class that the
// compose hooks were installed on, so that every release with the editor hooks finds its
// editors: later releases than 10.11 compose as 10.10 does and have no compose manager.
id composeEditors() {
  NSInteger version = hostVersion();
  if (version == composeManagerVersion) {
    id manager = sel::sharedInstance(VTDFClassFromString("ComposeManager"_ns));
    return sel::valueForKey(manager, "_composeViewControllers"_ns);
  }
  std::string editorClass = VTDFComposeEditorClassName(VTDFComposeEditor::addAndToolbar, version);
  return sel::documentEditors(VTDFClassFromString(NSString::make(editorClass)));
}

// The first open compose editor whose window has the keyboard focus.
id frontmostComposeEditor() {
  for (id editor : appkit::elementsOf(composeEditors()))
    if (sel::isKeyWindow(sel::window(editor))) return editor;
  return nil;
}

void deferro(id, SEL, id sender) {
  id editor = frontmostComposeEditor();
  if (!editor || !sel::_sendButtonShouldBeEnabled(editor)) return;
  sel::deferro(editor, sender);
}

BOOL validateMenuItem(id self, SEL, NSMenuItem* item) {
  if (sel::tag(item) != VTDFMenuItemTag) return sel::validateMenuItemHook.original(self, item);
  id editor = frontmostComposeEditor();
  return editor && sel::_sendButtonShouldBeEnabled(editor);
}

}  // namespace

DEFERRO_CLASS(VTDFMailApp, NSObject) {
  c.method<&deferro>(sel::deferro);
  c.hook<&validateMenuItem>(sel::validateMenuItemHook);
}
