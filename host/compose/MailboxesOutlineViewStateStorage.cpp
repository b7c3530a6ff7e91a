#include "host/compose/MailboxesOutlineViewStateStorage.h"

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

id sharedInstance(Class self, SEL) {
  return sharedObjectOf(self);
}

}  // namespace

// Registered at run time under the spellings of the release the host acts as.
Class MailboxesOutlineViewStateStorage::classObject() {
  return hostClass("MailboxesOutlineViewStateStorage");
}

DEFERRO_HOST_CLASS(MailboxesOutlineViewStateStorage) {
  using Storage = MailboxesOutlineViewStateStorage;
  return HostClassBuilder<Storage>(spec)
      .classMethod<&sharedInstance>(sel::sharedInstance)
      .method<&Storage::shouldShowOutbox>(sel::shouldShowOutbox)
      .method<&Storage::setShouldShowOutbox>(sel::setShouldShowOutbox)
      .cls();
}

}  // namespace host
