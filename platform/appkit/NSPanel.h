// A window that serves another one: dialogs, sheets and alerts are panels.
#pragma once

#include "platform/appkit/NSWindow.h"

struct NSPanel : NSWindow {
  DEFERRO_OBJECT(NSPanel, NSWindow);

  BOOL isFloatingPanel() const { return floating_; }
  void setFloatingPanel(BOOL floating);
  BOOL becomesKeyOnlyIfNeeded() const { return becomesKeyOnlyIfNeeded_; }
  void setBecomesKeyOnlyIfNeeded(BOOL flag) { becomesKeyOnlyIfNeeded_ = flag; }
  BOOL worksWhenModal() const { return worksWhenModal_; }
  void setWorksWhenModal(BOOL flag) { worksWhenModal_ = flag; }

 private:
  BOOL floating_ = NO;
  BOOL becomesKeyOnlyIfNeeded_ = NO;
  BOOL worksWhenModal_ = NO;
};
