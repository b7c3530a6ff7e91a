#include "platform/appkit/NSPathCell.h"

#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"

void NSPathCell::setObjectValue(id value) {
  if (value && rt::isKindOf(value->isa, NSString::classObject())) {
    value = rt::msg<NSUInteger>(value, "length"_sel) > 0
                ? rt::msg<id>(NSURL::classObject(), "fileURLWithPath:"_sel, value)
                : nil;
  }
  rt::msgSuper<void>(this, NSPathCell::classObject(), "setObjectValue:"_sel, value);
}

id NSPathCell::stringValue() {
  id url = URL();
  return url ? rt::msg<id>(url, "path"_sel) : ""_ns;
}

DEFERRO_IMPLEMENT(NSPathCell, NSActionCell) {
  c.method<&NSPathCell::URL>("URL")
      .method<&NSPathCell::setURL>("setURL:")
      .method<&NSPathCell::setObjectValue>("setObjectValue:")
      .method<&NSPathCell::stringValue>("stringValue");
}
