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

void NSMutableString::setString(NSString* other) {
  if (other != this) mutableText() = other ? other->text_ : std::u16string();
}

void NSMutableString::append(std::string_view utf8) { mutableText() += unicode::fromUTF8(utf8); }

DEFERRO_IMPLEMENT(NSMutableString, NSString) {
  c.method<&NSMutableString::appendString>("appendString:")
      .method<&NSMutableString::setString>("setString:");
  c.classMethod<&emptyInstance<NSUInteger>>("stringWithCapacity:");
}
