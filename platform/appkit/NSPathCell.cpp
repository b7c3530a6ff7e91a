#include "platform/appkit/NSPathCell.h"

#include "platform/appkit/NSCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"

void NSPathCell::setObjectValue(id value) {
  if (value && rt::isKindOf(value->isa, NSString::classObject())) {
    value = sel::length(value) > 0 ? sel::fileURLWithPath(NSURL::classObject(), value) : nil;
  }
  sel::setObjectValue.super(this, NSPathCell::classObject(), value);
}

id NSPathCell::stringValue() {
  id url = URL();
  return url ? sel::path(url) : ""_ns;
}

DEFERRO_IMPLEMENT(NSPathCell, NSActionCell) {
  c.method<&NSPathCell::URL>(sel::URL)
      .method<&NSPathCell::setURL>(sel::setURL)
      .method<&NSPathCell::setObjectValue>(sel::setObjectValue)
      .method<&NSPathCell::stringValue>(sel::stringValue);
}
