/*
 * Shows the date of one message in a row's text field and registers the cell as a runtime class.
 * The initialiser makes the field and two date formatters once. Each new object value then keeps
 * the message and rewrites the field's text, colour and frame, so one cell can serve row after
 * row.
 */
#include "host/viewer/RichTableCellView.h"

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/viewer/MessageList.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSColor.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace host {

// Registered at run time under the spellings of the release the host acts as.
Class RichTableCellView::classObject() {
  return hostClass("RichTableCellView");
}

id RichTableCellView::initWithFrame(NSRect frame) {
  // A nil answer from the superclass ends here, before the field or the formatters are made.
  if (!sel::initWithFrame.super(this, RichTableCellView::classObject(), frame)) return nil;
  dateTextField = rt::make<NSTextField>(sel::initWithFrame, richTableDateFieldFrame);
  sel::setEditable(dateTextField, NO);
  sel::setBezeled(dateTextField, NO);
  sel::setDrawsBackground(dateTextField, NO);
  sel::addSubview(this, dateTextField.get());
  defaultDateFormatter = makeOtherDaysDateFormatter();
  todayDateFormatter = makeTodayDateFormatter();
  return this;
}

void RichTableCellView::setObjectValue(id message) {
  objectValue_ = message;
  // The date text is asked for only when there is a message, but the field is written either way,
  // so the previous row's date does not stay.
  NSString* text =
      message ? listDateText(message, todayDateFormatter, defaultDateFormatter) : ""_ns;
  sel::setStringValue(dateTextField, text);
  sel::setTextColor(dateTextField, sel::textColor(NSColor::classObject()));
  sel::setFrame(dateTextField, richTableDateFieldFrame);
}

DEFERRO_HOST_CLASS(RichTableCellView) {
  using Cell = RichTableCellView;
  return HostClassBuilder<Cell>(spec, NSView::classObject())
      .method<&Cell::initWithFrame>(sel::initWithFrame)
      .method<&Cell::objectValue>(sel::objectValue)
      .method<&Cell::setObjectValue>(sel::setObjectValue)
      .method<&Cell::isHighlighted>(sel::isHighlighted)
      .method<&Cell::setHighlighted>(sel::setHighlighted)
      .field<&Cell::dateTextField>("_dateTextField")
      .cls();
}

}  // namespace host
