// A push button, check box or radio button; its cell holds what it shows and its state.
#pragma once

#include "platform/appkit/NSButtonCell.h"
#include "platform/appkit/NSControl.h"

struct NSButton : NSControl {
  DEFERRO_OBJECT(NSButton, NSControl);

  static Class cellClass(Class self, SEL);

  id title();
  void setTitle(id title);
  id alternateTitle();
  void setAlternateTitle(id title);
  id image();
  void setImage(id image);
  id alternateImage();
  void setAlternateImage(id image);
  NSCellImagePosition imagePosition();
  void setImagePosition(NSCellImagePosition position);
  NSBezelStyle bezelStyle();
  void setBezelStyle(NSBezelStyle style);
  BOOL isBordered();
  void setBordered(BOOL bordered);
  void setButtonType(NSButtonType type);
  NSInteger state();
  void setState(NSInteger state);
  BOOL allowsMixedState();
  void setAllowsMixedState(BOOL allows);
  void setNextState();
  id keyEquivalent();
  void setKeyEquivalent(id key);
  NSUInteger keyEquivalentModifierMask();
  void setKeyEquivalentModifierMask(NSUInteger mask);

  // A person's click: the state changes as the button type says (a radio button also turns off
  // the radio buttons beside it that send the same action), then the action goes out.
  void performClick(id sender);

 private:
  void turnOffSiblingRadios();
};
