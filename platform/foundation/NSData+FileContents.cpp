// Data read from and written to files whole.
#include "platform/foundation/NSData+FileContents.h"

#include <string_view>
#include <vector>

#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"

namespace {

// A nil path and a failed read both give nil. Called on NSData itself, this returns the new object
// directly; any other receiver is sent dataWithData: with it, so a subclass that overrides that
// method decides what it returns.
id dataWithContentsOfFile(Class self, SEL, NSString* path) {
  auto bytes = path ? FileContents::read(path->utf8()) : std::nullopt;
  if (!bytes) return nullptr;
  auto data = NSData::make(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
  if (self == NSData::classObject()) return autoreleased(std::move(data));
  return sel::dataWithData(self, data.get());
}

// A nil path gives NO without trying a write. The length travels with the pointer, so zero bytes
// inside the data do not end it.
BOOL writeToFile(NSData* self, SEL, NSString* path, BOOL atomically) {
  auto bytes = self->span();
  return path && FileContents::write(
                     path->utf8(),
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     atomically);
}

}  // namespace

DEFERRO_CATEGORY(NSData, FileContents) {
  c.classMethod<&dataWithContentsOfFile>(sel::dataWithContentsOfFile);
  c.method<&writeToFile>(sel::writeToFile_atomically);
}
