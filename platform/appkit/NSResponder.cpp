#include "platform/appkit/NSResponder.h"

BOOL NSResponder::tryToPerform(SEL action, id argument) {
  if (rt::msg<BOOL>(this, "respondsToSelector:"_sel, action)) {
    rt::msg<void>(this, action, argument);
    return YES;
  }
  return rt::msg<BOOL>(rt::msg<id>(this, "nextResponder"_sel), "tryToPerform:with:"_sel, action,
                       argument);
}

DEFERRO_IMPLEMENT(NSResponder, NSObject) {
  c.method<&NSResponder::nextResponder>("nextResponder")
      .method<&NSResponder::setNextResponder>("setNextResponder:")
      .method<&NSResponder::tryToPerform>("tryToPerform:with:")
      .method<&NSResponder::acceptsFirstResponder>("acceptsFirstResponder")
      .method<&NSResponder::becomeFirstResponder>("becomeFirstResponder")
      .method<&NSResponder::resignFirstResponder>("resignFirstResponder");
}
