#include "platform/appkit/NSBox.h"

#include <algorithm>

#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/NSString.h"

id NSBox::initWithFrame(NSRect frame) {
  if (!rt::msgSuper<id>(this, NSBox::classObject(), "initWithFrame:"_sel, frame)) return nil;
  title_ = "Title"_ns;
  NSRect inside = NSMakeRect(contentViewMargins_.width, contentViewMargins_.height,
                             std::max(0.0, frame.size.width - 2 * contentViewMargins_.width),
                             std::max(0.0, frame.size.height - 2 * contentViewMargins_.height));
  setContentView(rt::adopt(rt::msg<NSView*>(rt::msg<id>(NSView::classObject(), "alloc"_sel),
                                            "initWithFrame:"_sel, inside)));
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
  c.method<&NSBox::initWithFrame>("initWithFrame:")
      .method<&NSBox::title>("title")
      .method<&NSBox::setTitle>("setTitle:")
      .method<&NSBox::titleFont>("titleFont")
      .method<&NSBox::setTitleFont>("setTitleFont:")
      .method<&NSBox::titlePosition>("titlePosition")
      .method<&NSBox::setTitlePosition>("setTitlePosition:")
      .method<&NSBox::boxType>("boxType")
      .method<&NSBox::setBoxType>("setBoxType:")
      .method<&NSBox::borderType>("borderType")
      .method<&NSBox::setBorderType>("setBorderType:")
      .method<&NSBox::isTransparent>("isTransparent")
      .method<&NSBox::setTransparent>("setTransparent:")
      .method<&NSBox::contentViewMargins>("contentViewMargins")
      .method<&NSBox::setContentViewMargins>("setContentViewMargins:")
      .method<&NSBox::fillColor>("fillColor")
      .method<&NSBox::setFillColor>("setFillColor:")
      .method<&NSBox::borderColor>("borderColor")
      .method<&NSBox::setBorderColor>("setBorderColor:")
      .method<&NSBox::contentView>("contentView")
      .method<&NSBox::setContentView>("setContentView:");
}
