#include "platform/appkit/NSImage.h"

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

using namespace std::literals;

namespace {

std::mutex registryMutex;
std::map<std::string, rt::Ref<NSImage>>& registry() {
  static std::map<std::string, rt::Ref<NSImage>> images;
  return images;
}

std::uint32_t bigEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::uint32_t littleEndian16(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8;
}

// The size that the file's header gives: PNG and GIF state it there; TIFF, PDF and JPEG files
// are images too, but their size is not read yet. Nothing for a file that is no image.
std::optional<NSSize> imageSizeOfFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  std::string start(reinterpret_cast<char*>(header), static_cast<std::size_t>(file.gcount()));
  if (start.size() >= 24 && start.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
    return NSSize{double(bigEndian32(header + 16)), double(bigEndian32(header + 20))};
  if (start.size() >= 10 && start.compare(0, 3, "GIF") == 0)
    return NSSize{double(littleEndian16(header + 6)), double(littleEndian16(header + 8))};
  for (std::string_view magic : {"II*\0"sv, "MM\0*"sv, "%PDF"sv, "\xff\xd8\xff"sv})
    if (std::string_view(start).substr(0, magic.size()) == magic) return NSSize{};
  return std::nullopt;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The bundle's image resource of that name, of the first image type it has, as an image.
rt::Ref<NSImage> imageResource(id bundle, id name) {
  for (NSString* type : {"png"_ns, "tiff"_ns, "pdf"_ns, "gif"_ns, "jpg"_ns}) {
    id path = sel::pathForResource_ofType(bundle, name, type);
    if (!path) continue;
    auto image = rt::make<NSImage>(sel::initWithContentsOfFile, path);
    if (!image) continue;
    image->setTemplate(endsWith(toUTF8(name), "Template"));
    return image;
  }
  return nullptr;
}

}  // namespace

id NSImage::imageNamed(Class, SEL, id name) {
  std::string key = toUTF8(name);
  if (key.empty()) return nil;
  {
    std::lock_guard lock(registryMutex);
    auto found = registry().find(key);
    if (found != registry().end()) return found->second.get();
  }
  rt::Ref<NSImage> image = imageResource(NSBundle::mainBundle(), name);
  if (!image) return nil;
  image->setName(name);
  return image.get();  // the registry keeps it
}

id NSImage::initWithSize(NSSize size) {
  size_ = size;
  return this;
}

id NSImage::initWithContentsOfFile(id path) {
  std::optional<NSSize> size = imageSizeOfFile(toUTF8(path));
  if (!size) {
    rt::releaseObject(this);
    return nil;
  }
  size_ = *size;
  path_ = appkit::copied(path);
  return this;
}

BOOL NSImage::setName(id name) {
  std::string key = toUTF8(name);
  std::lock_guard lock(registryMutex);
  if (!key.empty()) {
    auto found = registry().find(key);
    if (found != registry().end() && found->second.get() != this) return NO;
  }
  if (name_) registry().erase(toUTF8(name_.get()));
  name_ = appkit::copied(name);
  if (!key.empty()) registry()[key] = this;
  return YES;
}

DEFERRO_IMPLEMENT(NSImage, NSObject) {
  c.classMethod<&NSImage::imageNamed>(sel::imageNamed);
  c.method<&NSImage::initWithSize>(sel::initWithSize)
      .method<&NSImage::initWithContentsOfFile>(sel::initWithContentsOfFile)
      .method<&NSImage::size>(sel::size)
      .method<&NSImage::setSize>(sel::setSize)
      .method<&NSImage::name>(sel::name)
      .method<&NSImage::setName>(sel::setName)
      .method<&NSImage::path>(sel::path)
      .method<&NSImage::isTemplate>(sel::isTemplate)
      .method<&NSImage::setTemplate>(sel::setTemplate);
}

namespace {

// -[NSBundle imageForResource:], which the platform's AppKit adds to bundles.
id imageForResource(id bundle, SEL, id name) {
  rt::Ref<NSImage> image = imageResource(bundle, name);
  return image ? autoreleased(std::move(image)) : nil;
}

}  // namespace

DEFERRO_CATEGORY(NSBundle, NSImageLoading) {
  c.method<&imageForResource>(sel::imageForResource);
}
