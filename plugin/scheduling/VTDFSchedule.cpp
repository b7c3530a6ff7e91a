/*
 * Measures against the clock at each call, then applies the margin.
 */
#include "plugin/scheduling/VTDFSchedule.h"

#include "platform/foundation/NSDate.h"

bool VTDFIsStillToCome(NSDate* date) {
  return date && VTDFIsStillToCome(date->timeIntervalSinceNow());
}
