// Arrays read from and written to property-list files.
#include "platform/foundation/NSArray+PropertyList.h"

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"

namespace {

// The reading is left to PropertyList::contentsOfFile. It gets the receiving class, which may be a
// subclass, the selector that makes an array from another array, and whether the receiver is
// NSMutableArray or a kind of it.
id arrayWithContentsOfFile(Class self, SEL, NSString* path) {
  return PropertyList::contentsOfFile(self, path, NSArray::classObject(), sel::arrayWithArray.sel(),
                                      rt::isKindOf(self, NSMutableArray::classObject()));
}

}  // namespace

DEFERRO_CATEGORY(NSArray, PropertyList) {
  c.classMethod<&arrayWithContentsOfFile>(sel::arrayWithContentsOfFile);
  c.method<&PropertyList::writeToFileMethod>(sel::writeToFile_atomically);
}
