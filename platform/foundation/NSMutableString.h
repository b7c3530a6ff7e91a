// Text that can change in place. Its copy is an immutable string.
#pragma once

#include "platform/foundation/NSString.h"
#include "platform/runtime/Messaging.h"

// Shares NSString's storage, so a plain NSString pointer may refer to text that changes later;
// take a copy where it must stay fixed.
struct NSMutableString : NSString {
  DEFERRO_OBJECT(NSMutableString, NSString);

  static rt::Ref<NSMutableString> make(std::string_view utf8 = {});

  void appendString(NSString* other);
  void setString(NSString* other);
  // The index counts UTF-16 units, and a nil string inserts nothing.
  void insertStringAtIndex(NSString* other, NSUInteger index);
  void deleteCharactersInRange(NSRange range);
  // The new text may differ in length from the range: replacing {1, 2} in "abcd" with "x" gives
  // "axd".
  void replaceCharactersInRangeWithString(NSRange range, NSString* other);
  void append(std::string_view utf8);

  // `appendFormat:` for C++ callers; see StringFormat.h.
  template <class... Args>
  void appendFormat(format::Format<Args...> fmt, const Args&... args) {
    // The arguments are formatted to UTF-8 first and the finished text is then converted and added
    // in one append.
    append(format::formatUTF8<Args...>(fmt, args...));
  }
};

struct NSString;

namespace sel {
inline constexpr rt::Selector<"appendString:", void(NSString*)> appendString;
inline constexpr rt::Selector<"deleteCharactersInRange:", void(NSRange)> deleteCharactersInRange;
inline constexpr rt::Selector<"insertString:atIndex:", void(NSString*, NSUInteger)>
    insertString_atIndex;
inline constexpr rt::Selector<"replaceCharactersInRange:withString:", void(NSRange, NSString*)>
    replaceCharactersInRange_withString;
inline constexpr rt::Selector<"setString:", void(NSString*)> setString;
inline constexpr rt::Selector<"stringWithCapacity:", id(NSUInteger)> stringWithCapacity;
}  // namespace sel
