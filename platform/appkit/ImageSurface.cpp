/*
 * Owns one Cairo image surface and maps between its pixels and points. Drawing goes through
 * contexts from createCairo, in points with y up, while pixels are read back by rows from the top.
 */
#include "platform/appkit/ImageSurface.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/runtime/Runtime.h"

namespace appkit {

ImageSurface::ImageSurface(NSSize size, double scale) : size_(size), scale_(scale) {
  // The tiny subtraction stops rounding noise from adding a pixel: 7.000000000000001 gives 7, not
  // 8. Negative sides become 0.
  int width = static_cast<int>(std::ceil(std::max(0.0, size.width) * scale - 1e-9));
  int height = static_cast<int>(std::ceil(std::max(0.0, size.height) * scale - 1e-9));
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

ImageSurface::~ImageSurface() {
  if (surface_) cairo_surface_destroy(surface_);
}

ImageSurface::ImageSurface(ImageSurface&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), size_(other.size_), scale_(other.scale_) {}

ImageSurface& ImageSurface::operator=(ImageSurface&& other) noexcept {
  // The old surface passes to `other`, whose destructor frees it.
  std::swap(surface_, other.surface_);
  std::swap(size_, other.size_);
  std::swap(scale_, other.scale_);
  return *this;
}

int ImageSurface::pixelWidth() const {
  return cairo_image_surface_get_width(surface_);
}
int ImageSurface::pixelHeight() const {
  return cairo_image_surface_get_height(surface_);
}

// The caller destroys the context. At height 10 and scale 2, y 0 lands on pixel row 20 and y 10 on
// row 0.
cairo_t* ImageSurface::createCairo() const {
  cairo_t* cairo = cairo_create(surface_);
  cairo_translate(cairo, 0, size_.height * scale_);
  cairo_scale(cairo, scale_, -scale_);
  return cairo;
}

RGBA8 ImageSurface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) {
    rt::reportFault("ImageSurface::pixel: (" + std::to_string(x) + ", " + std::to_string(y) +
                    ") lies outside the surface");
    return {};
  }
  // Drawing may still be pending until the flush.
  cairo_surface_flush(surface_);
  const unsigned char* row =
      cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
  std::uint8_t alpha = argb >> 24;
  // Also keeps the division below from a zero alpha.
  if (alpha == 0) return {};
  // Cairo keeps colour multiplied by alpha; answer it divided back, rounded.
  auto straight = [alpha](std::uint32_t premultiplied) {
    return static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
  };
  // At alpha 128 a stored 64 becomes (16320 + 64) / 128 = 128.
  return {straight(argb >> 16 & 0xff), straight(argb >> 8 & 0xff), straight(argb & 0xff), alpha};
}

RGBA8 ImageSurface::pixelAtPoint(NSPoint point) const {
  // Floor, unlike truncation, keeps a point just left of the surface outside it.
  return pixel(static_cast<int>(std::floor(point.x * scale_)),
               static_cast<int>(std::floor((size_.height - point.y) * scale_)));
}

bool writePNG(const ImageSurface& surface, const std::string& path) {
  cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status == CAIRO_STATUS_SUCCESS) return true;
  std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), cairo_status_to_string(status));
  return false;
}

}  // namespace appkit
