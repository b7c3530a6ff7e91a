// Attributed text that can change in place: text inserted with its attributes, and attributes
// set or added over a range. Its copy is an immutable attributed string.
#pragma once

#include "platform/appkit/NSAttributedString.h"
#include "platform/runtime/Messaging.h"

struct NSMutableAttributedString : NSAttributedString {
  DEFERRO_OBJECT(NSMutableAttributedString, NSAttributedString);

  // Empty.
  static rt::Ref<NSMutableAttributedString> make();

  // A range or index outside the text, or a nil argument, is a fault that changes nothing.
  void insertAttributedStringAtIndex(NSAttributedString* string, NSUInteger index);
  void appendAttributedString(NSAttributedString* string);
  // The range's attributes become exactly these (none for nil).
  void setAttributesRange(NSDictionary* attributes, NSRange range);
  // The attribute is set over the range; the other attributes there stay.
  void addAttributeValueRange(NSString* name, id value, NSRange range);
  id copy();
};

struct NSAttributedString;
struct NSDictionary;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"addAttribute:value:range:", void(NSString*, id, NSRange)>
    addAttribute_value_range;
inline constexpr rt::Selector<"appendAttributedString:", void(NSAttributedString*)>
    appendAttributedString;
inline constexpr rt::Selector<"insertAttributedString:atIndex:",
                              void(NSAttributedString*, NSUInteger)>
    insertAttributedString_atIndex;
inline constexpr rt::Selector<"setAttributes:range:", void(NSDictionary*, NSRange)>
    setAttributes_range;
}  // namespace sel
