/*
 * Compares a drawn Cairo image with a stored PNG, allowing for small rounding differences. The
 * drawn image and the stored one are first copied into the same pixel format, then their sizes are
 * compared, then their pixels one by one. A missing reference, a different size or too many
 * differing pixels each end in a non-fatal test failure, with the evidence written to the working
 * directory. When the environment asks for an update, the drawn image becomes the reference and
 * nothing is compared.
 */
#include "tests/support/GoldenImage.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace testing_support {
namespace {

// The largest channel difference that still passes: 8 is accepted, 9 marks the pixel as off.
constexpr int channelTolerance = 8;
// Counts pixels over the whole picture, whatever its size: four off still pass, a fifth fails.
constexpr int pixelsAllowedOff = 4;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

std::filesystem::path goldenPath(const std::string& name) {
  return std::filesystem::path(DEFERRO_GOLDEN_DIR) / (name + ".png");
}

// Both sides as ARGB32, whatever format they were made or read in, so they compare byte for byte.
Surface argbCopy(cairo_surface_t* source) {
  int width = cairo_image_surface_get_width(source);
  int height = cairo_image_surface_get_height(source);
  Surface copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(copy.get());
  cairo_set_source_surface(cr, source, 0, 0);
  // SOURCE replaces the destination's pixels, alpha included, instead of blending onto them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Drawing must be finished before callers read the pixel memory directly.
  cairo_surface_flush(copy.get());
  return copy;
}

std::uint32_t pixel(cairo_surface_t* surface, int x, int y) {
  // The stride is in bytes and may exceed width times four, so the row is found on the byte
  // pointer before the cast to pixels.
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

void setPixel(cairo_surface_t* surface, int x, int y, std::uint32_t value) {
  unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  reinterpret_cast<std::uint32_t*>(row)[x] = value;
}

// The largest difference in any one of the four bytes, alpha included, not their sum: 0xff102030
// against 0xff182230 gives 8, from the pair 0x10 and 0x18.
int channelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                     static_cast<int>((b >> shift) & 0xff)));
  return worst;
}

bool write(cairo_surface_t* surface, const std::filesystem::path& path) {
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

void expectMatchesGolden(cairo_surface_t* surface, const std::string& name) {
  // The ASSERT macros return from this function on failure, so the Cairo calls below never see a
  // null or non-image surface.
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(cairo_surface_get_type(surface), CAIRO_SURFACE_TYPE_IMAGE) << name;
  cairo_surface_flush(surface);
  Surface actual = argbCopy(surface);
  std::filesystem::path golden = goldenPath(name);
  std::filesystem::path actualPath = std::filesystem::current_path() / (name + ".actual.png");

  const char* update = std::getenv("DEFERRO_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    EXPECT_TRUE(write(actual.get(), golden)) << "could not write " << golden;
    return;
  }

  Surface read(cairo_image_surface_create_from_png(golden.c_str()));
  if (cairo_surface_status(read.get()) != CAIRO_STATUS_SUCCESS) {
    write(actual.get(), actualPath);
    ADD_FAILURE() << "no golden picture " << golden << " (run with DEFERRO_UPDATE_GOLDEN=1 to "
                  << "make it); the actual picture is " << actualPath;
    return;
  }
  Surface expected = argbCopy(read.get());
  int width = cairo_image_surface_get_width(actual.get());
  int height = cairo_image_surface_get_height(actual.get());
  int goldenWidth = cairo_image_surface_get_width(expected.get());
  int goldenHeight = cairo_image_surface_get_height(expected.get());
  // The loop below uses one width and height for both pictures, so unequal sizes must stop here or
  // it would read outside the smaller one.
  if (width != goldenWidth || height != goldenHeight) {
    write(actual.get(), actualPath);
    ADD_FAILURE() << name << " is " << width << "x" << height << ", its golden picture "
                  << goldenWidth << "x" << goldenHeight << "; the actual picture is " << actualPath;
    return;
  }

  // The diff shows the golden picture faded, and each pixel that is off in full red.
  Surface diff = argbCopy(expected.get());
  int off = 0, worst = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t want = pixel(expected.get(), x, y);
      int distance = channelDistance(pixel(actual.get(), x, y), want);
      worst = std::max(worst, distance);
      if (distance > channelTolerance) {
        // Rows are scanned from the top and each from the left, so this keeps the topmost off
        // pixel, leftmost in its row.
        if (off++ == 0) firstX = x, firstY = y;
        setPixel(diff.get(), x, y, 0xffff0000);
      } else {
        // Cairo's ARGB32 holds colours already multiplied by alpha, so no colour may exceed it.
        // Alpha is 0x40 and a quartered channel is at most 0x3f: 0xffff8000 becomes 0x403f2000.
        std::uint32_t faded = 0x40000000;
        for (int shift = 0; shift < 24; shift += 8)
          faded |= (((want >> shift) & 0xff) / 4) << shift;
        setPixel(diff.get(), x, y, faded);
      }
    }
  }
  if (off <= pixelsAllowedOff) return;
  // The pixels were changed behind Cairo's back, so it has to be told before it writes the surface
  // out.
  cairo_surface_mark_dirty(diff.get());
  std::filesystem::path diffPath = std::filesystem::current_path() / (name + ".diff.png");
  write(actual.get(), actualPath);
  write(diff.get(), diffPath);
  ADD_FAILURE() << name << ": " << off << " pixels differ from " << golden << " by more than "
                << channelTolerance << " (the worst by " << worst << ", the first at " << firstX
                << "," << firstY << " from the top left); actual " << actualPath << ", diff "
                << diffPath;
}

}  // namespace testing_support
