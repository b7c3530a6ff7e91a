// A named announcement that something happened to an object, with optional details; what a
// notification centre hands to its observers and what delegates of notifying classes receive.
#pragma once

#include "platform/runtime/Objc.h"

struct NSNotification : NSObject {
  DEFERRO_OBJECT(NSNotification, NSObject);

  static rt::Ref<NSNotification> make(id name, id object, id userInfo = nil);

  id name() const { return name_.get(); }
  id object() const { return object_.get(); }
  id userInfo() const { return userInfo_.get(); }

 private:
  rt::Ref<NSObject> name_;
  rt::Ref<NSObject> object_;
  rt::Ref<NSObject> userInfo_;
};

namespace sel {
inline constexpr rt::Selector<"object", id()> object;
}  // namespace sel
