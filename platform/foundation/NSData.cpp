/*
 * Holds a run of bytes in a vector that is filled when the object is made and that no method here
 * changes afterwards. The class methods and the span overload of make all end in the vector
 * overload, which moves the buffer into a new instance. Equality, hash and printed form are worked
 * out from the bytes at each call.
 */
#include "platform/foundation/NSData.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

struct NSDataClassSide {
  static id data(Class, SEL) { return autoreleased(NSData::make()); }
  static id withBytes(Class, SEL, const void* bytes, NSUInteger length) {
    // Null with length 0 is accepted and gives empty data; only null with a nonzero length is a
    // fault.
    if (!bytes && length) {
      rt::reportFault("+[NSData dataWithBytes:length:]: no bytes for length " +
                      std::to_string(length));
      return nullptr;
    }
    auto* first = static_cast<const std::uint8_t*>(bytes);
    return autoreleased(NSData::make(std::span<const std::uint8_t>(first, length)));
  }
  // A nil argument gives empty data, not nil. The receiving class is not used, so a subclass gets
  // a plain NSData too.
  static id withData(Class, SEL, NSData* other) {
    return autoreleased(NSData::make(other ? other->span() : std::span<const std::uint8_t>()));
  }
};

rt::Ref<NSData> NSData::make(std::span<const std::uint8_t> bytes) {
  return make(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

rt::Ref<NSData> NSData::make(std::vector<std::uint8_t> bytes) {
  auto data = rt::adopt(static_cast<NSData*>(rt::createInstance(classObject())));
  data->bytes_ = std::move(bytes);
  return data;
}

NSUInteger NSData::length() const {
  return bytes_.size();
}

// Empty data answers null, whatever pointer the empty vector would hold.
const void* NSData::bytes() const {
  return bytes_.empty() ? nullptr : bytes_.data();
}

BOOL NSData::isEqual(id other) const {
  return isEqualToData(rt::dynamicCast<NSData>(other));
}

BOOL NSData::isEqualToData(NSData* other) const {
  return other && other->bytes_ == bytes_;
}

// Mixes in every byte in order, wrapping on overflow, so equal contents hash alike, as isEqual
// needs. The cost grows with the length.
NSUInteger NSData::hash() const {
  NSUInteger h = 1469598103934665603ul;
  for (std::uint8_t b : bytes_) h = (h ^ b) * 1099511628211ul;
  return h;
}

// "<0a1b2c3d 4e>": hex in groups of four bytes, as the platform prints data.
NSString* NSData::description() const {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text = "<";
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    // Testing i first keeps a space from following the "<". Five bytes get their one space at i =
    // 4, and empty data prints as "<>".
    if (i && i % 4 == 0) text += ' ';
    text += digits[bytes_[i] >> 4];
    text += digits[bytes_[i] & 0xF];
  }
  text += '>';
  return autoreleased(NSString::make(text));
}

// The bytes stay as they were made, so another reference to this object serves as the copy.
id NSData::copy() {
  return rt::retainObject(this);
}

DEFERRO_IMPLEMENT(NSData, NSObject) {
  c.method<&NSData::length>(sel::length)
      .method<&NSData::bytes>(sel::bytes)
      .method<&NSData::isEqual>(sel::isEqual)
      .method<&NSData::isEqualToData>(sel::isEqualToData)
      .method<&NSData::hash>(sel::hash)
      .method<&NSData::description>(sel::description)
      .method<&NSData::copy>(sel::copy);
  c.classMethod<&NSDataClassSide::data>(sel::data)
      .classMethod<&NSDataClassSide::withBytes>(sel::dataWithBytes_length)
      .classMethod<&NSDataClassSide::withData>(sel::dataWithData);
}
