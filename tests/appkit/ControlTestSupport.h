// What the AppKit tests share: a target that records the actions it receives, and views made
// the way a nib makes them.
#pragma once

#include <vector>

#include "platform/appkit/NSView.h"
#include "platform/runtime/NSObject.h"

namespace control_tests {

// The action a recorder answers.
inline constexpr rt::Selector<"clicked:", void(id)> clicked;

struct ControlActionRecorder : NSObject {
  DEFERRO_OBJECT(ControlActionRecorder, NSObject);
  std::vector<id> senders;
  void clicked(id sender) { senders.push_back(sender); }
};

rt::Ref<ControlActionRecorder> makeRecorder();

template <class T>
rt::Ref<T> makeView(NSRect frame = NSMakeRect(0, 0, 100, 20)) {
  return rt::make<T>(sel::initWithFrame, frame);
}

// Points the control's (or item's) action at the recorder.
void target(id control, ControlActionRecorder* recorder);

}  // namespace control_tests
