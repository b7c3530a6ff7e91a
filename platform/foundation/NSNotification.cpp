/*
 * Builds notifications that hold references to their name, object and details.
 */
#include "platform/foundation/NSNotification.h"

#include "platform/foundation/FoundationSelectors.h"
#include "platform/runtime/NSObject.h"

rt::Ref<NSNotification> NSNotification::make(id name, id object, id userInfo) {
  auto notification = rt::make<NSNotification>();
  // The copy fixes the name against later edits; adopt takes over its reference without retaining
  // again.
  notification->name_ = rt::adopt(sel::copy(name));
  notification->object_ = object;
  notification->userInfo_ = userInfo;
  return notification;
}

DEFERRO_IMPLEMENT(NSNotification, NSObject) {
  c.method<&NSNotification::name>(sel::name)
      .method<&NSNotification::object>(sel::object)
      .method<&NSNotification::userInfo>(sel::userInfo);
}
