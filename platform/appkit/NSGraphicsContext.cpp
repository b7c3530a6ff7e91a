/*
 * Keeps the current drawing context of each thread and pairs Cairo's state stack with AppKit's
 * own. Drawing code asks for the current context and uses it at once; the class-level save and
 * restore forward to that context. Saves and restores must go through these methods in matching
 * pairs, or the two stacks drift apart.
 */
#include "platform/appkit/NSGraphicsContext.h"

#include <cairo.h>

#include "platform/appkit/NSView.h"  // isFlipped
#include "platform/runtime/NSObject.h"

namespace {

// Holds a reference, so a context stays alive while it is current on its thread; current() hands
// out a plain pointer without ownership.
thread_local rt::Ref<NSGraphicsContext> currentContext;

NSGraphicsContext* currentContextOf(Class, SEL) {
  return NSGraphicsContext::current();
}
void setCurrentContextOf(Class, SEL, NSGraphicsContext* context) {
  NSGraphicsContext::setCurrent(context);
}
// The class forms act on the current context; without one there is nothing to save.
void saveCurrentState(Class, SEL) {
  if (auto* context = NSGraphicsContext::current()) context->saveGraphicsState();
}
void restoreCurrentState(Class, SEL) {
  if (auto* context = NSGraphicsContext::current()) context->restoreGraphicsState();
}

}  // namespace

NSGraphicsContext::~NSGraphicsContext() {
  if (cairo_) cairo_destroy(cairo_);
}

rt::Ref<NSGraphicsContext> NSGraphicsContext::make(cairo_t* cairo, BOOL flipped) {
  auto context = rt::adopt(static_cast<NSGraphicsContext*>(rt::createInstance(classObject())));
  context->cairo_ = cairo_reference(cairo);
  context->state().flipped = flipped;
  return context;
}

rt::Ref<NSGraphicsContext> NSGraphicsContext::make(const appkit::ImageSurface& surface) {
  cairo_t* cairo = surface.createCairo();
  auto context = make(cairo, NO);
  // make has taken its own reference, so the one from createCairo is given up here and the new
  // context is the sole holder on this side.
  cairo_destroy(cairo);
  return context;
}

NSGraphicsContext* NSGraphicsContext::current() {
  return currentContext.get();
}

void NSGraphicsContext::setCurrent(NSGraphicsContext* context) {
  currentContext = context;
}

void NSGraphicsContext::saveGraphicsState() {
  cairo_save(cairo_);
  // The top entry is duplicated, so drawing goes on with the same colours and flip until they are
  // changed.
  states_.push_back(state());
}

void NSGraphicsContext::restoreGraphicsState() {
  // The bottom entry is the live state that state() reads and must remain. Returning before
  // cairo_restore matters too, as an unmatched restore puts the Cairo context into a lasting error
  // state.
  if (states_.size() < 2) {
    rt::reportFault("-[NSGraphicsContext restoreGraphicsState]: no saved graphics state");
    return;
  }
  states_.pop_back();
  cairo_restore(cairo_);
}

appkit::CurrentContext::CurrentContext(NSGraphicsContext* context)
    : previous_(NSGraphicsContext::current()) {
  NSGraphicsContext::setCurrent(context);
}

appkit::CurrentContext::~CurrentContext() {
  NSGraphicsContext::setCurrent(previous_.get());
}

DEFERRO_IMPLEMENT(NSGraphicsContext, NSObject) {
  c.method<&NSGraphicsContext::isFlipped>(sel::isFlipped)
      .method<&NSGraphicsContext::saveGraphicsState>(sel::saveGraphicsState)
      .method<&NSGraphicsContext::restoreGraphicsState>(sel::restoreGraphicsState);
  c.classMethod<&currentContextOf>(sel::currentContext)
      .classMethod<&setCurrentContextOf>(sel::setCurrentContext)
      .classMethod<&saveCurrentState>(sel::saveGraphicsState)
      .classMethod<&restoreCurrentState>(sel::restoreGraphicsState);
}
