#include "plugin/scheduling/VTDFDeliveryQueue.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSString.h"
#include "plugin/core/VTDFFunctions.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/scheduling/VTDFHoldBack.h"

namespace {

// Releases up to 10.10 deliver a message with the dates it was queued with; it leaves now.
constexpr NSInteger lastVersionThatRedates = 10;

// Asked only for a held message, so a host without the class warns for each refusal and the
// message is still refused.
void showOutbox() {
  Class storage = VTDFClassFromString("MailboxesOutlineViewStateStorage"_ns);
  sel::setShouldShowOutbox(sel::sharedInstance(storage), YES);
}

NSInteger hostVersion() {
  static const Class delegateClass = rt::lookUpClass("VTDeferroPluginDelegate");
  return sel::systemVersionMinor(delegateClass);
}

int performDeliveryOfMessage(id self, SEL, id message, id* accountUsed) {
  if (VTDFIsHeldBack(message)) {
    showOutbox();
    return VTDFRefusedDelivery;
  }
  if (hostVersion() <= lastVersionThatRedates) {
    const double since1970 = Clock::now() + Clock::referenceDateFrom1970;
    sel::setDateSentTimeIntervalSince1970(message, since1970);
    sel::setDateReceivedTimeIntervalSince1970(message, since1970);
  }
  return sel::performDeliveryOfMessageHook.original(self, message, accountUsed);
}

}  // namespace

void VTDFHandleFailedDeliveryOfMessage(Class self, SEL, id message, NSError* error) {
  if (VTDFIsHeldBack(message)) return;
  sel::handleFailedDeliveryOfMessageHook.original(self, message, error);
}

DEFERRO_CLASS(VTDFDeliveryQueue, NSObject) {
  c.hook<&performDeliveryOfMessage>(sel::performDeliveryOfMessageHook);
  c.classHook<&VTDFHandleFailedDeliveryOfMessage>(sel::handleFailedDeliveryOfMessageHook);
}
