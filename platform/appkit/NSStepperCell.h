// The state of a stepper: a number between a minimum and a maximum, and the step it moves by.
// Whatever it is given as its value, it keeps as a number.
#pragma once

#include "platform/appkit/NSActionCell.h"
#include "platform/runtime/Messaging.h"

struct NSStepperCell : NSActionCell {
  DEFERRO_OBJECT(NSStepperCell, NSActionCell);

  // The platform's defaults: 0 to 59 in steps of 1, wrapping, starting at 0.
  id initTextCell(id string);

  // A value that is no number (text, say) is kept as the number it reads as.
  void setObjectValue(id value);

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

  // The value one step up (+1) or down (-1): it stops at a bound, or wraps to the other one.
  double steppedValue(int direction);

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  double minValue_ = 0;
  double maxValue_ = 59;
  double increment_ = 1;
  BOOL valueWraps_ = YES;
  BOOL autorepeat_ = YES;
};

namespace sel {
inline constexpr rt::Selector<"autorepeat", BOOL()> autorepeat;
inline constexpr rt::Selector<"increment", double()> increment;
inline constexpr rt::Selector<"maxValue", double()> maxValue;
inline constexpr rt::Selector<"minValue", double()> minValue;
inline constexpr rt::Selector<"setAutorepeat:", void(BOOL)> setAutorepeat;
inline constexpr rt::Selector<"setIncrement:", void(double)> setIncrement;
inline constexpr rt::Selector<"setMaxValue:", void(double)> setMaxValue;
inline constexpr rt::Selector<"setMinValue:", void(double)> setMinValue;
inline constexpr rt::Selector<"setValueWraps:", void(BOOL)> setValueWraps;
inline constexpr rt::Selector<"valueWraps", BOOL()> valueWraps;
}  // namespace sel
