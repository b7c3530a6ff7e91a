// Defines a host class as one release has it. Methods are registered through their declarations
// as everywhere else, and the builder leaves out what the release lacks: the alternative
// selectors of other releases, and any method the profile says is missing. So a class's
// definition lists everything the class can do and the profile decides what a release keeps.
//
// A class with behaviour registers its definition from its own source with DEFERRO_HOST_CLASS,
// so the registry knows no class but through what registered itself:
//
//   DEFERRO_HOST_CLASS(Mailbox) {
//     return HostClassBuilder<Mailbox>(spec).method<&Mailbox::account>(sel::account).cls();
//   }
#pragma once

#include <string>
#include <string_view>

#include "host/classes/HostProfile.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Selector.h"

namespace host {

// One spelling of one class of a release, and the base it derives from.
struct HostClassSpec {
  const HostProfile& profile;
  const HostClass& hostClass;
  const std::string& spelled;
  Class base;
};

template <class T>
class HostClassBuilder : public rt::MethodRegistrar<HostClassBuilder<T>> {
 public:
  HostClassBuilder(const HostClassSpec& spec, Class base)
      : spec_(spec), builder_(spec.spelled, base) {}
  explicit HostClassBuilder(const HostClassSpec& spec) : HostClassBuilder(spec, spec.base) {}

  bool admits(bool classSide, SEL sel) const {
    return spec_.profile.provides({spec_.hostClass.name, rt::selGetName(sel), classSide});
  }
  Class cls() const { return builder_.cls(); }

  // A stored field, which key-value coding reaches by name; every release keeps its fields.
  template <auto M>
  HostClassBuilder& field(std::string_view name) {
    builder_.template field<M>(name);
    return *this;
  }

 private:
  const HostClassSpec& spec_;
  rt::ClassBuilder<T> builder_;
};

// Makes the class for one spelling of a release.
using HostClassDefiner = Class (*)(const HostClassSpec& spec);

// Adds a definer to the registry under the plain name the profiles use, while the host's library
// loads; defineHostClasses uses it for every class of that name.
struct HostClassRegistration {
  HostClassRegistration(const char* plainName, HostClassDefiner definer);
};

// The definition registered under `plainName`; null for a class without behaviour. For making a
// class of another release beside those of the running one, as a benchmark does.
HostClassDefiner hostClassDefiner(const std::string& plainName);

}  // namespace host

// Defines the host class of plain name `PlainName`: the body makes the class for `spec`, one
// spelling of the release, and returns it.
#define DEFERRO_HOST_CLASS(PlainName)                                                  \
  static Class deferroDefineHostClass_##PlainName(const ::host::HostClassSpec& spec);  \
  static const ::host::HostClassRegistration deferroHostClassRegistration_##PlainName( \
      #PlainName, &deferroDefineHostClass_##PlainName);                                \
  static Class deferroDefineHostClass_##PlainName(const ::host::HostClassSpec& spec)
