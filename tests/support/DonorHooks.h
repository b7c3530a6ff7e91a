// Stand-ins for host classes, hooked as the bootstrap hooks the real ones: the plug-in's donor
// class merged into the stand-in, then each hook exchanged. Only once for each stand-in in a
// process, since a second exchange would put the host's own methods back.
#pragma once

#include <mutex>
#include <set>

#include "platform/runtime/Objc.h"
#include "plugin/core/NSObject+VTDFObject.h"

namespace testing_support {

// A hook to exchange, on the side of the stand-in that it was registered on.
template <class Hook>
struct Exchange {
  Hook hook;
  BOOL isClassMethod;
};

template <class Hook>
Exchange<Hook> onInstances(Hook hook) {
  return {hook, NO};
}

template <class Hook>
Exchange<Hook> onTheClass(Hook hook) {
  return {hook, YES};
}

// Whether `standIn` is asked for the first time in this process; from then on it counts as hooked.
inline bool firstHookingOf(Class standIn) {
  static std::mutex mutex;
  static std::set<Class> hooked;
  std::lock_guard lock(mutex);
  return hooked.insert(standIn).second;
}

// `standIn`, with the methods of the donor class named `donor` added and `exchanges` made the
// first time it comes here.
template <class... Hooks>
Class hookLikeTheBootstrap(Class standIn, const char* donor, Exchange<Hooks>... exchanges) {
  if (firstHookingOf(standIn)) {
    sel::vtdfAddAsCategoryToClass(rt::lookUpClass(donor), standIn);
    (VTDFSwizzleHook(standIn, exchanges.hook, exchanges.isClassMethod), ...);
  }
  return standIn;
}

}  // namespace testing_support
