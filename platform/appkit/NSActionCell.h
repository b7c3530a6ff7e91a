// A cell that a person acts on: it carries the target, action and tag that its control sends.
#pragma once

#include "platform/appkit/NSCell.h"

struct NSActionCell : NSCell {
  DEFERRO_OBJECT(NSActionCell, NSCell);

  // Not retained, as on the platform: targets usually own the controls that point at them.
  id target() const { return own_.target; }
  void setTarget(id target) { own_.target = target; }
  SEL action() const { return own_.action; }
  void setAction(SEL action) { own_.action = action; }
  NSInteger tag() const { return own_.tag; }
  void setTag(NSInteger tag) { own_.tag = tag; }

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  struct State {
    id target = nullptr;
    SEL action = nullptr;
    NSInteger tag = 0;
  };
  State own_;
};
