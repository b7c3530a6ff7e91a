// A view controller makes its view on first demand and, as a window's content view controller,
// answers the actions that its views do not.
#include <gtest/gtest.h>

#include <string>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSViewController.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/support/FaultWatch.h"

namespace {
namespace fixture {
// Checks when a view controller loads its view and how an action travels up to it. CodeController
// counts its load calls and logs the action, while FieldView serves as a first responder that does
// not handle the action itself. The selector declared here links the two halves: the controller is
// registered for it and the test sends it without a target. A plain NSViewController covers the
// failing case, where asking for the view yields nil and one fault.
inline constexpr rt::Selector<"compose:", void(id)> compose;
}  // namespace fixture
}  // namespace

namespace {

// Builds its view in code, as controllers without a nib do.
struct CodeController : NSViewController {
  DEFERRO_OBJECT(CodeController, NSViewController);
  int loads = 0;
  int didLoads = 0;
  std::string received;
  void loadView() {
    ++loads;
    // loadView has to leave a view set, since the request for the view that triggered it returns
    // that one.
    setView(rt::make<NSView>());
  }
  void viewDidLoad() { ++didLoads; }
  void compose(id) { received += "compose:"; }
};

struct FieldView : NSView {
  DEFERRO_OBJECT(FieldView, NSView);
  // A plain NSView declines first responder status, and makeFirstResponder would then fail in the
  // test.
  BOOL acceptsFirstResponder() const { return YES; }
};

TEST(ViewController, LoadsItsViewOnceOnDemandAndJoinsTheResponderChain) {
  auto controller = rt::make<CodeController>();
  // Has to be asked before sel::view, because that call itself loads the view.
  EXPECT_FALSE(controller->isViewLoaded());
  NSView* view = rt::cast<NSView>(sel::view(controller));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(sel::view(controller), view);
  EXPECT_EQ(controller->loads, 1);
  EXPECT_EQ(controller->didLoads, 1);

  auto window = rt::make<NSWindow>();
  auto field = rt::make<FieldView>();
  window->setContentViewController(controller.get());
  EXPECT_EQ(window->contentView(), view);
  view->addSubview(field.get());
  // An action without a target starts at the key window's first responder, so the window must be
  // key before the action is sent.
  window->makeKeyAndOrderFront(nil);
  ASSERT_TRUE(window->makeFirstResponder(field.get()));
  // The field and its superview have no compose: method, so the action climbs past both and
  // reaches the controller.
  EXPECT_TRUE(NSApplication::shared()->sendAction(fixture::compose.sel(), nil, nil));
  EXPECT_EQ(controller->received, "compose:");
}

TEST(ViewController, WithoutNibOrViewOfItsOwnItIsAFault) {
  auto controller = rt::make<NSViewController>();
  testing_support::ExpectFaults faults;
  EXPECT_EQ(sel::view(controller), nil);
  ASSERT_EQ(faults.count(), 1u);
  EXPECT_EQ(faults.lines()[0], "-[NSViewController loadView]: has no nib name and no view");
}

}  // namespace

DEFERRO_IMPLEMENT(CodeController, NSViewController) {
  c.method<&CodeController::loadView>(sel::loadView)
      .method<&CodeController::viewDidLoad>(sel::viewDidLoad)
      .method<&CodeController::compose>(fixture::compose);
}
DEFERRO_IMPLEMENT(FieldView, NSView) {
  c.method<&FieldView::acceptsFirstResponder>(sel::acceptsFirstResponder);
}
