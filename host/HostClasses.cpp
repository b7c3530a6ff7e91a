/*
 * Turns a release's profile into registered classes and answers lookups of them by plain name.
 * defineHostClasses walks the profile in order, finds each base among the classes already made,
 * and hands a spec to the class's definer, or to a bare builder when it has none. The results go
 * into one map that hostClass reads, so definition has to come before lookup. The shared objects
 * live in a separate map, filled on demand.
 */
#include "host/HostClasses.h"

#include <map>
#include <mutex>

#include "host/BorderlessToolbarItem.h"
#include "host/ComposeBackEnd.h"
#include "host/ComposeManager.h"
#include "host/ComposeViewController.h"
#include "host/ComposeWindowController.h"
#include "host/DeliveryQueue.h"
#include "host/DocumentEditor.h"
#include "host/HeaderViewController.h"
#include "host/HostClassBuilder.h"
#include "host/MVMailBundle.h"
#include "host/MailAccount.h"
#include "host/MailApp.h"
#include "host/MailDocumentEditor.h"
#include "host/Mailbox.h"
#include "host/Message.h"
#include "host/MessageHeaders.h"
#include "host/MutableMessageHeaders.h"
#include "host/MailboxesOutlineViewStateStorage.h"
#include "host/MessageHeaderView.h"
#include "host/MessageListObjectProxy.h"
#include "host/NoteDocumentEditor.h"
#include "host/RichTableCellView.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

using Definer = Class (*)(const HostClassSpec&);

// The host classes that have behaviour; the others of a profile are registered bare.
const std::map<std::string, Definer>& definers() {
  // Keyed by plain name, so one definer serves every spelling; the name to register reaches it in
  // the spec.
  static const std::map<std::string, Definer> table = {
      {"MVMailBundle", &defineMVMailBundle},
      {"MailApp", &defineMailApp},
      {"DeliveryQueue", &defineDeliveryQueue},
      {"DocumentEditor", &defineDocumentEditor},
      {"MailDocumentEditor", &defineMailDocumentEditor},
      {"MailboxesOutlineViewStateStorage", &defineMailboxesOutlineViewStateStorage},
      {"MessageHeaders", &defineMessageHeaders},
      {"MutableMessageHeaders", &defineMutableMessageHeaders},
      {"Message", &defineMessage},
      {"Mailbox", &defineMailbox},
      {"MailAccount", &defineMailAccount},
      {"ComposeBackEnd", &defineComposeBackEnd},
      {"MessageListObjectProxy", &defineMessageListObjectProxy},
      {"RichTableCellView", &defineRichTableCellView},
      {"MessageHeaderView", &defineMessageHeaderView},
      {"HeaderViewController", &defineHeaderViewController},
      {"NoteDocumentEditor", &defineNoteDocumentEditor},
      {"ComposeViewController", &defineComposeViewController},
      {"ComposeWindowController", &defineComposeWindowController},
      {"ComposeManager", &defineComposeManager},
      {"BorderlessToolbarItem", &defineBorderlessToolbarItem},
  };
  return table;
}

std::map<std::string, Class>& definedClasses() {
  static std::map<std::string, Class> classes;
  return classes;
}

}  // namespace

void defineHostClasses(const HostProfile& profile) {
  // Any later call returns here, even one with a different profile.
  if (!definedClasses().empty()) return;
  for (const HostClass& cls : profile.classes) {
    // A base has to come before its derived classes in the profile, or this lookup gives null. On
    // release 7, DocumentEditor is made first and MailDocumentEditor then finds it.
    Class base = cls.base.empty() ? NSObject::classObject() : hostClass(cls.base);
    auto definer = definers().find(cls.name);
    for (const std::string& spelled : cls.spelled) {
      HostClassSpec spec{profile, cls, spelled, base};
      Class made = definer != definers().end() ? definer->second(spec)
                                               : HostClassBuilder<NSObject>(spec).cls();
      // emplace keeps the first entry for a name. On release 10 both Mailbox and MFMailbox are
      // registered, but hostClass("Mailbox") keeps answering the plain one.
      definedClasses().emplace(cls.name, made);
    }
  }
}

// The lock is held while the object is made, so two threads asking at once get the same one. A
// subclass has its own entry and so its own object.
id sharedObjectOf(Class cls) {
  // Never destroyed: objects may still send to these at exit. Asked from any thread.
  static auto* objects = new std::map<Class, id>;
  static auto* mutex = new std::mutex;
  std::lock_guard lock(*mutex);
  id& object = (*objects)[cls];
  if (!object) object = rt::createInstance(cls);
  return object;
}

Class hostClass(const std::string& plainName) {
  auto found = definedClasses().find(plainName);
  return found == definedClasses().end() ? nullptr : found->second;
}

}  // namespace host
