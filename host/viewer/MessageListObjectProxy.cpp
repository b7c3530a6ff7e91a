/*
 * Answers the date text for the message it holds, using two formatters made once in
 * initWithMessage. dateString reads the message anew on each call, so ListDateColumns can put
 * another message in the same object and ask again without making new formatters.
 */
#include "host/viewer/MessageListObjectProxy.h"

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/viewer/MessageList.h"
#include "platform/runtime/NSObject.h"

namespace host {

// Registered at run time under the spellings of the release the host acts as.
Class MessageListObjectProxy::classObject() {
  return hostClass("MessageListObjectProxy");
}

id MessageListObjectProxy::initWithMessage(id row) {
  // The row may be nil, as when ListDateColumns makes the object ahead of its first message; one
  // must be set before dateString is asked.
  message = row;
  defaultDateFormatter = makeOtherDaysDateFormatter();
  todayDateFormatter = makeTodayDateFormatter();
  return this;
}

NSString* MessageListObjectProxy::dateString() {
  return listDateText(message, todayDateFormatter, defaultDateFormatter);
}

DEFERRO_HOST_CLASS(MessageListObjectProxy) {
  using Proxy = MessageListObjectProxy;
  return HostClassBuilder<Proxy>(spec)
      .method<&Proxy::initWithMessage>(sel::initWithMessage)
      .method<&Proxy::dateString>(sel::dateString)
      .field<&Proxy::message>("_message")
      .field<&Proxy::defaultDateFormatter>("_defaultDateFormatter")
      .field<&Proxy::todayDateFormatter>("_todayDateFormatter")
      .cls();
}

}  // namespace host
