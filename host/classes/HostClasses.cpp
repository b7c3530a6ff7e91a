#include "host/classes/HostClasses.h"

#include <map>
#include <mutex>

#include "host/compose/BorderlessToolbarItem.h"
#include "host/compose/ComposeBackEnd.h"
#include "host/compose/ComposeManager.h"
#include "host/compose/ComposeViewController.h"
#include "host/compose/ComposeWindowController.h"
#include "host/delivery/DeliveryQueue.h"
#include "host/compose/DocumentEditor.h"
#include "host/viewer/HeaderViewController.h"
#include "host/classes/HostClassBuilder.h"
#include "host/bundles/MVMailBundle.h"
#include "host/store/MailAccount.h"
#include "host/MailApp.h"
#include "host/compose/MailDocumentEditor.h"
#include "host/store/Mailbox.h"
#include "host/store/Message.h"
#include "host/store/MessageHeaders.h"
#include "host/store/MutableMessageHeaders.h"
#include "host/compose/MailboxesOutlineViewStateStorage.h"
#include "host/viewer/MessageHeaderView.h"
#include "host/viewer/MessageListObjectProxy.h"
#include "host/compose/NoteDocumentEditor.h"
#include "host/viewer/RichTableCellView.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

using Definer = Class (*)(const HostClassSpec&);

// The host classes that have behaviour; the others of a profile are registered bare.
const std::map<std::string, Definer>& definers() {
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
  if (!definedClasses().empty()) return;
  for (const HostClass& cls : profile.classes) {
    Class base = cls.base.empty() ? NSObject::classObject() : hostClass(cls.base);
    auto definer = definers().find(cls.name);
    for (const std::string& spelled : cls.spelled) {
      HostClassSpec spec{profile, cls, spelled, base};
      Class made = definer != definers().end() ? definer->second(spec)
                                               : HostClassBuilder<NSObject>(spec).cls();
      definedClasses().emplace(cls.name, made);
    }
  }
}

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
