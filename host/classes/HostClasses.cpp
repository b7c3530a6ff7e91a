#include "host/classes/HostClasses.h"

#include <map>
#include <mutex>
#include <string>

#include "host/classes/HostClassBuilder.h"
#include "platform/runtime/Objc.h"

namespace host {
namespace {

// The host classes that have behaviour, filled while the library loads by the registrations in
// their own sources; the others of a profile are registered bare. A function's static, so that
// it is there whichever source's registration runs first.
std::map<std::string, HostClassDefiner>& definers() {
  static std::map<std::string, HostClassDefiner> table;
  return table;
}

std::map<std::string, Class>& definedClasses() {
  static std::map<std::string, Class> classes;
  return classes;
}

}  // namespace

HostClassRegistration::HostClassRegistration(const char* plainName, HostClassDefiner definer) {
  definers().emplace(plainName, definer);
}

HostClassDefiner hostClassDefiner(const std::string& plainName) {
  auto found = definers().find(plainName);
  return found == definers().end() ? nullptr : found->second;
}

void defineHostClasses(const HostProfile& profile) {
  if (!definedClasses().empty()) return;
  for (const HostClass& cls : profile.classes) {
    Class base = cls.base.empty() ? NSObject::classObject() : hostClass(cls.base);
    auto definer = definers().find(cls.name);
    for (const std::string& spelled : cls.spelled) {
      HostClassSpec spec{profile, cls, spelled, base};
      Class made = definer != definers().end() ? definer->second(spec)
                                               : HostClassBuilder<NSObject>(spec).cls();
      definedClasses().emplace(cls.name, made);
    }
  }
}

id sharedObjectOf(Class cls) {
  // Never destroyed: objects may still send to these at exit. Asked from any thread.
  static auto* objects = new std::map<Class, id>;
  static auto* mutex = new std::mutex;
  std::lock_guard lock(*mutex);
  id& object = (*objects)[cls];
  if (!object) object = rt::createInstance(cls);
  return object;
}

Class hostClass(const std::string& plainName) {
  auto found = definedClasses().find(plainName);
  return found == definedClasses().end() ? nullptr : found->second;
}

}  // namespace host
