#include "platform/appkit/NSPathControl.h"

Class NSPathControl::cellClass(Class, SEL) {
  return NSPathCell::classObject();
}

DEFERRO_IMPLEMENT(NSPathControl, NSControl) {
  c.classMethod<&NSPathControl::cellClass>("cellClass");
  c.method<&NSPathControl::URL>("URL").method<&NSPathControl::setURL>("setURL:");
}
