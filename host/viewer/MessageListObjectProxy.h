// The object that stands for one message in the message list of 10.10 and later: it holds the
// message and the column's two date formatters (keys "message", "_defaultDateFormatter" and
// "_todayDateFormatter"), and answers the date column's text.
#pragma once

#include "host/classes/MailSelectors.h"  // dateString
#include "platform/foundation/NSDateFormatter.h"
#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"initWithMessage:", id(id)> initWithMessage;
}  // namespace sel

namespace host {

struct MessageListObjectProxy : NSObject {
  DEFERRO_OBJECT(MessageListObjectProxy, NSObject);
  rt::Ref<NSObject> message;
  rt::Ref<NSDateFormatter> defaultDateFormatter;
  rt::Ref<NSDateFormatter> todayDateFormatter;

  // The formatters follow the locale and zone of the moment the row is made.
  id initWithMessage(id message);
  NSString* dateString();
};

}  // namespace host
