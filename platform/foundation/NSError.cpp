/*
 * Builds error objects, hands them to callers' error slots and words them for display. make()
 * stands behind both the class message and report(); the object owns its domain and details and
 * releases them in its destructor. description() builds on localizedDescription(), which prefers
 * the text stored in the details.
 */
#include "platform/foundation/NSError.h"

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSObject+Description.h"
#include "platform/foundation/NSString.h"

NSString* NSCocoaErrorDomain() {
  return "NSCocoaErrorDomain"_ns;
}
NSString* NSLocalizedDescriptionKey() {
  return "NSLocalizedDescription"_ns;
}
NSString* NSFilePathErrorKey() {
  return "NSFilePath"_ns;
}

namespace {

id errorWithDomain(Class self, SEL, NSString* domain, NSInteger code, NSDictionary* userInfo) {
  return autoreleased(NSError::make(domain, code, userInfo));
}

}  // namespace

NSError::~NSError() {
  rt::releaseObject(domain_);
  rt::releaseObject(userInfo_);
}

rt::Ref<NSError> NSError::make(NSString* domain, NSInteger code, NSDictionary* userInfo) {
  auto error = rt::adopt(static_cast<NSError*>(rt::createInstance(classObject())));
  // The copy is an owned reference, which the destructor releases. Copying also keeps a mutable
  // string from altering the error when its owner changes it later.
  error->domain_ = static_cast<NSString*>(sel::copy(domain));
  error->code_ = code;
  error->userInfo_ = static_cast<NSDictionary*>(sel::copy(userInfo));
  return error;
}

void NSError::report(id* slot, NSString* domain, NSInteger code, NSDictionary* userInfo) {
  // The caller does not own the object put in the slot. With a null slot no error is made at all.
  if (slot) *slot = autoreleased(make(domain, code, userInfo));
}

NSString* NSError::localizedDescription() const {
  // A value under this key that is not a string is passed over like a missing one. For the domain
  // "Disk" and code 7 the fallback then ends in "(Disk error 7.)".
  if (auto* text = rt::dynamicCast<NSString>(
          userInfo_ ? userInfo_->objectForKey(NSLocalizedDescriptionKey()) : nullptr))
    return text;
  return autoreleased(NSString::make("The operation couldn't be completed. (" + toUTF8(domain_) +
                                     " error " + std::to_string(code_) + ".)"));
}

NSString* NSError::description() const {
  return autoreleased(NSString::make("Error Domain=" + toUTF8(domain_) +
                                     " Code=" + std::to_string(code_) + " \"" +
                                     toUTF8(localizedDescription()) + "\""));
}

DEFERRO_IMPLEMENT(NSError, NSObject) {
  c.method<&NSError::domain>(sel::domain)
      .method<&NSError::code>(sel::code)
      .method<&NSError::userInfo>(sel::userInfo)
      .method<&NSError::localizedDescription>(sel::localizedDescription)
      .method<&NSError::description>(sel::description);
  c.classMethod<&errorWithDomain>(sel::errorWithDomain_code_userInfo);
}
