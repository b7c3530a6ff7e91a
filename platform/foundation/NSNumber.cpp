/*
 * Boxes a number as a kind and three value fields, of which the kind says which one counts. The
 * accessors convert from that field, clamping floating values that an integer type cannot hold.
 * Equality is built on compare, and hash works from the same field so that numbers of different
 * kinds can meet in one hash table.
 */
#include "platform/foundation/NSNumber.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {

// Converting an out-of-range double to an integer is undefined in C++, so the limits are tested
// first. NaN gives 0, 1e30 as long long gives the largest long long, and -5.0 as an unsigned type
// gives 0.
template <class T>
T saturated(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  if (value <= static_cast<double>(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  return static_cast<T>(value);
}

template <class T>
int order(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

// The class-side constructors: each has a fixed parameter type, from which NSNumber::make picks
// the kind, and returns an autoreleased number.
struct NSNumberClassSide {
  static id withBool(Class, SEL, BOOL value) { return autoreleased(NSNumber::make(value)); }
  static id withInt(Class, SEL, int value) { return autoreleased(NSNumber::make(value)); }
  static id withInteger(Class, SEL, NSInteger value) { return autoreleased(NSNumber::make(value)); }
  static id withUnsignedInteger(Class, SEL, NSUInteger value) {
    return autoreleased(NSNumber::make(value));
  }
  static id withDouble(Class, SEL, double value) { return autoreleased(NSNumber::make(value)); }
  static id withFloat(Class, SEL, float value) { return autoreleased(NSNumber::make(value)); }
};

rt::Ref<NSNumber> NSNumber::make(Kind kind, long long integer, unsigned long long unsignedInteger,
                                 double floating) {
  auto number = rt::adopt(static_cast<NSNumber*>(rt::createInstance(classObject())));
  number->kind_ = kind;
  number->integer_ = integer;
  number->unsigned_ = unsignedInteger;
  number->floating_ = floating;
  return number;
}

// Floating values lose their fraction and are clamped, but large unsigned values wrap:
// 18446744073709551615 reads as -1.
long long NSNumber::longLongValue() const {
  switch (kind_) {
    case Kind::Floating:
      return saturated<long long>(floating_);
    case Kind::Unsigned:
      return static_cast<long long>(unsigned_);
    default:
      return integer_;
  }
}

// Floating values are tested directly because going through an integer would turn 0.5 into false.
BOOL NSNumber::boolValue() const {
  return kind_ == Kind::Floating ? floating_ != 0 : longLongValue() != 0;
}

// Narrows from long long without clamping, so with a 32-bit int 4294967297 gives 1.
int NSNumber::intValue() const {
  return static_cast<int>(longLongValue());
}

NSInteger NSNumber::integerValue() const {
  return longLongValue();
}

// A negative integer wraps, so -1 gives the largest unsigned value, whereas a negative floating
// value gives 0.
NSUInteger NSNumber::unsignedIntegerValue() const {
  if (kind_ == Kind::Unsigned) return unsigned_;
  if (kind_ == Kind::Floating) return saturated<unsigned long long>(floating_);
  return static_cast<NSUInteger>(integer_);
}

double NSNumber::doubleValue() const {
  switch (kind_) {
    case Kind::Floating:
      return floating_;
    case Kind::Unsigned:
      return static_cast<double>(unsigned_);
    default:
      return static_cast<double>(integer_);
  }
}

float NSNumber::floatValue() const {
  return static_cast<float>(doubleValue());
}

// Integers print as integers, booleans as 1 or 0, and floating numbers in the shortest form
// that reads back as the same double.
std::string NSNumber::text() const {
  if (kind_ == Kind::Unsigned) return std::to_string(unsigned_);
  if (kind_ != Kind::Floating) return std::to_string(integer_);
  // The shortest form of a double needs at most 24 characters, as in a sign, 17 digits, a point
  // and "e-308", so the buffer is large enough.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, floating_);
  return std::string(buffer, end);
}

NSString* NSNumber::stringValue() const {
  return autoreleased(NSString::make(text()));
}

NSString* NSNumber::description() const {
  return stringValue();
}

// An object that is not a number is unequal, whatever its text says.
BOOL NSNumber::isEqual(id other) const {
  auto* number = rt::dynamicCast<NSNumber>(other);
  return number && compare(number) == NSOrderedSame;
}

BOOL NSNumber::isEqualToNumber(NSNumber* other) const {
  return other && compare(other) == NSOrderedSame;
}

// Equal numbers must hash alike across kinds, so an integral double hashes as its integer.
NSUInteger NSNumber::hash() const {
  if (kind_ == Kind::Unsigned) return static_cast<NSUInteger>(unsigned_);
  if (kind_ != Kind::Floating) return static_cast<NSUInteger>(integer_);
  double whole;
  // A zero fraction means a whole number, and the bound keeps the cast within long long. So 2.0
  // hashes as 2, while 2.5 and infinity take the double's own hash.
  if (std::modf(floating_, &whole) == 0 && std::abs(whole) < 9.0e18)
    return static_cast<NSUInteger>(static_cast<long long>(whole));
  return std::hash<double>()(floating_);
}

// Two integers compare exactly, without passing through double. Signs are settled first, because
// -1 read as unsigned would exceed 5; two negatives then compare as signed and the rest as
// unsigned. If either side is floating, both compare as doubles. Any number sorts after nil.
NSComparisonResult NSNumber::compare(NSNumber* other) const {
  if (!other) return NSOrderedDescending;
  int result;
  if (isIntegral() && other->isIntegral()) {
    bool negativeA = kind_ != Kind::Unsigned && integer_ < 0;
    bool negativeB = other->kind_ != Kind::Unsigned && other->integer_ < 0;
    if (negativeA != negativeB)
      result = negativeA ? -1 : 1;
    else if (negativeA)
      result = order(integer_, other->integer_);
    else
      result = order(unsignedIntegerValue(), other->unsignedIntegerValue());
  } else {
    result = order(doubleValue(), other->doubleValue());
  }
  return static_cast<NSComparisonResult>(result);
}

// A number does not change once made, so its copy is the same object with one more reference,
// which the caller owns.
id NSNumber::copy() {
  return rt::retainObject(this);
}

DEFERRO_IMPLEMENT(NSNumber, NSObject) {
  c.method<&NSNumber::boolValue>(sel::boolValue)
      .method<&NSNumber::intValue>(sel::intValue)
      .method<&NSNumber::integerValue>(sel::integerValue)
      .method<&NSNumber::unsignedIntegerValue>(sel::unsignedIntegerValue)
      .method<&NSNumber::longLongValue>(sel::longLongValue)
      .method<&NSNumber::doubleValue>(sel::doubleValue)
      .method<&NSNumber::floatValue>(sel::floatValue)
      .method<&NSNumber::stringValue>(sel::stringValue)
      .method<&NSNumber::description>(sel::description)
      .method<&NSNumber::isEqual>(sel::isEqual)
      .method<&NSNumber::isEqualToNumber>(sel::isEqualToNumber)
      .method<&NSNumber::hash>(sel::hash)
      .method<&NSNumber::compare>(sel::compare)
      .method<&NSNumber::copy>(sel::copy);
  c.classMethod<&NSNumberClassSide::withBool>(sel::numberWithBool)
      .classMethod<&NSNumberClassSide::withInt>(sel::numberWithInt)
      .classMethod<&NSNumberClassSide::withInteger>(sel::numberWithInteger)
      .classMethod<&NSNumberClassSide::withUnsignedInteger>(sel::numberWithUnsignedInteger)
      .classMethod<&NSNumberClassSide::withDouble>(sel::numberWithDouble)
      .classMethod<&NSNumberClassSide::withFloat>(sel::numberWithFloat);
}
