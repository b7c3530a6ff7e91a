/*
 * Holds a file URL as the cell's value and draws its path as a row of components. Text is turned
 * into a URL on the way in and back into a path by stringValue, which drawing also starts from.
 */
#include "platform/appkit/NSPathCell.h"

#include <string>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/NSCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"

void NSPathCell::setObjectValue(id value) {
  if (value && rt::isKindOf(value->isa, NSString::classObject())) {
    // An empty string clears the value instead of becoming a URL. Values that are not strings pass
    // through unchanged.
    value = sel::length(value) > 0 ? sel::fileURLWithPath(NSURL::classObject(), value) : nil;
  }
  // Goes to the superclass's method, which stores the value; an ordinary send would come back here
  // without end.
  sel::setObjectValue.super(this, NSPathCell::classObject(), value);
}

id NSPathCell::stringValue() {
  id url = URL();
  return url ? sel::path(url) : ""_ns;
}

namespace {

constexpr CGFloat pathInset = 6;
constexpr const char* componentSeparator = " \u25B8 ";

// "/Users/me/file.txt" as "Users ▸ me ▸ file.txt".
std::string shownPath(const std::string& path) {
  std::string shown;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Skips the empty pieces that a leading, doubled or trailing slash leaves: "/a//b/" is shown
    // as "a ▸ b".
    if (end > start) {
      if (!shown.empty()) shown += componentSeparator;
      shown += path.substr(start, end - start);
    }
    // After the last piece this becomes size + 1, which ends the loop.
    start = end + 1;
  }
  return shown;
}

}  // namespace

void NSPathCell::drawWithFrameInView(NSRect frame, id) {
  bool enabled = isEnabled();
  if (isBezeled() || isBordered())
    appkit::drawBezel(frame, 4, enabled ? appkit::Bezel::plain : appkit::Bezel::disabled);
  std::string path = toUTF8(sel::stringValue(this));
  // Checked after the bezel is drawn, so a cell without a value still shows its outline.
  if (path.empty()) return;
  appkit::TextLook look;
  look.font = appkit::fontOf(this);
  look.color = appkit::textColorOn(false, enabled);
  look.alignment = NSLeftTextAlignment;
  look.lineBreak = NSLineBreakByTruncatingHead;
  appkit::drawText(NSString::make(shownPath(path)).get(), NSInsetRect(frame, pathInset, 0), look);
}

DEFERRO_IMPLEMENT(NSPathCell, NSActionCell) {
  c.method<&NSPathCell::drawWithFrameInView>(sel::drawWithFrame_inView);
  c.method<&NSPathCell::URL>(sel::URL)
      .method<&NSPathCell::setURL>(sel::setURL)
      .method<&NSPathCell::setObjectValue>(sel::setObjectValue)
      .method<&NSPathCell::stringValue>(sel::stringValue);
}
