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

  double minValue() const { return own_.minValue; }
  void setMinValue(double value) { own_.minValue = value; }
  double maxValue() const { return own_.maxValue; }
  void setMaxValue(double value) { own_.maxValue = value; }
  double increment() const { return own_.increment; }
  void setIncrement(double increment) { own_.increment = increment; }
  BOOL valueWraps() const { return own_.valueWraps; }
  void setValueWraps(BOOL wraps) { own_.valueWraps = wraps; }
  BOOL autorepeat() const { return own_.autorepeat; }
  void setAutorepeat(BOOL autorepeat) { own_.autorepeat = autorepeat; }

  // The value one step up (+1) or down (-1): it stops at a bound, or wraps to the other one.
  double steppedValue(int direction);

  // Two rounded halves with an arrow each, greyed while disabled.
  void drawWithFrameInView(NSRect frame, id view);
  NSSize cellSize() const { return {19, 27}; }

 protected:
  void copyStateFrom(const NSCell& other) override;

 private:
  struct State {
    double minValue = 0;
    double maxValue = 59;
    double increment = 1;
    BOOL valueWraps = YES;
    BOOL autorepeat = YES;
  };
  State own_;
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
