#include "host/bundles/MVMailBundle.h"

#include <vector>

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

std::vector<Class>& registered() {
  static std::vector<Class> classes;
  return classes;
}

void registerBundle(Class self, SEL) {
  registered().push_back(self);
}
BOOL hasPreferencesPanel(Class, SEL) {
  return NO;
}

}  // namespace

const std::vector<Class>& registeredBundles() {
  return registered();
}

// Fields of its own would keep a plug-in's principal class, made on the root's layout, from
// taking it as its base.
DEFERRO_HOST_CLASS(MVMailBundle) {
  return HostClassBuilder<NSObject>(spec)
      .classMethod<&registerBundle>(sel::registerBundle)
      .classMethod<&hasPreferencesPanel>(sel::hasPreferencesPanel)
      .cls();
}

}  // namespace host
