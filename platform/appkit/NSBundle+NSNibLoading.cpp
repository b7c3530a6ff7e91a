// The bundle's classic nib operations: a nib found by name in the owner's bundle (else the main
// bundle), or a nib file given by path, instantiated with an owner from the external-name table.
#include "platform/appkit/NSBundle+NSNibLoading.h"

#include "platform/appkit/NSNib.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

Class bundleClass() {
  return NSBundle::classObject();
}

id nibPathIn(id bundle, id name) {
  return sel::pathForResource_ofType(bundle, name, "nib"_ns);
}

BOOL loadNibFile(Class, SEL, id path, id table, void*) {
  NSNib* allocated = rt::cast<NSNib>(sel::alloc(NSNib::classObject()));
  rt::Ref<NSNib> nib = rt::adopt(rt::cast<NSNib>(allocated->initWithPath(toUTF8(path))));
  if (!nib) return NO;
  if (sel::objectForKey(table, NSNibTopLevelObjects))
    return nib->instantiateNibWithExternalNameTable(table);
  id owner = sel::objectForKey(table, NSNibOwner);
  return nib->instantiateNibWithOwner(owner, nullptr);
}

BOOL loadNibNamed(Class self, SEL, id name, id owner) {
  if (toUTF8(sel::pathExtension(name)) == "nib") name = sel::stringByDeletingPathExtension(name);
  id path = owner ? nibPathIn(sel::bundleForClass(self, owner->isa), name) : nil;
  NSNib* allocated = rt::cast<NSNib>(sel::alloc(NSNib::classObject()));
  rt::Ref<NSNib> nib =
      rt::adopt(rt::cast<NSNib>(path ? allocated->initWithPath(toUTF8(path))
                                     : allocated->initWithNibNamed(name, sel::mainBundle(self))));
  return nib && nib->instantiateNibWithOwner(owner, nullptr);
}

const rt::CategoryRegistration nibLoading(&bundleClass, [](rt::CategoryBuilder& c) {
  c.classMethod<&loadNibNamed>(sel::loadNibNamed_owner)
      .classMethod<&loadNibFile>(sel::loadNibFile_externalNameTable_withZone);
});

}  // namespace
