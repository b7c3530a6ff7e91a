// Key-value observing: an observer asks to hear when a property of an object changes, and
// receives observeValueForKeyPath:ofObject:change:context: with the kind of change and, as its
// options ask, the new and old values (NSNull for nil).
//
// Changes are announced with willChangeValueForKey: / didChangeValueForKey:, which
// setValue:forKey: sends by itself and classes send around their own setters; nested pairs for
// the same key announce once. An observation of "a.b" hears changes announced for "a" and for
// "a.b". Observers are not retained; an observation ends when either side is deallocated.
#pragma once

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Messaging.h"

struct NSDictionary;
struct NSString;

using NSKeyValueObservingOptions = NSUInteger;
inline constexpr NSKeyValueObservingOptions NSKeyValueObservingOptionNew = 0x01;
inline constexpr NSKeyValueObservingOptions NSKeyValueObservingOptionOld = 0x02;
inline constexpr NSKeyValueObservingOptions NSKeyValueObservingOptionInitial = 0x04;

using NSKeyValueChange = NSUInteger;
inline constexpr NSKeyValueChange NSKeyValueChangeSetting = 1;

extern NSString* const NSKeyValueChangeKindKey;
extern NSString* const NSKeyValueChangeNewKey;
extern NSString* const NSKeyValueChangeOldKey;

struct NSDictionary;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"addObserver:forKeyPath:options:context:",
                              void(id, NSString*, NSUInteger, void*)>
    addObserver_forKeyPath_options_context;
inline constexpr rt::Selector<"didChangeValueForKey:", void(NSString*)> didChangeValueForKey;
// What an observer implements to hear a change.
inline constexpr rt::Selector<"observeValueForKeyPath:ofObject:change:context:",
                              void(NSString*, id, NSDictionary*, void*)>
    observeValueForKeyPath_ofObject_change_context;
inline constexpr rt::Selector<"removeObserver:forKeyPath:", void(id, NSString*)>
    removeObserver_forKeyPath;
inline constexpr rt::Selector<"removeObserver:forKeyPath:context:", void(id, NSString*, void*)>
    removeObserver_forKeyPath_context;
inline constexpr rt::Selector<"willChangeValueForKey:", void(NSString*)> willChangeValueForKey;
}  // namespace sel
