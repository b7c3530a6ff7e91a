// Start-up shows the plug-in's alerts (the sibling offer at 5 s, the missing-manager alert at
// 10 s). A person dismisses each with its alternate button; this records when each came, on the
// clock's time since `start`, and which button it took.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/NSApplication.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSString.h"

namespace testing_support {

struct AnsweredAlert {
  double after;        // seconds since start
  std::string button;  // the alternate button it was dismissed with
};

inline std::shared_ptr<std::vector<AnsweredAlert>> dismissAlerts(double start) {
  auto answered = std::make_shared<std::vector<AnsweredAlert>>();
  auto driver = std::make_shared<UIDriver>();
  driver->setFallback([answered, start](NSWindow* window) -> BOOL {
    for (const char* alternate : {"Not now", "Cancel"}) {
      if (NSView* button = UIDriver::viewWithTitle(window, NSString::make(alternate))) {
        answered->push_back({Clock::now() - start, alternate});
        UIDriver::click(button);
        return YES;
      }
    }
    return NO;
  });
  NSApplication::shared()->setDriver(driver);
  return answered;
}

}  // namespace testing_support
