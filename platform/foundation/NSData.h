// An immutable run of bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/runtime/Objc.h"

// In Objective-C type encoding r is const, ^ a pointer and v void. The bytes and
// dataWithBytes:length: selectors use this type in their signatures.
DEFERRO_ENCODING(const void*, "r^v");

struct NSString;

struct NSData : NSObject {
  DEFERRO_OBJECT(NSData, NSObject);

  static rt::Ref<NSData> make(std::span<const std::uint8_t> bytes = {});
  // Takes over the vector passed in; the overload for spans copies first and then calls this one.
  static rt::Ref<NSData> make(std::vector<std::uint8_t> bytes);

  // A view into this object, valid only while the object lives.
  std::span<const std::uint8_t> span() const { return bytes_; }

  NSUInteger length() const;
  const void* bytes() const;
  BOOL isEqual(id other) const;
  BOOL isEqualToData(NSData* other) const;
  NSUInteger hash() const;
  NSString* description() const;
  id copy();

 private:
  friend struct NSDataClassSide;
  // Written only by make; copy and hash rely on it staying unchanged afterwards.
  std::vector<std::uint8_t> bytes_;
};

namespace sel {
inline constexpr rt::Selector<"bytes", const void*()> bytes;
inline constexpr rt::Selector<"data", id()> data;
inline constexpr rt::Selector<"dataWithBytes:length:", id(const void*, NSUInteger)>
    dataWithBytes_length;
inline constexpr rt::Selector<"dataWithData:", id(NSData*)> dataWithData;
inline constexpr rt::Selector<"isEqualToData:", BOOL(NSData*)> isEqualToData;
}  // namespace sel
