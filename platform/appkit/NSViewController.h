// Owns one view, made on first demand: from its nib (owner: the controller, whose view outlet
// the nib connects) or by a subclass's own loadView. It follows its view in the responder chain
// when it is a window's content view controller.
#pragma once

#include "platform/appkit/NSView.h"
#include "platform/runtime/Messaging.h"

struct NSViewController : NSResponder {
  DEFERRO_OBJECT(NSViewController, NSResponder);

  id init();
  id initWithNibNameBundle(id nibName, id nibBundle);

  id nibName() const { return nibName_.get(); }
  id nibBundle() const { return nibBundle_.get(); }

  // Loads the view when it is not loaded yet.
  NSView* view();
  void setView(NSView* view) { view_ = view; }
  BOOL isViewLoaded() const { return view_ != nullptr; }
  void loadView();
  void viewDidLoad() {}

  id representedObject() const { return representedObject_.get(); }
  void setRepresentedObject(id object) { representedObject_ = object; }
  id title() const { return title_.get(); }
  void setTitle(id title);

 private:
  rt::Ref<NSObject> nibName_;
  rt::Ref<NSObject> nibBundle_;
  rt::Ref<NSView> view_;
  rt::Ref<NSObject> representedObject_;
  rt::Ref<NSObject> title_;
};

namespace sel {
inline constexpr rt::Selector<"initWithNibName:bundle:", id(id, id)> initWithNibName_bundle;
inline constexpr rt::Selector<"isViewLoaded", BOOL()> isViewLoaded;
inline constexpr rt::Selector<"loadView", void()> loadView;
inline constexpr rt::Selector<"nibBundle", id()> nibBundle;
inline constexpr rt::Selector<"nibName", id()> nibName;
inline constexpr rt::Selector<"viewDidLoad", void()> viewDidLoad;
}  // namespace sel
