#include "platform/appkit/NSTableHeaderCell.h"

DEFERRO_IMPLEMENT(NSTableHeaderCell, NSTextFieldCell) {}
