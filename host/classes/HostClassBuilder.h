// Defines a host class as one release has it. Methods are registered through their declarations
// as everywhere else, and the builder leaves out what the release lacks: the alternative
// selectors of other releases, and any method the profile says is missing. So a class's
// definition lists everything the class can do and the profile decides what a release keeps.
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

}  // namespace host
