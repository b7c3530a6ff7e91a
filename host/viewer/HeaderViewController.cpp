/*
 * Puts a message's date into a plain, uneditable text field. The field is made once in init; after
 * that each setRepresentedObject keeps the new object, asks it for its original message and
 * replaces the field's text with what viewerDateText makes of that message. The class is reached
 * through the selectors registered at the end, and viewerHeaderDate reads the result back from the
 * field.
 */
#include "host/viewer/HeaderViewController.h"

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/viewer/MessageViewer.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSCell.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/runtime/NSObject.h"

namespace host {

// Registered at run time under the spellings of the release the host acts as.
Class HeaderViewController::classObject() {
  return hostClass("HeaderViewController");
}

id HeaderViewController::init() {
  if (!sel::init.super(this, HeaderViewController::classObject())) return nil;
  dateField = rt::make<NSTextField>(sel::initWithFrame, headerDateFieldFrame);
  sel::setEditable(dateField, NO);
  sel::setBezeled(dateField, NO);
  sel::setDrawsBackground(dateField, NO);
  return this;
}

void HeaderViewController::setRepresentedObject(id object) {
  representedObject_ = object;
  id message = sel::originalMessage(object);
  // With no original message the field is handed null, so viewerDateText is never asked to date a
  // nil message.
  sel::setAttributedStringValue(dateField, message ? viewerDateText(message).get() : nullptr);
}

DEFERRO_HOST_CLASS(HeaderViewController) {
  using Controller = HeaderViewController;
  return HostClassBuilder<Controller>(spec)
      .method<&Controller::init>(sel::init)
      .method<&Controller::representedObject>(sel::representedObject)
      .method<&Controller::dateReceivedField>(sel::dateReceivedField)
      .method<&Controller::setRepresentedObject>(sel::setRepresentedObject)
      .cls();
}

}  // namespace host
