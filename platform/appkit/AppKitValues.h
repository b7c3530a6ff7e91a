// The few Foundation values that views and cells make and read everywhere: copies of the
// strings they are given, boxed numbers, and the platform's arrays for lists kept in C++.
#pragma once

#include <type_traits>
#include <vector>

#include "platform/foundation/NSObject+KeyValueObserving.h"
#include "platform/runtime/Objc.h"

namespace appkit {

// What a property that copies its value keeps (nil stays nil).
rt::Ref<NSObject> copied(id value);

// Autoreleased NSNumbers, as objectValue holds them.
id numberWithBool(BOOL value);
id numberWithInteger(NSInteger value);
id numberWithDouble(double value);

// The number a value gives through `number` (sel::integerValue, sel::doubleValue, ...), or
// `fallback` for nil or a value that has no such number.
template <rt::SelectorLiteral Name, class R>
R numberIn(id value, rt::Selector<Name, R()> number, std::type_identity_t<R> fallback) {
  return value && rt::respondsTo(value->isa, number.sel()) ? number(value) : fallback;
}

// An autoreleased NSArray holding the objects in order.
id arrayOf(const std::vector<id>& objects);

template <class T>
id arrayOf(const std::vector<rt::Ref<T>>& objects) {
  return arrayOf(std::vector<id>(objects.begin(), objects.end()));
}

// The elements of an NSArray (none for nil).
std::vector<id> elementsOf(id array);

// Makes `change` to the object's property `key` so that its key-value observers hear of it, as
// a setter that others may observe must.
template <class Change>
void announcedChange(id object, id key, Change&& change) {
  sel::willChangeValueForKey(object, key);
  change();
  sel::didChangeValueForKey(object, key);
}

}  // namespace appkit
