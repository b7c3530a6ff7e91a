// A field a person types into, or a label; its cell keeps the text and the placeholder.
#pragma once

#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSTextFieldCell.h"
#include "platform/runtime/Messaging.h"

struct NSTextField : NSControl {
  DEFERRO_OBJECT(NSTextField, NSControl);

  static Class cellClass(Class self, SEL);
  // A new field is editable and bezeled; labels switch both off.
  id initWithFrame(NSRect frame);

  // Only a field whose text can be edited or selected takes the keyboard; a label does not.
  BOOL acceptsFirstResponder();
  id delegate() const { return delegate_; }
  void setDelegate(id delegate) { delegate_ = delegate; }

  // A person types `text` in place of the field's text and ends editing: the value changes (to
  // the formatter's reading of the text, when there is a formatter), the bindings hear of it,
  // and the action goes out. NO, with nothing changed, when the field takes no typing (disabled
  // or not editable) or its formatter refuses the text.
  BOOL userTypeString(id text);

 private:
  id delegate_ = nullptr;  // not retained
};

namespace sel {
inline constexpr rt::Selector<"_userTypeString:", BOOL(id)> _userTypeString;
}  // namespace sel
