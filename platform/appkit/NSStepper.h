// Two little arrows that step a number up and down between a minimum and a maximum; at an end
// the value stops, or wraps round to the other end when the stepper wraps.
#pragma once

#include "platform/appkit/NSControl.h"

struct NSStepper : NSControl {
  DEFERRO_OBJECT(NSStepper, NSControl);

  // The platform's defaults: 0 to 59 in steps of 1, wrapping.
  id initWithFrame(NSRect frame);

  double minValue() const { return minValue_; }
  void setMinValue(double value) { minValue_ = value; }
  double maxValue() const { return maxValue_; }
  void setMaxValue(double value) { maxValue_ = value; }
  double increment() const { return increment_; }
  void setIncrement(double increment) { increment_ = increment; }
  BOOL valueWraps() const { return valueWraps_; }
  void setValueWraps(BOOL wraps) { valueWraps_ = wraps; }
  BOOL autorepeat() const { return autorepeat_; }
  void setAutorepeat(BOOL autorepeat) { autorepeat_ = autorepeat; }

  // A person clicks the upper or the lower arrow once. NO when the stepper is disabled.
  BOOL userStepUp() { return userStep(+1); }
  BOOL userStepDown() { return userStep(-1); }

 private:
  BOOL userStep(int direction);

  double minValue_ = 0;
  double maxValue_ = 59;
  double increment_ = 1;
  BOOL valueWraps_ = YES;
  BOOL autorepeat_ = YES;
};
