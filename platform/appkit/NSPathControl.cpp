/*
 * Makes NSPathCell the control's cell and forwards URL and setURL: to it, so the cell holds the
 * value.
 */
#include "platform/appkit/NSPathControl.h"

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSPathCell.h"

Class NSPathControl::cellClass(Class, SEL) {
  return NSPathCell::classObject();
}

DEFERRO_IMPLEMENT(NSPathControl, NSControl) {
  c.classMethod<&NSPathControl::cellClass>(sel::cellClass);
  appkit::forwardToCell<sel::URL, sel::setURL>(c);
}
