// What strings and attributed strings add for drawing: their size and drawing them in a
// rectangle or at a point, in the current graphics context.
#pragma once

#include "platform/appkit/NSImage.h"  // size, which images answer too
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Messaging.h"

struct NSDictionary;

namespace sel {
inline constexpr rt::Selector<"drawAtPoint:", void(NSPoint)> drawAtPoint;
inline constexpr rt::Selector<"drawAtPoint:withAttributes:", void(NSPoint, NSDictionary*)>
    drawAtPoint_withAttributes;
inline constexpr rt::Selector<"drawInRect:", void(NSRect)> drawInRect;
inline constexpr rt::Selector<"drawInRect:withAttributes:", void(NSRect, NSDictionary*)>
    drawInRect_withAttributes;
inline constexpr rt::Selector<"sizeWithAttributes:", NSSize(NSDictionary*)> sizeWithAttributes;
}  // namespace sel
