// NSLog for C++ callers: a literal format (see StringFormat.h) and typed arguments, one line to
// the system log.
#pragma once

#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"

template <class... Args>
void NSLog(format::Format<Args...> fmt, const Args&... args) {
  SystemLog::shared().write(format::formatUTF8<Args...>(fmt, args...));
}
