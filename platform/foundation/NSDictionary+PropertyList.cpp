// Dictionaries read from and written to property-list files.
#include "platform/foundation/NSDictionary+PropertyList.h"

#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"

namespace {

// The last argument is true when the class that received the message is NSMutableDictionary or a
// subclass of it.
id dictionaryWithContentsOfFile(Class self, SEL, NSString* path) {
  return PropertyList::contentsOfFile(self, path, NSDictionary::classObject(),
                                      sel::dictionaryWithDictionary.sel(),
                                      rt::isKindOf(self, NSMutableDictionary::classObject()));
}

}  // namespace

DEFERRO_CATEGORY(NSDictionary, PropertyList) {
  c.classMethod<&dictionaryWithContentsOfFile>(sel::dictionaryWithContentsOfFile);
  // Registered straight from PropertyList, while reading needs the wrapper above to supply the
  // dictionary's class and the selector that builds one.
  c.method<&PropertyList::writeToFileMethod>(sel::writeToFile_atomically);
}
