#include "platform/appkit/NSTokenField.h"

Class NSTokenField::cellClass(Class, SEL) {
  return NSTokenFieldCell::classObject();
}

NSTokenStyle NSTokenField::tokenStyle() {
  return forwardToCell<NSTokenStyle>("tokenStyle"_sel);
}
void NSTokenField::setTokenStyle(NSTokenStyle style) {
  forwardToCell<void>("setTokenStyle:"_sel, style);
}

DEFERRO_IMPLEMENT(NSTokenField, NSTextField) {
  c.classMethod<&NSTokenField::cellClass>("cellClass");
  c.method<&NSTokenField::tokenStyle>("tokenStyle")
      .method<&NSTokenField::setTokenStyle>("setTokenStyle:");
}
