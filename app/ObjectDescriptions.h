// The host's objects as `inspect` prints them: as JSON for programs, as indented text for people.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/runtime/Types.h"

namespace app {

// The menu bar: each menu with its items' titles, key equivalents, modifier masks, tags and
// enabled states.
nlohmann::json describeMenuBar(id mainMenu);

// The same as indented text, one item a line.
std::string menuBarText(const nlohmann::json& menuBar);

// A window's objects: its class, title and frame, its toolbar's items (identifier, label, tool
// tip, enabled), its views depth first (class, frame, title or string value, enabled), and the
// popovers shown from it (their frames in the window and their views).
nlohmann::json describeWindow(id window);

// The same as indented text, one object a line.
std::string windowText(const nlohmann::json& window);

}  // namespace app
