// A text field whose value is a list of tokens.
#pragma once

#include "platform/appkit/NSTextField.h"
#include "platform/appkit/NSTokenFieldCell.h"

struct NSTokenField : NSTextField {
  DEFERRO_OBJECT(NSTokenField, NSTextField);

  static Class cellClass(Class self, SEL);
};
