#include "tests/appkit/ControlTestSupport.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/runtime/NSObject.h"

namespace {
namespace fixture {
inline constexpr rt::Selector<"clicked:", void(id)> clicked;
}  // namespace fixture
}  // namespace

using control_tests::ControlActionRecorder;

DEFERRO_IMPLEMENT(ControlActionRecorder, NSObject) {
  c.method<&ControlActionRecorder::clicked>(fixture::clicked);
}

namespace control_tests {

rt::Ref<ControlActionRecorder> makeRecorder() {
  return rt::adopt(
      rt::cast<ControlActionRecorder>(sel::new_(ControlActionRecorder::classObject())));
}

void target(id control, ControlActionRecorder* recorder) {
  sel::setTarget(control, static_cast<id>(recorder));
  sel::setAction(control, fixture::clicked.sel());
}

}  // namespace control_tests
