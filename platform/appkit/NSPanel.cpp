#include "platform/appkit/NSPanel.h"

void NSPanel::setFloatingPanel(BOOL floating) {
  floating_ = floating;
  rt::msg<void>(this, "setLevel:"_sel, floating ? NSFloatingWindowLevel : NSNormalWindowLevel);
}

DEFERRO_IMPLEMENT(NSPanel, NSWindow) {
  c.method<&NSPanel::isFloatingPanel>("isFloatingPanel")
      .method<&NSPanel::setFloatingPanel>("setFloatingPanel:")
      .method<&NSPanel::becomesKeyOnlyIfNeeded>("becomesKeyOnlyIfNeeded")
      .method<&NSPanel::setBecomesKeyOnlyIfNeeded>("setBecomesKeyOnlyIfNeeded:")
      .method<&NSPanel::worksWhenModal>("worksWhenModal")
      .method<&NSPanel::setWorksWhenModal>("setWorksWhenModal:");
}
