// The bundle's classic nib operations: a nib found by name in the owner's bundle (else the main
// bundle), or a nib file given by path, instantiated with an owner from the external-name table.
#include "platform/appkit/NSNib.h"
#include "platform/foundation/NSString.h"

namespace {

Class bundleClass() { return rt::lookUpClass("NSBundle"); }

id nibPathIn(id bundle, id name) {
  return rt::msg<id>(bundle, "pathForResource:ofType:"_sel, name, "nib"_ns);
}

BOOL loadNibFile(Class, SEL, id path, id table, void*) {
  NSNib* allocated = rt::msg<NSNib*>(NSNib::classObject(), "alloc"_sel);
  rt::Ref<NSNib> nib = rt::adopt(rt::cast<NSNib>(allocated->initWithPath(toUTF8(path))));
  if (!nib) return NO;
  if (rt::msg<id>(table, "objectForKey:"_sel, NSNibTopLevelObjects))
    return nib->instantiateNibWithExternalNameTable(table);
  id owner = rt::msg<id>(table, "objectForKey:"_sel, NSNibOwner);
  return nib->instantiateNibWithOwner(owner, nullptr);
}

BOOL loadNibNamed(Class self, SEL, id name, id owner) {
  if (toUTF8(rt::msg<id>(name, "pathExtension"_sel)) == "nib")
    name = rt::msg<id>(name, "stringByDeletingPathExtension"_sel);
  id path = owner ? nibPathIn(rt::msg<id>(self, "bundleForClass:"_sel, owner->isa), name) : nil;
  NSNib* allocated = rt::msg<NSNib*>(NSNib::classObject(), "alloc"_sel);
  rt::Ref<NSNib> nib = rt::adopt(rt::cast<NSNib>(
      path ? allocated->initWithPath(toUTF8(path))
           : allocated->initWithNibNamed(name, rt::msg<id>(self, "mainBundle"_sel))));
  return nib && nib->instantiateNibWithOwner(owner, nullptr);
}

const rt::CategoryRegistration nibLoading(&bundleClass, [](rt::CategoryBuilder& c) {
  c.classMethod<&loadNibNamed>("loadNibNamed:owner:")
      .classMethod<&loadNibFile>("loadNibFile:externalNameTable:withZone:");
});

}  // namespace
