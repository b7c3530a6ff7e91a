// Pictures checked against reference PNGs under tests/golden/: a change that moves or recolours
// anything fails, with the actual picture and a diff written beside the test for a look.
// DEFERRO_UPDATE_GOLDEN=1 writes the references instead.
#pragma once

#include <string>

#include "platform/appkit/ImageSurface.h"

namespace testing_support {

// A test failure unless `surface` matches tests/golden/<name>.png: the same size, and every
// colour channel within a few levels except on a handful of pixels (anti-aliasing that a
// different Cairo build rounds otherwise).
void expectMatchesGolden(cairo_surface_t* surface, const std::string& name);

inline void expectMatchesGolden(const appkit::ImageSurface& surface, const std::string& name) {
  expectMatchesGolden(surface.get(), name);
}

}  // namespace testing_support
