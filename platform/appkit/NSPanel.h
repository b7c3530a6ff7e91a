// A window that serves another one: dialogs, sheets and alerts are panels.
#pragma once

#include "platform/appkit/NSWindow.h"
#include "platform/runtime/Messaging.h"

// Adds three flags to a window, all NO in a new panel.
struct NSPanel : NSWindow {
  DEFERRO_OBJECT(NSPanel, NSWindow);

  BOOL isFloatingPanel() const { return floating_; }
  // Sets the window level along with the flag, so code that assigned floating_ directly would
  // leave the level behind.
  void setFloatingPanel(BOOL floating);
  BOOL becomesKeyOnlyIfNeeded() const { return becomesKeyOnlyIfNeeded_; }
  // Only stores the flag; nothing about the window changes at the time of the call.
  void setBecomesKeyOnlyIfNeeded(BOOL flag) { becomesKeyOnlyIfNeeded_ = flag; }
  BOOL worksWhenModal() const { return worksWhenModal_; }
  void setWorksWhenModal(BOOL flag) { worksWhenModal_ = flag; }

 private:
  // Follows setFloatingPanel alone: a setLevel: sent directly to the panel does not update it.
  BOOL floating_ = NO;
  BOOL becomesKeyOnlyIfNeeded_ = NO;
  BOOL worksWhenModal_ = NO;
};

namespace sel {
inline constexpr rt::Selector<"becomesKeyOnlyIfNeeded", BOOL()> becomesKeyOnlyIfNeeded;
inline constexpr rt::Selector<"isFloatingPanel", BOOL()> isFloatingPanel;
inline constexpr rt::Selector<"setBecomesKeyOnlyIfNeeded:", void(BOOL)> setBecomesKeyOnlyIfNeeded;
inline constexpr rt::Selector<"setFloatingPanel:", void(BOOL)> setFloatingPanel;
inline constexpr rt::Selector<"setWorksWhenModal:", void(BOOL)> setWorksWhenModal;
inline constexpr rt::Selector<"worksWhenModal", BOOL()> worksWhenModal;
}  // namespace sel
