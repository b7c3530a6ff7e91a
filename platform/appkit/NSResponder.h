// The base of everything that takes part in action dispatch: a chain of responders through
// which an action without a target travels until one of them answers it.
#pragma once

#include "platform/runtime/Objc.h"

struct NSResponder : NSObject {
  DEFERRO_OBJECT(NSResponder, NSObject);

  // Not retained: the chain runs from views to their superviews and windows, which own them.
  NSResponder* nextResponder() const { return nextResponder_; }
  void setNextResponder(NSResponder* responder) { nextResponder_ = responder; }

  // Sends `action` with `argument` to the first responder of the chain, starting here, that
  // answers it; NO when none does.
  BOOL tryToPerform(SEL action, id argument);

  BOOL acceptsFirstResponder() const { return NO; }
  BOOL becomeFirstResponder() { return YES; }
  BOOL resignFirstResponder() { return YES; }

 private:
  NSResponder* nextResponder_ = nullptr;
};

namespace sel {
inline constexpr rt::Selector<"acceptsFirstResponder", BOOL()> acceptsFirstResponder;
inline constexpr rt::Selector<"becomeFirstResponder", BOOL()> becomeFirstResponder;
inline constexpr rt::Selector<"nextResponder", NSResponder*()> nextResponder;
inline constexpr rt::Selector<"resignFirstResponder", BOOL()> resignFirstResponder;
inline constexpr rt::Selector<"setNextResponder:", void(NSResponder*)> setNextResponder;
inline constexpr rt::Selector<"tryToPerform:with:", BOOL(SEL, id)> tryToPerform_with;
}  // namespace sel
