// A picture in memory that drawing goes into: a Cairo image surface of a size in points at a
// scale (2 for a double-density screen), the pixels it holds, and its PNG file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/NSGeometry.h"

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

namespace appkit {

// One pixel with straight (not premultiplied) alpha.
struct RGBA8 {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
  friend bool operator==(const RGBA8&, const RGBA8&) = default;
};

class ImageSurface {
 public:
  // Transparent; each side is the size in points times the scale, rounded up to whole pixels.
  ImageSurface(NSSize size, double scale);
  ~ImageSurface();
  ImageSurface(ImageSurface&& other) noexcept;
  ImageSurface& operator=(ImageSurface&& other) noexcept;
  ImageSurface(const ImageSurface&) = delete;
  ImageSurface& operator=(const ImageSurface&) = delete;

  cairo_surface_t* get() const { return surface_; }
  int pixelWidth() const;
  int pixelHeight() const;
  double scale() const { return scale_; }
  NSSize size() const { return size_; }

  // A context on the surface whose units are points and whose origin is the bottom left
  // corner, y up: the coordinates a view that is not flipped draws in.
  cairo_t* createCairo() const;

  // The pixel in column x and row y, rows counted from the top; outside the surface a fault
  // that answers a transparent black.
  RGBA8 pixel(int x, int y) const;
  // The pixel under a point given in points from the bottom left corner, y up.
  RGBA8 pixelAtPoint(NSPoint point) const;

 private:
  cairo_surface_t* surface_ = nullptr;
  NSSize size_{};
  double scale_ = 1;
};

// Writes the surface as a PNG file; false (and a line on standard error naming the file and
// the reason) when it could not be written.
bool writePNG(const ImageSurface& surface, const std::string& path);

}  // namespace appkit
