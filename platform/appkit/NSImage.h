// A picture by name or from a file: its size in points, the file it came from, and whether it
// is a template (a shape that takes its colour from where it is shown). PNG pictures draw, as
// do images drawn into with lockFocus; other kinds only answer their size.
#pragma once

#include <string>

#include "platform/appkit/AppKitSelectors.h"  // initWithContentsOfURL:, which nibs share
#include "platform/appkit/NSGraphics.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/foundation/NSGeometry.h"
#include "platform/runtime/Objc.h"

struct NSURL;
using cairo_surface_t = struct _cairo_surface;

struct NSImage : NSObject {
  DEFERRO_OBJECT(NSImage, NSObject);
  ~NSImage() override;

  // The image registered under `name`, or else the image resource of that name in the main
  // bundle, registered under the name from then on; nil when there is neither. A name that
  // ends in "Template" gives a template image.
  static id imageNamed(Class self, SEL, id name);

  id initWithSize(NSSize size);
  // Nil when the file cannot be read or holds no image.
  id initWithContentsOfFile(id path);
  // A file: address reads the file; an http or https address is fetched on the calling thread,
  // which waits at most urlLoadTimeout() seconds in all before it gives up. Nil for any other
  // scheme, an error answer, no answer in time, or bytes that are no image.
  id initWithContentsOfURL(NSURL* url);

  // A dead server must not hold up the thread that asked for the picture for longer than this.
  static constexpr double defaultURLLoadTimeout = 3.0;
  static double urlLoadTimeout();
  // For tests, which cannot wait seconds for a server that never answers.
  static void setURLLoadTimeout(double seconds);

  NSSize size() const { return size_; }
  void setSize(NSSize size) { size_ = size; }
  id name() const { return name_.get(); }
  // Registers the image under the name, unless another image has it already (then NO).
  BOOL setName(id name);
  id path() const { return path_.get(); }
  BOOL isTemplate() const { return template_; }
  void setTemplate(BOOL isTemplate) { template_ = isTemplate; }

  // Draws the part `from` of the image (in its own points, origin bottom left; the zero
  // rectangle for all of it) scaled into `rect`, upright whether the context is flipped or
  // not, at the opacity `fraction`. A template image is drawn as its shape in the context's
  // fill colour.
  void drawInRect(NSRect rect, NSRect from, NSCompositingOperation operation, CGFloat fraction);
  void drawAtPoint(NSPoint point, NSRect from, NSCompositingOperation operation, CGFloat fraction);
  // The image's shape, template or not, in `color`: how a toolbar or a button tints it.
  void drawTinted(NSRect rect, NSGraphicsContext::RGBA color, CGFloat fraction = 1);
  // Makes current a context that draws into the image, until unlockFocus.
  void lockFocus();
  void unlockFocus();

  // The pixels, read from the PNG file or data on first use; nil when there are none.
  cairo_surface_t* surface();
  // The double-density pixels of an image read from NAME.png: NAME@2x.png beside it, read on
  // first use; nil when there is no such file.
  cairo_surface_t* doubleDensitySurface();

 private:
  void paint(NSRect rect, NSRect from, NSCompositingOperation operation, CGFloat fraction,
             const NSGraphicsContext::RGBA* tint);

  std::string data_;  // the bytes of an image that came from a server
  cairo_surface_t* surface_ = nullptr;
  bool surfaceRead_ = false;
  cairo_surface_t* doubleSurface_ = nullptr;
  bool doubleSurfaceRead_ = false;
  rt::Ref<NSGraphicsContext> focus_, beforeFocus_;
  rt::Ref<NSObject> name_;
  rt::Ref<NSObject> path_;
  NSSize size_{};
  BOOL template_ = NO;
};

namespace sel {
inline constexpr rt::Selector<"drawAtPoint:fromRect:operation:fraction:",
                              void(NSPoint, NSRect, NSCompositingOperation, CGFloat)>
    drawAtPoint_fromRect_operation_fraction;
inline constexpr rt::Selector<"drawInRect:fromRect:operation:fraction:",
                              void(NSRect, NSRect, NSCompositingOperation, CGFloat)>
    drawInRect_fromRect_operation_fraction;
inline constexpr rt::Selector<"imageForResource:", id(id)> imageForResource;
inline constexpr rt::Selector<"imageNamed:", id(id)> imageNamed;
inline constexpr rt::Selector<"initWithContentsOfFile:", id(id)> initWithContentsOfFile;
inline constexpr rt::Selector<"initWithSize:", id(NSSize)> initWithSize;
inline constexpr rt::Selector<"isTemplate", BOOL()> isTemplate;
inline constexpr rt::Selector<"setName:", BOOL(id)> setName;
inline constexpr rt::Selector<"setSize:", void(NSSize)> setSize;
inline constexpr rt::Selector<"setTemplate:", void(BOOL)> setTemplate;
inline constexpr rt::Selector<"size", NSSize()> size;
}  // namespace sel
