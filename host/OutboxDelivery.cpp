/*
 * Logs a failed delivery with the error's localized description, or a null object when there is no
 * error.
 */
#include "host/OutboxDelivery.h"

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSLog.h"
#include "platform/foundation/NSString.h"

namespace host {

void recordDeliveryFailure(id message, NSError* error) {
  NSLog("Delivery failed: %@", error ? static_cast<id>(error->localizedDescription()) : nullptr);
}

}  // namespace host
