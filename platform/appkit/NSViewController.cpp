#include "platform/appkit/NSViewController.h"

#include <string>

#include "platform/appkit/AppKitValues.h"
#include "platform/foundation/NSString.h"

id NSViewController::init() {
  return rt::msg<id>(this, "initWithNibName:bundle:"_sel, nil, nil);
}

id NSViewController::initWithNibNameBundle(id nibName, id nibBundle) {
  nibName_ = appkit::copied(nibName);
  nibBundle_ = nibBundle;
  return this;
}

NSView* NSViewController::view() {
  if (!view_) {
    rt::msg<void>(this, "loadView"_sel);
    if (view_) rt::msg<void>(this, "viewDidLoad"_sel);
  }
  return view_.get();
}

// The nib is found by name through NSNib, so that its loader decides where nibs live.
void NSViewController::loadView() {
  std::string problem;
  if (!nibName_) {
    problem = "has no nib name and no view";
  } else {
    auto nib =
        rt::adopt(rt::msg<id>(rt::msg<id>(rt::lookUpClass("NSNib"), "alloc"_sel),
                              "initWithNibNamed:bundle:"_sel, nibName_.get(), nibBundle_.get()));
    if (!nib || !rt::msg<BOOL>(nib.get(), "instantiateNibWithOwner:topLevelObjects:"_sel,
                               static_cast<id>(this), static_cast<id*>(nullptr)))
      problem = "could not load the nib \"" + toUTF8(nibName_.get()) + "\"";
    else if (!view_)
      problem = "loaded the nib \"" + toUTF8(nibName_.get()) + "\" but its view was not set";
  }
  if (!problem.empty()) rt::reportFault(std::string("-[") + isa->name + " loadView]: " + problem);
}

void NSViewController::setTitle(id title) {
  title_ = appkit::copied(title);
}

DEFERRO_IMPLEMENT(NSViewController, NSResponder) {
  c.method<&NSViewController::init>("init")
      .method<&NSViewController::initWithNibNameBundle>("initWithNibName:bundle:")
      .method<&NSViewController::nibName>("nibName")
      .method<&NSViewController::nibBundle>("nibBundle")
      .method<&NSViewController::view>("view")
      .method<&NSViewController::setView>("setView:")
      .method<&NSViewController::isViewLoaded>("isViewLoaded")
      .method<&NSViewController::loadView>("loadView")
      .method<&NSViewController::viewDidLoad>("viewDidLoad")
      .method<&NSViewController::representedObject>("representedObject")
      .method<&NSViewController::setRepresentedObject>("setRepresentedObject:")
      .method<&NSViewController::title>("title")
      .method<&NSViewController::setTitle>("setTitle:");
}
