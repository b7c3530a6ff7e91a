// A push button, check box or radio button; its cell holds what it shows and its state.
#pragma once

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSControl.h"

struct NSButton : NSControl {
  DEFERRO_OBJECT(NSButton, NSControl);

  static Class cellClass(Class self, SEL);

  // A person's click: the state changes as the button type says (a radio button also turns off
  // the radio buttons beside it that send the same action), then the action goes out.
  void performClick(id sender);

 private:
  void turnOffSiblingRadios();
};
