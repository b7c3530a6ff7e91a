/*
 * Ties a panel's floating flag to its window level, through the setLevel: message; the other two
 * flags are only stored.
 */
#include "platform/appkit/NSPanel.h"

#include "platform/appkit/NSWindow.h"

void NSPanel::setFloatingPanel(BOOL floating) {
  floating_ = floating;
  // Turning floating off gives the normal level, whatever level the window had before.
  sel::setLevel(this, floating ? NSFloatingWindowLevel : NSNormalWindowLevel);
}

DEFERRO_IMPLEMENT(NSPanel, NSWindow) {
  c.method<&NSPanel::isFloatingPanel>(sel::isFloatingPanel)
      .method<&NSPanel::setFloatingPanel>(sel::setFloatingPanel)
      .method<&NSPanel::becomesKeyOnlyIfNeeded>(sel::becomesKeyOnlyIfNeeded)
      .method<&NSPanel::setBecomesKeyOnlyIfNeeded>(sel::setBecomesKeyOnlyIfNeeded)
      .method<&NSPanel::worksWhenModal>(sel::worksWhenModal)
      .method<&NSPanel::setWorksWhenModal>(sel::setWorksWhenModal);
}
