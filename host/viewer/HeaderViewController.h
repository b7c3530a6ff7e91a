// The controller of the viewer's header on 10.9: shown a message (its represented object, whose
// originalMessage is the message itself), it fills its date field with the message's date. It
// keeps its represented object itself rather than inheriting NSViewController's, so that its
// setRepresentedObject: is always its own method and a hook on it reaches no other controller.
#pragma once

#include "host/classes/MailSelectors.h"  // dateReceivedField, originalMessage
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSTextField.h"

namespace host {

inline constexpr NSRect headerDateFieldFrame = {{300, 40}, {170, 17}};

struct HeaderViewController : NSObject {
  DEFERRO_OBJECT(HeaderViewController, NSObject);
  rt::Ref<NSTextField> dateField;
  rt::Ref<NSObject> representedObject_;

  // With its date field made.
  id init();
  NSTextField* dateReceivedField() const { return dateField.get(); }
  id representedObject() const { return representedObject_.get(); }
  void setRepresentedObject(id object);
};

}  // namespace host
