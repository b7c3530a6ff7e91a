/*
 * Marks the date on its way in: the host's setter runs once, with either the decorated text or,
 * when there is none, the text it was given.
 */
#include "plugin/display/VTDFMessageHeaderView.h"

#include "platform/appkit/NSAttributedString.h"
#include "plugin/display/VTDFHeaderDate.h"

namespace {

void deferroSetDateAttributedString(id self, SEL, NSAttributedString* hostText) {
  rt::Ref<NSAttributedString> decorated = VTDFDecoratedHeaderDate(hostText);
  sel::setDateAttributedStringHook.original(self, decorated ? decorated.get() : hostText);
}

}  // namespace

DEFERRO_CLASS(VTDFMessageHeaderView, NSObject) {
  c.hook<&deferroSetDateAttributedString>(sel::setDateAttributedStringHook);
}
