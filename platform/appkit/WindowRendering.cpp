#include "platform/appkit/WindowRendering.h"

#include <cairo.h>

#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSView.h"

namespace appkit {

ImageSurface renderView(NSView* view, double scale) {
  ImageSurface surface(sel::bounds(view).size, scale);
  cairo_t* cairo = surface.createCairo();
  rt::Ref<NSGraphicsContext> context = NSGraphicsContext::make(cairo, NO);
  cairo_destroy(cairo);
  if (view) view->drawTree(context.get());
  return surface;
}

}  // namespace appkit
