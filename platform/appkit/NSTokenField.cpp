#include "platform/appkit/NSTokenField.h"

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSTokenFieldCell.h"

Class NSTokenField::cellClass(Class, SEL) {
  return NSTokenFieldCell::classObject();
}

NSTokenStyle NSTokenField::tokenStyle() {
  return forwardToCell<NSTokenStyle>(sel::tokenStyle.sel());
}
void NSTokenField::setTokenStyle(NSTokenStyle style) {
  forwardToCell<void>(sel::setTokenStyle.sel(), style);
}

DEFERRO_IMPLEMENT(NSTokenField, NSTextField) {
  c.classMethod<&NSTokenField::cellClass>(sel::cellClass);
  c.method<&NSTokenField::tokenStyle>(sel::tokenStyle)
      .method<&NSTokenField::setTokenStyle>(sel::setTokenStyle);
}
