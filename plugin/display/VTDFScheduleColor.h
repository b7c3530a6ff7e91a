// The colour in which the list and the viewer draw a date that is still to come, on hosts up to
// 10.9.
#pragma once

#include "platform/foundation/NSGeometry.h"

struct NSColor;

struct VTDFCalibratedRGB {
  CGFloat red;
  CGFloat green;
  CGFloat blue;
  CGFloat alpha;
};

inline constexpr VTDFCalibratedRGB VTDFScheduleColorComponents{0.66, 0.255, 0.235, 1.0};

// The colour of those components in the calibrated RGB space, made once and kept.
NSColor* VTDFScheduleColor();
