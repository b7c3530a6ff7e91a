// A button that opens a menu of entries and shows the chosen one; its cell keeps the menu and
// the choice.
#pragma once

#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSPopUpButtonCell.h"
#include "platform/runtime/Messaging.h"

struct NSPopUpButton : NSButton {
  DEFERRO_OBJECT(NSPopUpButton, NSButton);

  static Class cellClass(Class self, SEL);
  id initWithFramePullsDown(NSRect frame, BOOL pullsDown);

  // A person opens the menu and chooses the entry at `index`: it becomes the chosen one, the
  // bindings hear of it, and the entry's own action goes out — or, for an entry without one,
  // the button's. NO when the button, or the entry, could not be chosen.
  BOOL userSelectItemAtIndex(NSInteger index);
  // Clicking a pop-up opens its menu; nothing is chosen and nothing is sent.
  void performClick(id sender) {}
};

namespace sel {
inline constexpr rt::Selector<"_userSelectItemAtIndex:", BOOL(NSInteger)> _userSelectItemAtIndex;
inline constexpr rt::Selector<"initWithFrame:pullsDown:", id(NSRect, BOOL)> initWithFrame_pullsDown;
}  // namespace sel
