// A cell that a person acts on: it carries the target, action and tag that its control sends.
#pragma once

#include "platform/appkit/NSCell.h"

struct NSActionCell : NSCell {
  DEFERRO_OBJECT(NSActionCell, NSCell);

  // Not retained, as on the platform: targets usually own the controls that point at them.
  id target() const { return target_; }
  void setTarget(id target) { target_ = target; }
  SEL action() const { return action_; }
  void setAction(SEL action) { action_ = action; }
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  id target_ = nullptr;
  SEL action_ = nullptr;
  NSInteger tag_ = 0;
};
