#include "tests/appkit/ControlTestSupport.h"

using control_tests::ControlActionRecorder;

DEFERRO_IMPLEMENT(ControlActionRecorder, NSObject) {
  c.method<&ControlActionRecorder::clicked>("clicked:");
}

namespace control_tests {

rt::Ref<ControlActionRecorder> makeRecorder() {
  return rt::adopt(
      rt::msg<ControlActionRecorder*>(ControlActionRecorder::classObject(), "new"_sel));
}

void target(id control, ControlActionRecorder* recorder) {
  rt::msg<void>(control, "setTarget:"_sel, static_cast<id>(recorder));
  rt::msg<void>(control, "setAction:"_sel, "clicked:"_sel);
}

}  // namespace control_tests
