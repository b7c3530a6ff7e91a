// Getters and setters reached with objects whatever their declared types: a number given to a
// setter of an integer, a flag or a real is unboxed, and a scalar result is boxed, by the
// method's recorded signature. Nibs and bindings know only objects; the controls they drive
// declare the platform's scalar types.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Objc.h"

namespace appkit {

// "title" -> "setTitle:".
std::string setterName(std::string_view key);

// The argument encoding of a one-argument method, or empty when the receiver has no such
// method or it takes another number of arguments.
std::string argumentEncoding(id receiver, SEL selector);

// Sends `setter` with `value` converted to its argument type; false (nothing sent) when the
// receiver has no such setter or the value cannot take that type.
bool sendBoxedSetter(id receiver, SEL setter, id value);

// Sends `getter` and boxes a scalar result; false when the receiver has no such getter or its
// result type has no object form.
bool sendBoxedGetter(id receiver, SEL getter, rt::Ref<NSObject>& out);

bool isNumber(id value);
bool isString(id value);
bool isNull(id value);  // nil or NSNull

}  // namespace appkit
