/*
 * Converts between dates and mail header text by handing the writing to the NSString category and
 * the reading to VTDFReadMailDate.
 */
#include "plugin/scheduling/NSDate+VTAdditions.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "plugin/scheduling/NSString+VTAdditions.h"
#include "plugin/scheduling/VTDFMailDateText.h"

namespace {

NSString* mailHeaderString(NSDate* self, SEL) {
  return sel::mailHeaderStringFromDate(NSString::classObject(), self);
}

NSDate* dateFromMailHeaderString(Class, SEL, NSString* text) {
  if (!text) return nil;
  const auto since1970 = VTDFReadMailDate(text->utf16());
  if (!since1970) return nil;
  // The reader counts from 1970 but NSDate from 2001, hence the subtraction: 978307200, the start
  // of 2001 in GMT, becomes 0.
  return autoreleased(
      NSDate::make(static_cast<NSTimeInterval>(*since1970) - Clock::referenceDateFrom1970));
}

}  // namespace

DEFERRO_CATEGORY(NSDate, VTDeferroAdditions) {
  c.method<&mailHeaderString>(sel::mailHeaderString);
  c.classMethod<&dateFromMailHeaderString>(sel::dateFromMailHeaderString);
}
