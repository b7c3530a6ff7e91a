// A row's cell in the message list up to 10.9: a table cell view whose date field (key
// "_dateTextField") the host fills with the row's message's date, at a fixed place of the row.
#pragma once

#include "host/classes/MailSelectors.h"  // isHighlighted
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/runtime/Messaging.h"

namespace sel {
inline constexpr rt::Selector<"setHighlighted:", void(BOOL)> setHighlighted;
}  // namespace sel

namespace host {

// Where a row's cell and its date field are; the field is put back there for every row.
inline constexpr NSRect richTableCellFrame = {{0, 0}, {320, 20}};
inline constexpr NSRect richTableDateFieldFrame = {{200, 2}, {120, 17}};

struct RichTableCellView : NSView {
  DEFERRO_OBJECT(RichTableCellView, NSView);
  rt::Ref<NSTextField> dateTextField;
  rt::Ref<NSObject> objectValue_;
  rt::Ref<NSDateFormatter> defaultDateFormatter;
  rt::Ref<NSDateFormatter> todayDateFormatter;
  BOOL highlighted = NO;

  // With its date field as a subview, and the list's formatters of that moment.
  id initWithFrame(NSRect frame);
  id objectValue() const { return objectValue_.get(); }
  // The row's message, or nil: the date field shows its date, or nothing, in the host's text
  // colour at the host's place.
  void setObjectValue(id message);
  BOOL isHighlighted() const { return highlighted; }
  void setHighlighted(BOOL isHighlighted) { highlighted = isHighlighted; }
};

}  // namespace host
