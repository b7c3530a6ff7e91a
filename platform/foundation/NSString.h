// Immutable text, stored as UTF-16 as on the platform: lengths and indexes count UTF-16 code
// units, so a character outside the Basic Multilingual Plane counts two.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/foundation/NSGeometry.h"
#include "platform/foundation/NSObjCRuntime.h"
#include "platform/foundation/StringFormat.h"
#include "platform/runtime/Objc.h"

struct NSArray;

struct NSString : NSObject {
  DEFERRO_OBJECT(NSString, NSObject);

  NSString() = default;
  ~NSString() override;

  // A new immutable string.
  static rt::Ref<NSString> make(std::string_view utf8);
  static rt::Ref<NSString> make(std::u16string utf16);

  // `[NSString stringWithFormat:]` for C++ callers; see StringFormat.h.
  template <class... Args>
  static rt::Ref<NSString> format(format::Format<Args...> fmt, const Args&... args) {
    return make(format::formatUTF8<Args...>(fmt, args...));
  }

  // A string that is never freed, for literals.
  static NSString* makeImmortal(std::string_view utf8);

  std::u16string_view utf16() const { return text_; }
  std::string utf8() const;

  NSUInteger length() const;
  unichar characterAtIndex(NSUInteger index) const;
  const char* UTF8String() const;
  BOOL isEqual(id other) const;
  BOOL isEqualToString(NSString* other) const;
  NSUInteger hash() const;
  NSString* description();
  id copy();
  id mutableCopy() const;

  NSString* substringFromIndex(NSUInteger from) const;
  NSString* substringToIndex(NSUInteger to) const;
  NSString* substringWithRange(NSRange range) const;
  NSString* stringByAppendingString(NSString* other) const;
  NSRange rangeOfString(NSString* needle) const;
  NSRange rangeOfStringWithOptions(NSString* needle, NSStringCompareOptions options) const;
  BOOL hasPrefix(NSString* prefix) const;
  BOOL hasSuffix(NSString* suffix) const;
  NSComparisonResult compare(NSString* other) const;
  NSComparisonResult caseInsensitiveCompare(NSString* other) const;

  int intValue() const;
  NSInteger integerValue() const;
  double doubleValue() const;
  float floatValue() const;
  BOOL boolValue() const;

  NSString* lowercaseString() const;
  NSString* uppercaseString() const;
  NSString* stringByReplacingOccurrencesOfString(NSString* target, NSString* replacement) const;
  BOOL containsString(NSString* other) const;
  NSArray* componentsSeparatedByString(NSString* separator) const;

  NSString* lastPathComponent() const;
  NSString* pathExtension() const;
  NSString* stringByDeletingPathExtension() const;
  NSString* stringByDeletingLastPathComponent() const;
  NSString* stringByAppendingPathComponent(NSString* component) const;
  NSString* stringByAppendingPathExtension(NSString* extension) const;

 protected:
  friend struct NSMutableString;
  friend struct NSStringClassSide;
  bool isMutable() const;
  // Whether the range lies within the text; otherwise a fault naming the selector.
  bool inBounds(NSRange range, const char* selector) const;
  // The text for changing in place; drops the UTF-8 form made from the old text.
  std::u16string& mutableText();

  std::u16string text_;

 private:
  // The UTF-8 form that UTF8String hands out, made once on demand; replaced (and the old one
  // dropped) only by a mutation, which is not thread-safe on the platform either.
  mutable std::atomic<std::string*> utf8_{nullptr};
};

// The UTF-8 text of a string; empty for nil or an object that is not a string.
std::string toUTF8(id string);

// `"text"_ns` is a string that lives for the whole process, made once per text like `@"text"`.
template <rt::SelectorLiteral Text>
NSString* operator""_ns() {
  static NSString* const string = NSString::makeImmortal(Text.text);
  return string;
}

struct NSArray;

namespace sel {
inline constexpr rt::Selector<"caseInsensitiveCompare:", NSComparisonResult(NSString*)>
    caseInsensitiveCompare;
inline constexpr rt::Selector<"characterAtIndex:", unsigned short(NSUInteger)> characterAtIndex;
inline constexpr rt::Selector<"componentsSeparatedByString:", NSArray*(NSString*)>
    componentsSeparatedByString;
inline constexpr rt::Selector<"containsString:", BOOL(NSString*)> containsString;
inline constexpr rt::Selector<"hasPrefix:", BOOL(NSString*)> hasPrefix;
inline constexpr rt::Selector<"hasSuffix:", BOOL(NSString*)> hasSuffix;
inline constexpr rt::Selector<"isEqualToString:", BOOL(NSString*)> isEqualToString;
inline constexpr rt::Selector<"lowercaseString", NSString*()> lowercaseString;
inline constexpr rt::Selector<"pathExtension", NSString*()> pathExtension;
inline constexpr rt::Selector<"rangeOfString:", NSRange(NSString*)> rangeOfString;
inline constexpr rt::Selector<"rangeOfString:options:", NSRange(NSString*, NSUInteger)>
    rangeOfString_options;
inline constexpr rt::Selector<"string", id()> string;
inline constexpr rt::Selector<"stringByAppendingPathComponent:", NSString*(NSString*)>
    stringByAppendingPathComponent;
inline constexpr rt::Selector<"stringByAppendingPathExtension:", NSString*(NSString*)>
    stringByAppendingPathExtension;
inline constexpr rt::Selector<"stringByAppendingString:", NSString*(NSString*)>
    stringByAppendingString;
inline constexpr rt::Selector<"stringByDeletingLastPathComponent", NSString*()>
    stringByDeletingLastPathComponent;
inline constexpr rt::Selector<"stringByDeletingPathExtension", NSString*()>
    stringByDeletingPathExtension;
inline constexpr rt::Selector<"stringByReplacingOccurrencesOfString:withString:",
                              NSString*(NSString*, NSString*)>
    stringByReplacingOccurrencesOfString_withString;
inline constexpr rt::Selector<"stringWithString:", id(NSString*)> stringWithString;
inline constexpr rt::Selector<"stringWithUTF8String:", id(const char*)> stringWithUTF8String;
inline constexpr rt::Selector<"substringFromIndex:", NSString*(NSUInteger)> substringFromIndex;
inline constexpr rt::Selector<"substringToIndex:", NSString*(NSUInteger)> substringToIndex;
inline constexpr rt::Selector<"substringWithRange:", NSString*(NSRange)> substringWithRange;
inline constexpr rt::Selector<"uppercaseString", NSString*()> uppercaseString;
inline constexpr rt::Selector<"UTF8String", const char*()> UTF8String;
}  // namespace sel
