/*
 * Passes an action up the responder chain until one responder answers its selector and performs
 * it, which ends the walk.
 */
#include "platform/appkit/NSResponder.h"

#include "platform/runtime/NSObject.h"

BOOL NSResponder::tryToPerform(SEL action, id argument) {
  if (sel::respondsToSelector(this, action)) {
    rt::msg<void>(this, action, argument);
    return YES;
  }
  // Sent as a message, so the next responder's own override takes part; the end of the chain gives
  // NO.
  return sel::tryToPerform_with(sel::nextResponder(this), action, argument);
}

DEFERRO_IMPLEMENT(NSResponder, NSObject) {
  c.method<&NSResponder::nextResponder>(sel::nextResponder)
      .method<&NSResponder::setNextResponder>(sel::setNextResponder)
      .method<&NSResponder::tryToPerform>(sel::tryToPerform_with)
      .method<&NSResponder::acceptsFirstResponder>(sel::acceptsFirstResponder)
      .method<&NSResponder::becomeFirstResponder>(sel::becomeFirstResponder)
      .method<&NSResponder::resignFirstResponder>(sel::resignFirstResponder);
}
