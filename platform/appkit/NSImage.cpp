/*
 * Loads pictures from bundle resources, files and URLs and draws them through cairo. The
 * initialisers look at the header to learn the size and keep the path or the bytes; surface()
 * decodes PNG pixels when they are first needed and remembers the outcome. drawInRect, drawAtPoint
 * and drawTinted end in paint(), which needs a current graphics context and picks normal or
 * double-density pixels. Named images share one registry behind a mutex, filled by setName and
 * searched by imageNamed. lockFocus and unlockFocus come in pairs, swapping the current context
 * for one that draws into the image and back.
 */
#include "platform/appkit/NSImage.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSView.h"  // lockFocus, unlockFocus
#include "platform/appkit/URLLoading.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FileContents.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/runtime/NSObject.h"

using namespace std::literals;

namespace {

// Guards registry(). It is not recursive: imageNamed must let go of it before calling setName,
// which locks it again, or the thread would deadlock.
std::mutex registryMutex;
// The map holds a counted reference, so a registered image stays alive until setName takes its
// entry out.
std::map<std::string, rt::Ref<NSImage>>& registry() {
  static std::map<std::string, rt::Ref<NSImage>> images;
  return images;
}

// Widens the bytes to 32 bits before shifting, so a high first byte cannot run into the sign bit
// of an int. The bytes 00 00 01 00 give 256.
std::uint32_t bigEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// The low byte comes first: 40 01 in hexadecimal gives 0x0140, or 320.
std::uint32_t littleEndian16(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8;
}

// Far more than any icon or toolbar picture; a larger answer is not what was asked for.
constexpr std::size_t maxFetchedImageBytes = 8 * 1024 * 1024;

// Atomic because one thread may set the timeout while another is starting a fetch.
std::atomic<double> urlTimeout{NSImage::defaultURLLoadTimeout};

// The size that the header gives: PNG and GIF state it there; TIFF, PDF and JPEG data are images
// too, but their size is not read yet. Nothing for bytes that are no image.
std::optional<NSSize> imageSizeOf(std::string_view start) {
  auto header = reinterpret_cast<const unsigned char*>(start.data());
  // The length test comes before the reads: a PNG's width is at offsets 16 to 19 and its height at
  // 20 to 23, so 24 bytes must be there. A shorter PNG matches nothing further down and counts as
  // no image.
  if (start.size() >= 24 && start.substr(0, 8) == "\x89PNG\r\n\x1a\n"sv)
    return NSSize{double(bigEndian32(header + 16)), double(bigEndian32(header + 20))};
  if (start.size() >= 10 && start.substr(0, 3) == "GIF"sv)
    return NSSize{double(littleEndian16(header + 6)), double(littleEndian16(header + 8))};
  // The sv suffix keeps the zero byte inside the TIFF marks, where a plain C string would end
  // early. A match gives a size of 0 by 0, which differs from nullopt: the image loads, but
  // paint() and lockFocus() refuse it until setSize gives it a real size.
  for (std::string_view magic : {"II*\0"sv, "MM\0*"sv, "%PDF"sv, "\xff\xd8\xff"sv})
    if (start.substr(0, magic.size()) == magic) return NSSize{};
  return std::nullopt;
}

std::optional<NSSize> imageSizeOfFile(const std::string& path) {
  auto bytes = FileContents::read(path);
  if (!bytes) return std::nullopt;
  // 24 bytes are the most that imageSizeOf looks at, and substr simply yields less for a shorter
  // file.
  return imageSizeOf(std::string_view(*bytes).substr(0, 24));
}

bool endsWith(const std::string& text, const std::string& suffix) {
  // The size test must come first, since the subtraction below is unsigned and would wrap round
  // for a text shorter than the suffix.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The bundle's image resource of that name, of the first image type it has, as an image.
rt::Ref<NSImage> imageResource(id bundle, id name) {
  // The order decides when a bundle has several types: PNG comes first, the one kind that
  // surface() can decode. A file that turns out to hold no image does not end the search; the next
  // type is tried.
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
    // The inner block ends the lock before the resource is read from disk, so a slow read does not
    // hold up lookups on other threads.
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
    // A failed initialiser uses up the object it was called on: it releases it and returns nil, so
    // the caller has nothing left to release.
    rt::releaseObject(this);
    return nil;
  }
  size_ = *size;
  path_ = appkit::copied(path);
  return this;
}

id NSImage::initWithContentsOfURL(NSURL* url) {
  // A null url gives an empty scheme, which matches no branch below, so bytes stays unset and the
  // initialiser fails in the usual way.
  std::string scheme = url ? toUTF8(url->scheme()) : "";
  // The file initialiser does the whole job, including the release on failure, so its answer is
  // returned untouched.
  if (scheme == "file") return initWithContentsOfFile(url->path());
  std::optional<std::string> bytes;
  if (scheme == "http" || scheme == "https")
    bytes =
        URLLoading::fetch(toUTF8(url->absoluteString()), urlLoadTimeout(), maxFetchedImageBytes);
  std::optional<NSSize> size = bytes ? imageSizeOf(*bytes) : std::nullopt;
  if (!size) {
    rt::releaseObject(this);
    return nil;
  }
  size_ = *size;
  // With path_ left unset, surface() decodes these bytes instead, and doubleDensitySurface() has
  // no file name from which to find a sharper picture.
  data_ = std::move(*bytes);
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
  // One lock covers both the check and the insertion, so two images cannot both find a name free
  // and take it.
  std::lock_guard lock(registryMutex);
  if (!key.empty()) {
    auto found = registry().find(key);
    // A refusal comes before any change, so the image keeps its old name. Setting the name it
    // already has is allowed.
    if (found != registry().end() && found->second.get() != this) return NO;
  }
  // The old entry goes first, so an image is registered under one name at a time. An empty new
  // name just gives up the old one and still answers YES.
  if (name_) registry().erase(toUTF8(name_.get()));
  name_ = appkit::copied(name);
  if (!key.empty()) registry()[key] = this;
  return YES;
}

NSImage::~NSImage() {
  if (surface_) cairo_surface_destroy(surface_);
  if (doubleSurface_) cairo_surface_destroy(doubleSurface_);
}

namespace {

// Feeds cairo's PNG decoder from memory. The view shrinks from the front as bytes are handed out;
// it owns nothing, so the string behind it must outlive the decoding call.
struct PNGReader {
  std::string_view bytes;
  static cairo_status_t read(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PNGReader*>(closure);
    // Cairo wants exactly length bytes or an error. With 10 bytes left, a request for 16 fails,
    // and a truncated picture ends as an error surface.
    if (reader->bytes.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(reader->bytes.data(), length, out);
    reader->bytes.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
  }
};

bool isPNG(std::string_view start) {
  return start.substr(0, 8) == "\x89PNG\r\n\x1a\n"sv;
}

}  // namespace

cairo_surface_t* NSImage::surface() {
  if (surfaceRead_) return surface_;
  // Set before the attempt, so a missing or broken file is not read again at each draw. It also
  // makes later calls return the surface that lockFocus puts in surface_.
  surfaceRead_ = true;
  cairo_surface_t* read = nullptr;
  if (path_) {
    // The file may have gone since the initialiser saw it; an empty string then fails isPNG and
    // leaves no pixels.
    std::string bytes = FileContents::read(toUTF8(path_.get())).value_or(std::string());
    PNGReader reader{bytes};
    if (isPNG(bytes)) read = cairo_image_surface_create_from_png_stream(&PNGReader::read, &reader);
  } else if (isPNG(data_)) {
    PNGReader reader{data_};
    read = cairo_image_surface_create_from_png_stream(&PNGReader::read, &reader);
  }
  // On failure cairo returns a surface in an error state, not null, and that surface still has to
  // be destroyed.
  if (read && cairo_surface_status(read) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(read);
    read = nullptr;
  }
  if (read) surface_ = read;
  return surface_;
}

cairo_surface_t* NSImage::doubleDensitySurface() {
  if (doubleSurfaceRead_) return doubleSurface_;
  doubleSurfaceRead_ = true;
  std::string path = path_ ? toUTF8(path_.get()) : std::string();
  constexpr std::string_view extension = ".png";
  if (path.size() <= extension.size() || !path.ends_with(extension)) return nullptr;
  std::string stem = path.substr(0, path.size() - extension.size());
  // An image loaded from the @2x file itself has no sharper partner to look for.
  if (stem.ends_with("@2x")) return nullptr;
  std::optional<std::string> bytes = FileContents::read(stem + "@2x.png");
  if (!bytes || !isPNG(*bytes)) return nullptr;
  PNGReader reader{*bytes};
  cairo_surface_t* read = cairo_image_surface_create_from_png_stream(&PNGReader::read, &reader);
  if (cairo_surface_status(read) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(read);
    return nullptr;
  }
  doubleSurface_ = read;
  return doubleSurface_;
}

void NSImage::paint(NSRect rect, NSRect from, NSCompositingOperation operation, CGFloat fraction,
                    const NSGraphicsContext::RGBA* tint) {
  NSGraphicsContext* context = NSGraphicsContext::current();
  cairo_surface_t* pixels = surface();
  if (!context || !pixels || NSIsEmptyRect(rect) || size_.width <= 0 || size_.height <= 0) return;
  // An empty part stands for the whole image, which also keeps the divisions by its width and
  // height away from zero.
  if (NSIsEmptyRect(from)) from = NSMakeRect(0, 0, size_.width, size_.height);
  cairo_t* cairo = context->cairo();
  // The representation for the density it is drawn at: where one of the image's points covers
  // more than one pixel of the surface, the double-density pixels when the image has them.
  double across = rect.size.width / from.size.width, down = rect.size.height / from.size.height;
  cairo_user_to_device_distance(cairo, &across, &down);
  // Device pixels per surface pixel. A 16-point image with 16 pixels, drawn 32 wide at scale 1,
  // gives 2 * 16 / 16 = 2 and asks for the sharper pixels; with 32 pixels of its own it gives 1
  // and stays. The absolute values matter because y is negative when the axis points up, and 1.01
  // leaves room for rounding.
  double density = std::max(std::abs(across), std::abs(down)) * size_.width /
                   cairo_image_surface_get_width(pixels);
  if (density > 1.01)
    if (cairo_surface_t* sharper = doubleDensitySurface()) pixels = sharper;
  cairo_save(cairo);
  cairo_rectangle(cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  // Painting fills the whole clip, and the padded pattern has no end, so without this the edge
  // pixels would smear beyond rect.
  cairo_clip(cairo);
  // From the context's coordinates to the image's pixels, whose rows run downwards: an image
  // stays upright in flipped and unflipped contexts alike.
  cairo_matrix_t matrix;
  cairo_get_matrix(cairo, &matrix);
  bool yUp = matrix.yy < 0;
  // Moves the origin to the picture's top left corner. For a rect at y 20 with height 40, that is
  // y 60 when y runs up, and 20 when it runs down.
  cairo_translate(cairo, rect.origin.x, yUp ? NSMaxY(rect) : rect.origin.y);
  if (yUp) cairo_scale(cairo, 1, -1);
  cairo_scale(cairo, rect.size.width / from.size.width, rect.size.height / from.size.height);
  // `from` counts from the bottom, rows from the top. In an image 100 high, a part from y 60 to 80
  // starts 100 - 80 = 20 points down.
  cairo_translate(cairo, -from.origin.x, -(size_.height - NSMaxY(from)));
  cairo_scale(cairo, size_.width / cairo_image_surface_get_width(pixels),
              size_.height / cairo_image_surface_get_height(pixels));
  appkit::setOperation(cairo, operation);
  // Scaled pixels at the picture's edges blend with its own, not with the nothing outside.
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  if (tint) {
    // The image serves as a mask: its alpha shapes the tint and its own colours are ignored. The
    // opacities multiply, so 0.5 and 0.5 give 0.25.
    cairo_set_source_rgba(cairo, tint->red, tint->green, tint->blue, tint->alpha * fraction);
    cairo_mask(cairo, pattern);
  } else {
    cairo_set_source(cairo, pattern);
    cairo_paint_with_alpha(cairo, fraction);
  }
  cairo_pattern_destroy(pattern);
  cairo_restore(cairo);
}

void NSImage::drawInRect(NSRect rect, NSRect from, NSCompositingOperation operation,
                         CGFloat fraction) {
  NSGraphicsContext* context = NSGraphicsContext::current();
  if (template_ && context) {
    NSGraphicsContext::RGBA color = context->fillColor();
    paint(rect, from, operation, fraction, &color);
  } else {
    paint(rect, from, operation, fraction, nullptr);
  }
}

void NSImage::drawAtPoint(NSPoint point, NSRect from, NSCompositingOperation operation,
                          CGFloat fraction) {
  // The target takes the size of the part drawn, so the picture keeps its scale.
  NSSize size = NSIsEmptyRect(from) ? size_ : from.size;
  drawInRect(NSRect{point, size}, from, operation, fraction);
}

void NSImage::drawTinted(NSRect rect, NSGraphicsContext::RGBA color, CGFloat fraction) {
  paint(rect, NSZeroRect, NSCompositeSourceOver, fraction, &color);
}

void NSImage::lockFocus() {
  if (focus_ || size_.width <= 0 || size_.height <= 0) {
    rt::reportFault(focus_
                        ? "-[NSImage lockFocus]: the image has the focus already"
                        : "-[NSImage lockFocus]: an image without a size has nothing to draw in");
    return;
  }
  // Existing PNG pixels are kept and drawn over. Otherwise a transparent surface is made, rounded
  // up so that 16.5 points get 17 pixels.
  if (!surface()) {
    surface_ =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(size_.width)),
                                   static_cast<int>(std::ceil(size_.height)));
  }
  cairo_t* cairo = cairo_create(surface_);
  // Puts the origin at the bottom left with y running up. With 32 pixels for 16 points the scale
  // is 2 and -2, so y 0 lands on row 32 and y 16 on row 0. The shift comes first because it is in
  // pixels.
  cairo_translate(cairo, 0, cairo_image_surface_get_height(surface_));
  cairo_scale(cairo, cairo_image_surface_get_width(surface_) / size_.width,
              -cairo_image_surface_get_height(surface_) / size_.height);
  focus_ = NSGraphicsContext::make(cairo, NO);
  cairo_destroy(cairo);
  // Saved before the switch, so focus on different images can nest as long as it is unlocked in
  // reverse order.
  beforeFocus_ = NSGraphicsContext::current();
  NSGraphicsContext::setCurrent(focus_.get());
}

void NSImage::unlockFocus() {
  if (!focus_) {
    rt::reportFault("-[NSImage unlockFocus]: the image does not have the focus");
    return;
  }
  // Finishes pending drawing before the pixels are used as a source elsewhere.
  cairo_surface_flush(surface_);
  NSGraphicsContext::setCurrent(beforeFocus_.get());
  // Clearing this is what allows the next lockFocus.
  focus_ = nullptr;
  beforeFocus_ = nullptr;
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
      .method<&NSImage::setTemplate>(sel::setTemplate)
      .method<&NSImage::drawInRect>(sel::drawInRect_fromRect_operation_fraction)
      .method<&NSImage::drawAtPoint>(sel::drawAtPoint_fromRect_operation_fraction)
      .method<&NSImage::lockFocus>(sel::lockFocus)
      .method<&NSImage::unlockFocus>(sel::unlockFocus);
}

namespace {

// -[NSBundle imageForResource:], which the platform's AppKit adds to bundles.
id imageForResource(id bundle, SEL, id name) {
  // Unlike imageNamed, this registers nothing: a successful call makes a new image, handed over
  // autoreleased.
  rt::Ref<NSImage> image = imageResource(bundle, name);
  return image ? autoreleased(std::move(image)) : nil;
}

}  // namespace

DEFERRO_CATEGORY(NSBundle, NSImageLoading) {
  c.method<&imageForResource>(sel::imageForResource);
}
