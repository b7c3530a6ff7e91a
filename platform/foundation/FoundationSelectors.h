// Selectors that several unrelated Foundation classes define (copies, numeric values, a locale):
// declared once here, since no one class is their home.
#pragma once

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Messaging.h"

// Ties each selector's name to the C++ signature it is sent with, so that a call is checked at
// compile time without the receiver's class. A forward declaration of the string class is enough,
// as the signatures only point to it.
struct NSString;

namespace sel {
inline constexpr rt::Selector<"boolValue", BOOL()> boolValue;
// The result orders the receiver against the argument: ascending means that the receiver comes
// first.
inline constexpr rt::Selector<"compare:", NSComparisonResult(id)> compare;
// By the platform's naming rule the caller owns what copy and mutableCopy answer and must release
// it, unlike the results of the other selectors here.
inline constexpr rt::Selector<"copy", id()> copy;
inline constexpr rt::Selector<"count", NSUInteger()> count;
inline constexpr rt::Selector<"doubleValue", double()> doubleValue;
inline constexpr rt::Selector<"floatValue", float()> floatValue;
inline constexpr rt::Selector<"integerValue", NSInteger()> integerValue;
// An int is narrower than NSInteger on 64-bit systems: 5000000000 fits integerValue but not this
// one.
inline constexpr rt::Selector<"intValue", int()> intValue;
inline constexpr rt::Selector<"lastPathComponent", NSString*()> lastPathComponent;
inline constexpr rt::Selector<"length", NSUInteger()> length;
inline constexpr rt::Selector<"locale", id()> locale;
inline constexpr rt::Selector<"lock", void()> lock;
inline constexpr rt::Selector<"mutableCopy", id()> mutableCopy;
inline constexpr rt::Selector<"name", id()> name;
inline constexpr rt::Selector<"objectForKey:", id(id)> objectForKey;
inline constexpr rt::Selector<"path", id()> path;
inline constexpr rt::Selector<"removeAllObjects", void()> removeAllObjects;
inline constexpr rt::Selector<"removeObjectForKey:", void(id)> removeObjectForKey;
inline constexpr rt::Selector<"setLocale:", void(id)> setLocale;
// The value comes first and the key second; the inner colon of the selector becomes an underscore
// in the C++ name.
inline constexpr rt::Selector<"setObject:forKey:", void(id, id)> setObject_forKey;
inline constexpr rt::Selector<"setTimeZone:", void(id)> setTimeZone;
inline constexpr rt::Selector<"stringValue", id()> stringValue;
inline constexpr rt::Selector<"timeInterval", double()> timeInterval;
inline constexpr rt::Selector<"timeZone", id()> timeZone;
// Answers at once instead of waiting; only a true answer has taken the lock and needs an unlock.
inline constexpr rt::Selector<"tryLock", BOOL()> tryLock;
inline constexpr rt::Selector<"unlock", void()> unlock;
inline constexpr rt::Selector<"userInfo", id()> userInfo;
inline constexpr rt::Selector<"writeToFile:atomically:", BOOL(NSString*, BOOL)>
    writeToFile_atomically;
}  // namespace sel
