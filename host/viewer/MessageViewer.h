// The message viewer's header date: the host's own attributed text for a message's date, and
// what the viewer of the release the host acts as shows — handed to the header view up to 10.8,
// filled in by the header controller on 10.9, shown as it is from 10.10 on — with whatever the
// loaded bundles' hooks make of it.
#pragma once

#include <string_view>

#include "platform/appkit/NSAttributedString.h"
#include "platform/runtime/Objc.h"

namespace host {

// The skeleton of the header's date: day, month name, year, hour and minute, in the current
// locale's order and the default zone.
inline constexpr std::u16string_view viewerDateTemplate = u"dMMMMyyyyHHmm";
inline constexpr CGFloat viewerDateFontSize = 12;

// The message's date sent in the current locale's pattern for the skeleton, in the header's font
// and the system's text colour.
rt::Ref<NSAttributedString> viewerDateText(id message);

// The header's date for the message as the running release's viewer shows it.
rt::Ref<NSAttributedString> viewerHeaderDate(id message);

}  // namespace host
