/*
 * Makes an image view a thin shell over its NSImageCell: cellClass names the cell, and the image,
 * scaling, alignment, frame style and editable accessors are forwarded to it, so the view stores
 * none of them.
 */
#include "platform/appkit/NSImageView.h"

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSControl.h"
#include "platform/appkit/NSImageCell.h"

Class NSImageView::cellClass(Class, SEL) {
  return NSImageCell::classObject();
}

DEFERRO_IMPLEMENT(NSImageView, NSControl) {
  c.classMethod<&NSImageView::cellClass>(sel::cellClass);
  appkit::forwardToCell<sel::image, sel::setImage>(c);
  appkit::forwardToCell<sel::imageScaling, sel::setImageScaling>(c);
  appkit::forwardToCell<sel::imageAlignment, sel::setImageAlignment>(c);
  appkit::forwardToCell<sel::imageFrameStyle, sel::setImageFrameStyle>(c);
  appkit::forwardToCell<sel::isEditable, sel::setEditable>(c);
}
