#include "platform/appkit/NSBox.h"

#include <algorithm>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

id NSBox::initWithFrame(NSRect frame) {
  if (!sel::initWithFrame.super(this, NSBox::classObject(), frame)) return nil;
  title_ = "Title"_ns;
  NSRect inside = NSMakeRect(contentViewMargins_.width, contentViewMargins_.height,
                             std::max(0.0, frame.size.width - 2 * contentViewMargins_.width),
                             std::max(0.0, frame.size.height - 2 * contentViewMargins_.height));
  setContentView(rt::make<NSView>(sel::initWithFrame, inside));
  return this;
}

void NSBox::setTitle(id title) {
  title_ = appkit::copied(title ? title : static_cast<id>(""_ns));
}

void NSBox::setContentView(NSView* view) {
  rt::Ref<NSView> old = contentView_;
  contentView_ = view;
  replaceSubview(old.get(), view);
}

DEFERRO_IMPLEMENT(NSBox, NSView) {
  c.method<&NSBox::initWithFrame>(sel::initWithFrame)
      .method<&NSBox::title>(sel::title)
      .method<&NSBox::setTitle>(sel::setTitle)
      .method<&NSBox::titleFont>(sel::titleFont)
      .method<&NSBox::setTitleFont>(sel::setTitleFont)
      .method<&NSBox::titlePosition>(sel::titlePosition)
      .method<&NSBox::setTitlePosition>(sel::setTitlePosition)
      .method<&NSBox::boxType>(sel::boxType)
      .method<&NSBox::setBoxType>(sel::setBoxType)
      .method<&NSBox::borderType>(sel::borderType)
      .method<&NSBox::setBorderType>(sel::setBorderType)
      .method<&NSBox::isTransparent>(sel::isTransparent)
      .method<&NSBox::setTransparent>(sel::setTransparent)
      .method<&NSBox::contentViewMargins>(sel::contentViewMargins)
      .method<&NSBox::setContentViewMargins>(sel::setContentViewMargins)
      .method<&NSBox::fillColor>(sel::fillColor)
      .method<&NSBox::setFillColor>(sel::setFillColor)
      .method<&NSBox::borderColor>(sel::borderColor)
      .method<&NSBox::setBorderColor>(sel::setBorderColor)
      .method<&NSBox::contentView>(sel::contentView)
      .method<&NSBox::setContentView>(sel::setContentView);
}
