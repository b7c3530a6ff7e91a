// A boxed boolean, integer or floating-point number. Numbers compare by value across kinds
// (`@YES` equals `@1`, `@2` equals `@2.0`), and equal numbers hash alike.
#pragma once

#include <concepts>

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/runtime/Objc.h"

struct NSString;

struct NSNumber : NSObject {
  DEFERRO_OBJECT(NSNumber, NSObject);

  // Bool keeps its 1 or 0 in the same field as Integer; the separate kind lets a reader of kind()
  // tell a boolean from the number 1.
  enum class Kind { Bool, Integer, Unsigned, Floating };

  template <class T>
  requires std::integral<T> || std::floating_point<T>
  static rt::Ref<NSNumber> make(T value) {
    // The order of the tests matters: bool also counts as an unsigned integral type, so it must be
    // caught first or true would be boxed as Unsigned. What reaches the last branch is a signed
    // integer, for instance int 5 as Integer.
    if constexpr (std::is_same_v<T, bool>)
      return make(Kind::Bool, value ? 1 : 0, 0, 0);
    else if constexpr (std::floating_point<T>)
      return make(Kind::Floating, 0, 0, static_cast<double>(value));
    else if constexpr (std::unsigned_integral<T>)
      return make(Kind::Unsigned, 0, static_cast<unsigned long long>(value), 0);
    else
      return make(Kind::Integer, static_cast<long long>(value), 0, 0);
  }

  // Tells which field the value came in by, which comparing does not show, since numbers of
  // different kinds can be equal.
  Kind kind() const { return kind_; }

  BOOL boolValue() const;
  int intValue() const;
  NSInteger integerValue() const;
  NSUInteger unsignedIntegerValue() const;
  long long longLongValue() const;
  double doubleValue() const;
  float floatValue() const;
  NSString* stringValue() const;
  NSString* description() const;
  BOOL isEqual(id other) const;
  BOOL isEqualToNumber(NSNumber* other) const;
  NSUInteger hash() const;
  NSComparisonResult compare(NSNumber* other) const;
  id copy();

 private:
  friend struct NSNumberClassSide;
  // Takes one value for each field; the template passes zero for those that its kind does not use.
  static rt::Ref<NSNumber> make(Kind kind, long long integer, unsigned long long unsignedInteger,
                                double floating);
  bool isIntegral() const { return kind_ != Kind::Floating; }
  std::string text() const;

  // With these defaults an instance created without make reads as the integer 0.
  Kind kind_ = Kind::Integer;
  long long integer_ = 0;
  // Kept apart from integer_ so that values above the signed maximum stay exact.
  unsigned long long unsigned_ = 0;
  // A float is widened to double here, which loses nothing.
  double floating_ = 0;
};

namespace sel {
inline constexpr rt::Selector<"isEqualToNumber:", BOOL(NSNumber*)> isEqualToNumber;
inline constexpr rt::Selector<"longLongValue", long long()> longLongValue;
inline constexpr rt::Selector<"numberWithBool:", id(BOOL)> numberWithBool;
inline constexpr rt::Selector<"numberWithDouble:", id(double)> numberWithDouble;
inline constexpr rt::Selector<"numberWithFloat:", id(float)> numberWithFloat;
inline constexpr rt::Selector<"numberWithInt:", id(int)> numberWithInt;
inline constexpr rt::Selector<"numberWithInteger:", id(NSInteger)> numberWithInteger;
inline constexpr rt::Selector<"numberWithUnsignedInteger:", id(NSUInteger)>
    numberWithUnsignedInteger;
inline constexpr rt::Selector<"unsignedIntegerValue", NSUInteger()> unsignedIntegerValue;
}  // namespace sel
