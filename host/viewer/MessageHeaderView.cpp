/*
 * Shows a date that it is handed ready-made in a text field inside the view. The field is made and
 * added as a subview in initWithFrame, so that must run before a date is set. Setting a date keeps
 * a copy and shows that same copy, which the getter then answers.
 */
#include "host/viewer/MessageHeaderView.h"

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/runtime/NSObject.h"

namespace host {

// Registered at run time under the spellings of the release the host acts as.
Class MessageHeaderView::classObject() {
  return hostClass("MessageHeaderView");
}

id MessageHeaderView::initWithFrame(NSRect frame) {
  if (!sel::initWithFrame.super(this, MessageHeaderView::classObject(), frame)) return nil;
  dateField = rt::make<NSTextField>(sel::initWithFrame, messageHeaderDateFrame);
  sel::setEditable(dateField, NO);
  sel::setBezeled(dateField, NO);
  sel::setDrawsBackground(dateField, NO);
  sel::addSubview(this, dateField.get());
  return this;
}

void MessageHeaderView::setDateAttributedString(id text) {
  // The copy keeps the shown text as it was if the caller goes on to change a mutable string.
  // adopt takes over the reference that copy already returned; retaining it again would leak one
  // string per date.
  dateAttributedString_ = rt::cast<NSAttributedString>(rt::Ref<NSObject>::adopt(sel::copy(text)));
  sel::setAttributedStringValue(dateField, dateAttributedString_.get());
}

DEFERRO_HOST_CLASS(MessageHeaderView) {
  using View = MessageHeaderView;
  return HostClassBuilder<View>(spec, NSView::classObject())
      .method<&View::initWithFrame>(sel::initWithFrame)
      .method<&View::dateAttributedString>(sel::dateAttributedString)
      .method<&View::setDateAttributedString>(sel::setDateAttributedString)
      .field<&View::dateAttributedString_>("_dateAttributedString")
      .cls();
}

}  // namespace host
