#include "host/MailboxesOutlineViewStateStorage.h"

#include <map>

#include "host/HostClasses.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

id sharedInstance(Class self, SEL) {
  // Kept for the process, and never destroyed: objects may still send to them at exit.
  static auto* storages = new std::map<Class, id>;
  id& storage = (*storages)[self];
  if (!storage) storage = rt::createInstance(self);
  return storage;
}

}  // namespace

// Registered at run time under the spellings of the release the host acts as.
Class MailboxesOutlineViewStateStorage::classObject() {
  return hostClass("MailboxesOutlineViewStateStorage");
}

Class defineMailboxesOutlineViewStateStorage(const std::string& name, Class base) {
  using Storage = MailboxesOutlineViewStateStorage;
  return rt::ClassBuilder<Storage>(name, base)
      .classMethod<&sharedInstance>(sel::sharedInstance)
      .method<&Storage::shouldShowOutbox>(sel::shouldShowOutbox)
      .method<&Storage::setShouldShowOutbox>(sel::setShouldShowOutbox)
      .cls();
}

}  // namespace host
