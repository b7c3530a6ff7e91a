// What went wrong in an operation that reports through an `error:` out parameter: a domain, a
// code and a dictionary of details (the description, the path concerned).
#pragma once

#include <string>

#include "platform/runtime/Objc.h"

struct NSDictionary;
struct NSString;

// The platform's domain and codes for file operations.
NSString* NSCocoaErrorDomain();
NSString* NSLocalizedDescriptionKey();
NSString* NSFilePathErrorKey();
inline constexpr NSInteger NSFileNoSuchFileError = 4;
inline constexpr NSInteger NSFileReadUnknownError = 256;
inline constexpr NSInteger NSFileReadNoPermissionError = 257;
inline constexpr NSInteger NSFileWriteUnknownError = 512;
inline constexpr NSInteger NSFileWriteNoPermissionError = 513;
inline constexpr NSInteger NSFileWriteFileExistsError = 516;

struct NSError : NSObject {
  DEFERRO_OBJECT(NSError, NSObject);

  NSError() = default;
  ~NSError() override;

  static rt::Ref<NSError> make(NSString* domain, NSInteger code, NSDictionary* userInfo);

  // Hands a new error to the caller's `error:` slot, when the caller gave one.
  static void report(id* slot, NSString* domain, NSInteger code, NSDictionary* userInfo);

  NSString* domain() const { return domain_; }
  NSInteger code() const { return code_; }
  NSDictionary* userInfo() const { return userInfo_; }
  // The description from the details, or one made of the domain and code.
  NSString* localizedDescription() const;
  NSString* description() const;

 private:
  NSString* domain_ = nullptr;
  NSInteger code_ = 0;
  NSDictionary* userInfo_ = nullptr;
};

struct NSDictionary;
struct NSString;

namespace sel {
inline constexpr rt::Selector<"code", NSInteger()> code;
inline constexpr rt::Selector<"domain", NSString*()> domain;
inline constexpr rt::Selector<"errorWithDomain:code:userInfo:",
                              id(NSString*, NSInteger, NSDictionary*)>
    errorWithDomain_code_userInfo;
inline constexpr rt::Selector<"localizedDescription", NSString*()> localizedDescription;
}  // namespace sel
