#include "platform/appkit/NSImage.h"

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/URLLoading.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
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

// Far more than any icon or toolbar picture; a larger answer is not what was asked for.
constexpr std::size_t maxFetchedImageBytes = 8 * 1024 * 1024;

std::atomic<double> urlTimeout{NSImage::defaultURLLoadTimeout};

// The size that the header gives: PNG and GIF state it there; TIFF, PDF and JPEG data are images
// too, but their size is not read yet. Nothing for bytes that are no image.
std::optional<NSSize> imageSizeOf(std::string_view start) {
  auto header = reinterpret_cast<const unsigned char*>(start.data());
  if (start.size() >= 24 && start.substr(0, 8) == "\x89PNG\r\n\x1a\n"sv)
    return NSSize{double(bigEndian32(header + 16)), double(bigEndian32(header + 20))};
  if (start.size() >= 10 && start.substr(0, 3) == "GIF"sv)
    return NSSize{double(littleEndian16(header + 6)), double(littleEndian16(header + 8))};
  for (std::string_view magic : {"II*\0"sv, "MM\0*"sv, "%PDF"sv, "\xff\xd8\xff"sv})
    if (start.substr(0, magic.size()) == magic) return NSSize{};
  return std::nullopt;
}

std::optional<NSSize> imageSizeOfFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char header[24] = {};
  file.read(header, sizeof header);
  return imageSizeOf(std::string_view(header, static_cast<std::size_t>(file.gcount())));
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

id NSImage::initWithContentsOfURL(NSURL* url) {
  std::string scheme = url ? toUTF8(url->scheme()) : "";
  if (scheme == "file") return initWithContentsOfFile(url->path());
  std::optional<std::string> bytes;
  if (scheme == "http" || scheme == "https")
    bytes = URLLoading::fetch(toUTF8(url->absoluteString()), urlLoadTimeout(), maxFetchedImageBytes);
  std::optional<NSSize> size = bytes ? imageSizeOf(*bytes) : std::nullopt;
  if (!size) {
    rt::releaseObject(this);
    return nil;
  }
  size_ = *size;
  return this;
}

double NSImage::urlLoadTimeout() {
  return urlTimeout;
}

void NSImage::setURLLoadTimeout(double seconds) {
  urlTimeout = seconds;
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
      .method<&NSImage::initWithContentsOfURL>(sel::initWithContentsOfURL)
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
