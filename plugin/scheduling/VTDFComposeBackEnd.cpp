#include "plugin/scheduling/VTDFComposeBackEnd.h"

#include <utility>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/scheduling/NSDate+VTAdditions.h"
#include "plugin/scheduling/NSString+VTAdditions.h"
#include "plugin/scheduling/VTDFHoldBack.h"

namespace {

// Filled and emptied on the main thread, within the one call that starts the host's send, so it
// needs no lock.
rt::Ref<NSDate>& pendingDate() {
  static rt::Ref<NSDate> date;
  return date;
}

void setDeferroDate(id, SEL, NSDate* date) {
  pendingDate() = date;
}

NSDate* deferroDate(id, SEL) {
  return pendingDate();
}

// A draft saved with nothing pending keeps the schedule of the message it was opened from.
NSDate* scheduleOfSourceMessage(id backEnd) {
  id sourceHeaders = sel::originalMessageHeaders(backEnd);
  NSString* schedule = sel::firstHeaderForKey(sourceHeaders, VTDFScheduleHeaderKey);
  return sel::dateFromMailHeaderString(NSDate::classObject(), schedule);
}

id newOutgoingMessage(id self, SEL, id writer, id contents, id headers, BOOL isDraft,
                      BOOL plainText) {
  rt::Ref<NSDate> date = std::exchange(pendingDate(), nullptr);
  if (!date && isDraft) date = scheduleOfSourceMessage(self);
  if (date) {
    NSString* stamp = sel::mailHeaderStringFromDate(NSString::classObject(), date);
    sel::setHeader_forKey(headers, stamp, VTDFDateHeaderKey);
    sel::setHeader_forKey(headers, stamp, VTDFScheduleHeaderKey);
  }
  return sel::newOutgoingMessageUsingWriterHook.original(self, writer, contents, headers, isDraft,
                                                         plainText);
}

}  // namespace

DEFERRO_CLASS(VTDFComposeBackEnd, NSObject) {
  c.method<&setDeferroDate>(sel::setDeferroDate);
  c.method<&deferroDate>(sel::deferroDate);
  c.hook<&newOutgoingMessage>(sel::newOutgoingMessageUsingWriterHook);
}
