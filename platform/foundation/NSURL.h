// A resource address: a file on disk (`fileURLWithPath:`) or any absolute URL with a scheme.
#pragma once

#include <string>

#include "platform/runtime/Objc.h"

struct NSString;

struct NSURL : NSObject {
  DEFERRO_OBJECT(NSURL, NSObject);

  // Null when the text is not an absolute URL (no scheme, or characters a URL cannot hold).
  static rt::Ref<NSURL> make(std::string_view text);
  static rt::Ref<NSURL> fileURL(std::string_view path);

  NSString* absoluteString() const;
  NSString* path() const;  // percent escapes decoded
  NSString* scheme() const;
  NSString* host() const;
  NSString* lastPathComponent() const;
  BOOL isFileURL() const;
  BOOL isEqual(id other) const;
  NSUInteger hash() const;
  NSString* description() const;
  id copy();

 private:
  friend struct NSURLClassSide;
  std::string absolute_;
  std::string scheme_;
  std::string host_;
  std::string path_;
};

struct NSString;

namespace sel {
inline constexpr rt::Selector<"absoluteString", NSString*()> absoluteString;
inline constexpr rt::Selector<"fileURLWithPath:", NSURL*(NSString*)> fileURLWithPath;
inline constexpr rt::Selector<"host", NSString*()> host;
inline constexpr rt::Selector<"isFileURL", BOOL()> isFileURL;
inline constexpr rt::Selector<"scheme", NSString*()> scheme;
inline constexpr rt::Selector<"URLWithString:", id(NSString*)> URLWithString;
}  // namespace sel
