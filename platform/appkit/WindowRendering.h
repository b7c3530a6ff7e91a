// Pictures of what is on the screen, without a screen: one view and its subviews, or a whole
// window with its frame, title bar, toolbar and content, drawn into an image surface.
#pragma once

#include "platform/appkit/ImageSurface.h"

struct NSView;

namespace appkit {

// The view's tree in a surface of its bounds' size at `scale`, as display draws it.
ImageSurface renderView(NSView* view, double scale = 1);

}  // namespace appkit
