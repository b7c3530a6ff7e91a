// The header above a message in the viewer up to 10.8: the host hands it the formatted date
// with setDateAttributedString:, and it shows that text as it is given.
#pragma once

#include "host/classes/MailSelectors.h"  // setDateAttributedString:
#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSView.h"
#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"dateAttributedString", NSAttributedString*()> dateAttributedString;
}  // namespace sel

namespace host {

inline constexpr NSRect messageHeaderFrame = {{0, 0}, {480, 60}};
inline constexpr NSRect messageHeaderDateFrame = {{300, 40}, {170, 17}};

struct MessageHeaderView : NSView {
  DEFERRO_OBJECT(MessageHeaderView, NSView);
  rt::Ref<NSAttributedString> dateAttributedString_;
  rt::Ref<NSTextField> dateField;

  // With the field that shows the date as a subview.
  id initWithFrame(NSRect frame);
  NSAttributedString* dateAttributedString() const { return dateAttributedString_.get(); }
  void setDateAttributedString(id text);
};

}  // namespace host
