/*
 * Gives token fields their own cell class and hands the token style through to that cell, which
 * holds it.
 */
#include "platform/appkit/NSTokenField.h"

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSTokenFieldCell.h"

Class NSTokenField::cellClass(Class, SEL) {
  return NSTokenFieldCell::classObject();
}

DEFERRO_IMPLEMENT(NSTokenField, NSTextField) {
  c.classMethod<&NSTokenField::cellClass>(sel::cellClass);
  appkit::forwardToCell<sel::tokenStyle, sel::setTokenStyle>(c);
}
