#include "plugin/display/VTDFHeaderViewController.h"

#include "platform/appkit/NSAttributedString.h"
#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/display/VTDFHeaderDate.h"
#include "plugin/display/VTDFOutboxMessage.h"

namespace {

void deferroSetRepresentedObject(id self, SEL, id object) {
  sel::setRepresentedObjectHook.original(self, object);
  if (!VTDFIsInOwnOutbox(sel::originalMessage(object))) return;
  NSTextField* field = sel::dateReceivedField(self);
  rt::Ref<NSAttributedString> decorated =
      VTDFDecoratedHeaderDate(sel::attributedStringValue(field));
  if (decorated) sel::setAttributedStringValue(field, decorated);
}

}  // namespace

DEFERRO_CLASS(VTDFHeaderViewController, NSObject) {
  c.hook<&deferroSetRepresentedObject>(sel::setRepresentedObjectHook);
}
