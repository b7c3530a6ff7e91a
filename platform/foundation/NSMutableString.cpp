/*
 * Edits a string's UTF-16 text in place through mutableText(), converting UTF-8 input on the way
 * in. Indexes and ranges count UTF-16 units, and the methods that take them change nothing unless
 * inBounds accepts them.
 */
#include "platform/foundation/NSMutableString.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/Unicode.h"

rt::Ref<NSMutableString> NSMutableString::make(std::string_view utf8) {
  auto string = rt::adopt(static_cast<NSMutableString*>(rt::createInstance(classObject())));
  string->mutableText() = unicode::fromUTF8(utf8);
  return string;
}

void NSMutableString::appendString(NSString* other) {
  if (other) mutableText() += other->text_;
}

// Nil empties the string, and setting a string to itself leaves it as it is.
void NSMutableString::setString(NSString* other) {
  if (other != this) mutableText() = other ? other->text_ : std::u16string();
}

// The index is checked as an empty range at that place. The text is copied first, so a string can
// be inserted into itself.
void NSMutableString::insertStringAtIndex(NSString* other, NSUInteger index) {
  if (other && inBounds({index, 0}, "insertString:atIndex:"))
    mutableText().insert(index, std::u16string(other->text_));
}

void NSMutableString::deleteCharactersInRange(NSRange range) {
  if (inBounds(range, "deleteCharactersInRange:"))
    mutableText().erase(range.location, range.length);
}

// A nil replacement deletes the range.
void NSMutableString::replaceCharactersInRangeWithString(NSRange range, NSString* other) {
  if (inBounds(range, "replaceCharactersInRange:withString:"))
    mutableText().replace(range.location, range.length, other ? std::u16string(other->text_) : u"");
}

void NSMutableString::append(std::string_view utf8) {
  mutableText() += unicode::fromUTF8(utf8);
}

DEFERRO_IMPLEMENT(NSMutableString, NSString) {
  c.method<&NSMutableString::appendString>(sel::appendString)
      .method<&NSMutableString::setString>(sel::setString)
      .method<&NSMutableString::insertStringAtIndex>(sel::insertString_atIndex)
      .method<&NSMutableString::deleteCharactersInRange>(sel::deleteCharactersInRange)
      .method<&NSMutableString::replaceCharactersInRangeWithString>(
          "replaceCharactersInRange:withString:");
  c.classMethod<&emptyInstance<NSUInteger>>(sel::stringWithCapacity);
}
