/*
 * Answers copy with a new NSParagraphStyle holding the current alignment and line break mode, so
 * later changes to the mutable style do not reach it.
 */
#include "platform/appkit/NSMutableParagraphStyle.h"

#include "platform/foundation/FoundationSelectors.h"
#include "platform/runtime/NSObject.h"

id NSMutableParagraphStyle::copy() const {
  return make(alignment_, lineBreakMode_).leak();
}

DEFERRO_IMPLEMENT(NSMutableParagraphStyle, NSParagraphStyle) {
  c.method<&NSMutableParagraphStyle::setAlignment>(sel::setAlignment)
      .method<&NSMutableParagraphStyle::setLineBreakMode>(sel::setLineBreakMode)
      .method<&NSMutableParagraphStyle::copy>(sel::copy);
}
