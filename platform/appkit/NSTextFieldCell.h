// The cell of a text field or label: its text, and the grey hint shown while it is empty.
#pragma once

#include "platform/appkit/NSActionCell.h"

struct NSTextFieldCell : NSActionCell {
  DEFERRO_OBJECT(NSTextFieldCell, NSActionCell);

  id placeholderString() const { return placeholderString_.get(); }
  void setPlaceholderString(id placeholder);
  id textColor() const { return textColor_.get(); }
  void setTextColor(id color) { textColor_ = color; }
  id backgroundColor() const { return backgroundColor_.get(); }
  void setBackgroundColor(id color) { backgroundColor_ = color; }
  BOOL isSelectable() const { return selectable_; }
  void setSelectable(BOOL selectable) { selectable_ = selectable; }
  BOOL drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(BOOL draws) { drawsBackground_ = draws; }

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  rt::Ref<NSObject> placeholderString_;
  rt::Ref<NSObject> textColor_;
  rt::Ref<NSObject> backgroundColor_;
  BOOL selectable_ = NO;
  BOOL drawsBackground_ = NO;
};
