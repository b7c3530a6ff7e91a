#include "plugin/display/VTDFScheduleColor.h"

#include "platform/appkit/NSColor.h"
#include "platform/runtime/Ref.h"

NSColor* VTDFScheduleColor() {
  static NSColor* const color =
      static_cast<NSColor*>(rt::retainObject(sel::colorWithCalibratedRed_green_blue_alpha(
          NSColor::classObject(), VTDFScheduleColorComponents.red,
          VTDFScheduleColorComponents.green, VTDFScheduleColorComponents.blue,
          VTDFScheduleColorComponents.alpha)));
  return color;
}
