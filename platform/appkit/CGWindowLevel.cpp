#include "platform/appkit/CGWindowLevel.h"

#include <array>
#include <limits>

namespace {

constexpr CGWindowLevel baseLevel = std::numeric_limits<CGWindowLevel>::min();
constexpr CGWindowLevel minimumLevel = baseLevel + 1;
constexpr CGWindowLevel desktopLevel = minimumLevel + 20;
constexpr CGWindowLevel maximumLevel = std::numeric_limits<CGWindowLevel>::max() - 16;

// Indexed by key.
constexpr std::array<CGWindowLevel, kCGNumberOfWindowLevelKeys> levels = {
    baseLevel,          // base
    minimumLevel,       // minimum
    desktopLevel,       // desktop
    -20,                // backstop menu
    0,                  // normal
    3,                  // floating
    3,                  // torn-off menu
    20,                 // dock
    24,                 // main menu
    25,                 // status
    8,                  // modal panel
    101,                // pop-up menu
    500,                // dragging
    1000,               // screen saver
    maximumLevel,       // maximum
    102,                // overlay
    200,                // help
    19,                 // utility
    desktopLevel + 20,  // desktop icon
    maximumLevel - 1,   // cursor
    1500,               // assistive technology, high
};

}  // namespace

CGWindowLevel CGWindowLevelForKey(CGWindowLevelKey key) {
  if (key < 0 || key >= kCGNumberOfWindowLevelKeys) return levels[kCGNormalWindowLevelKey];
  return levels[key];
}
