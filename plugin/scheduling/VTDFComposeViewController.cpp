/*
 * Adds deferro: as a new method, while Send and the toolbar validation replace host methods whose
 * originals stay callable.
 */
#include "plugin/scheduling/VTDFComposeViewController.h"

#include "platform/runtime/Objc.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/scheduling/VTDFComposeToolbar.h"

DEFERRO_CLASS(VTDFComposeViewController, NSObject) {
  c.method<&VTDFComposeDeferro>(sel::deferro);
  c.hook<&VTDFComposeSend>(sel::sendHook);
  c.hook<&VTDFValidateToolbarItem>(sel::validateToolbarItemHook);
}
