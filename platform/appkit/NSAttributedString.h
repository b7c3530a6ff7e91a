// Text with attributes over ranges of it (a font, a colour, a paragraph style): the characters
// and a list of runs that cover them from start to end, each with one dictionary of attributes.
// Neighbouring runs with equal attributes are kept as one, so two strings with the same
// characters and the same attributes at every index are equal however they were built, and an
// effective range is the whole stretch over which the attributes stay the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Objc.h"

struct NSString;

DEFERRO_ENCODING(NSRange*, "^{_NSRange=QQ}");

// The attribute names text carries; their values are an NSColor, an NSFont and an
// NSParagraphStyle.
extern NSString* const NSForegroundColorAttributeName;
extern NSString* const NSFontAttributeName;
extern NSString* const NSParagraphStyleAttributeName;

struct NSAttributedString : NSObject {
  DEFERRO_OBJECT(NSAttributedString, NSObject);

  struct Run {
    NSUInteger length;
    rt::Ref<NSDictionary> attributes;  // immutable, never nil
  };

  // The text with `attributes` (none for nil) over all of it.
  static rt::Ref<NSAttributedString> make(NSString* string, NSDictionary* attributes = nullptr);
  // The same from characters that C++ code has put together, without a string object between.
  static rt::Ref<NSAttributedString> make(std::u16string text, NSDictionary* attributes = nullptr);

  // A nil string is a fault, and gives no object.
  id initWithString(NSString* string);
  id initWithStringAttributes(NSString* string, NSDictionary* attributes);
  id initWithAttributedString(NSAttributedString* other);

  std::u16string_view text() const { return text_; }
  const std::vector<Run>& runs() const { return runs_; }

  id string() const;
  NSUInteger length() const { return text_.size(); }
  // The attributes at `index` and, when asked for, the range over which they stay the same. An
  // index at or beyond the length is a fault that answers nil.
  NSDictionary* attributesAtIndex(NSUInteger index, NSRange* effectiveRange) const;
  BOOL isEqual(id other) const;
  BOOL isEqualToAttributedString(NSAttributedString* other) const;
  NSUInteger hash() const;
  // Each run's text followed by its attributes in braces, as on the platform.
  NSString* description() const;
  id copy();
  id mutableCopy() const;

 protected:
  // Whether the range lies within the text; otherwise a fault naming the selector.
  bool inBounds(NSRange range, const char* selector) const;
  // Makes a run begin at `index` (at most the length) and answers that run's position.
  std::size_t splitAt(NSUInteger index);
  // Joins neighbouring runs whose attributes are equal.
  void mergeRuns();
  void takeContents(std::u16string text, NSDictionary* attributes);
  // What a run keeps: an immutable copy (the shared empty one for nil), so a caller's later
  // change of its dictionary does not reach the text.
  static rt::Ref<NSDictionary> keptAttributes(NSDictionary* attributes);

  std::u16string text_;
  std::vector<Run> runs_;
};

namespace sel {
inline constexpr rt::Selector<"attributesAtIndex:effectiveRange:",
                              NSDictionary*(NSUInteger, NSRange*)>
    attributesAtIndex_effectiveRange;
inline constexpr rt::Selector<"initWithAttributedString:", id(NSAttributedString*)>
    initWithAttributedString;
inline constexpr rt::Selector<"initWithString:", id(NSString*)> initWithString;
inline constexpr rt::Selector<"initWithString:attributes:", id(NSString*, NSDictionary*)>
    initWithString_attributes;
inline constexpr rt::Selector<"isEqualToAttributedString:", BOOL(NSAttributedString*)>
    isEqualToAttributedString;
}  // namespace sel
