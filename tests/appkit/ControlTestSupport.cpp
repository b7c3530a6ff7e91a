/*
 * Makes the recording target and points a control or menu item at it, so an action that is sent
 * shows up as one more entry in senders.
 */
#include "tests/appkit/ControlTestSupport.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/runtime/NSObject.h"

using control_tests::ControlActionRecorder;

DEFERRO_IMPLEMENT(ControlActionRecorder, NSObject) {
  c.method<&ControlActionRecorder::clicked>(control_tests::clicked);
}

namespace control_tests {

rt::Ref<ControlActionRecorder> makeRecorder() {
  return rt::make<ControlActionRecorder>();
}

void target(id control, ControlActionRecorder* recorder) {
  sel::setTarget(control, recorder);
  sel::setAction(control, clicked.sel());
}

}  // namespace control_tests
