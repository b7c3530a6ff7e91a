/*
 * Loads a controller's view on the first request and reports why when that fails. view sends
 * loadView, which instantiates the nib with the controller as owner and relies on setView being
 * called meanwhile. A failure leaves the view null, so the next request tries again.
 */
#include "platform/appkit/NSViewController.h"

#include <string>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSNib.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

id NSViewController::init() {
  return sel::initWithNibName_bundle(this, nil, nil);
}

id NSViewController::initWithNibNameBundle(id nibName, id nibBundle) {
  nibName_ = appkit::copied(nibName);
  nibBundle_ = nibBundle;
  return this;
}

// viewDidLoad is sent only after a load that produced a view, not for one given through setView
// beforehand. A loadView that asks for view before setting it would recurse without end;
// isViewLoaded asks without loading.
NSView* NSViewController::view() {
  if (!view_) {
    sel::loadView(this);
    if (view_) sel::viewDidLoad(this);
  }
  return view_.get();
}

// The nib is found by name through NSNib, so that its loader decides where nibs live.
void NSViewController::loadView() {
  std::string problem;
  if (!nibName_) {
    problem = "has no nib name and no view";
  } else {
    auto nib = rt::make<NSNib>(sel::initWithNibNamed_bundle, nibName_.get(), nibBundle_.get());
    // The outlet is checked only once the nib has been instantiated, so the report tells a nib
    // that failed from one that did not connect its view.
    if (!nib || !sel::instantiateNibWithOwner_topLevelObjects(nib, this, nullptr))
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
  c.method<&NSViewController::init>(sel::init)
      .method<&NSViewController::initWithNibNameBundle>(sel::initWithNibName_bundle)
      .method<&NSViewController::nibName>(sel::nibName)
      .method<&NSViewController::nibBundle>(sel::nibBundle)
      .method<&NSViewController::view>(sel::view)
      .method<&NSViewController::setView>(sel::setView)
      .method<&NSViewController::isViewLoaded>(sel::isViewLoaded)
      .method<&NSViewController::loadView>(sel::loadView)
      .method<&NSViewController::viewDidLoad>(sel::viewDidLoad)
      .method<&NSViewController::representedObject>(sel::representedObject)
      .method<&NSViewController::setRepresentedObject>(sel::setRepresentedObject)
      .method<&NSViewController::title>(sel::title)
      .method<&NSViewController::setTitle>(sel::setTitle);
}
