// Key-value coding: any object's properties read and written by name.
//
//   valueForKey:           the getter `key` or `isKey`, else the stored field `_key`, `_isKey`,
//                          `key` or `isKey`; scalars come boxed (NSNumber, geometry in NSValue)
//   setValue:forKey:       the setter `setKey:`, else the same stored fields; boxed values are
//                          unboxed for scalar setters and fields; observers are told
//   valueForKeyPath: / setValue:forKeyPath:   the same along a dotted path
//
// An unknown key is a fault that yields nil and changes nothing. A dictionary answers
// valueForKey: with objectForKey:.
#pragma once

#include <optional>

#include "platform/runtime/Objc.h"

struct NSString;

namespace kvc {

// NSObject's own behaviour, for overrides that want to fall back on it.
id valueForKey(id object, NSString* key);
void setValueForKey(id object, id value, NSString* key);
id valueForKeyPath(id object, NSString* keyPath);
void setValueForKeyPath(id object, id value, NSString* keyPath);

// Getters and setters whose value type is known only from their recorded signature, as nibs and
// bindings reach them: a scalar result comes boxed, a boxed value is unboxed for a scalar
// argument. Nothing (or false, with nothing sent) when the receiver has no such method or its
// type has no object form, or the value cannot take it.
std::optional<id> sendGetter(id object, SEL getter);
bool sendSetter(id object, SEL setter, id value);

}  // namespace kvc

struct NSString;

namespace sel {
inline constexpr rt::Selector<"setValue:forKey:", void(id, NSString*)> setValue_forKey;
inline constexpr rt::Selector<"setValue:forKeyPath:", void(id, NSString*)> setValue_forKeyPath;
inline constexpr rt::Selector<"valueForKey:", id(NSString*)> valueForKey;
inline constexpr rt::Selector<"valueForKeyPath:", id(NSString*)> valueForKeyPath;
}  // namespace sel
