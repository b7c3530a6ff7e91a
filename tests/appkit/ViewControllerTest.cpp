// A view controller makes its view on first demand and, as a window's content view controller,
// answers the actions that its views do not.
#include <gtest/gtest.h>

#include <string>

#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSViewController.h"
#include "platform/foundation/NSString.h"
#include "tests/support/FaultWatch.h"

namespace {

// Builds its view in code, as controllers without a nib do.
struct CodeController : NSViewController {
  DEFERRO_OBJECT(CodeController, NSViewController);
  int loads = 0;
  int didLoads = 0;
  std::string received;
  void loadView() {
    ++loads;
    setView(rt::adopt(rt::msg<NSView*>(NSView::classObject(), "new"_sel)));
  }
  void viewDidLoad() { ++didLoads; }
  void compose(id) { received += "compose:"; }
};

struct FieldView : NSView {
  DEFERRO_OBJECT(FieldView, NSView);
  BOOL acceptsFirstResponder() const { return YES; }
};

TEST(ViewController, LoadsItsViewOnceOnDemandAndJoinsTheResponderChain) {
  auto controller = rt::adopt(rt::msg<CodeController*>(CodeController::classObject(), "new"_sel));
  EXPECT_FALSE(controller->isViewLoaded());
  NSView* view = rt::msg<NSView*>(controller.get(), "view"_sel);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(rt::msg<NSView*>(controller.get(), "view"_sel), view);
  EXPECT_EQ(controller->loads, 1);
  EXPECT_EQ(controller->didLoads, 1);

  auto window = rt::adopt(rt::msg<NSWindow*>(NSWindow::classObject(), "new"_sel));
  auto field = rt::adopt(rt::msg<FieldView*>(FieldView::classObject(), "new"_sel));
  window->setContentViewController(controller.get());
  EXPECT_EQ(window->contentView(), view);
  view->addSubview(field.get());
  window->makeKeyAndOrderFront(nil);
  ASSERT_TRUE(window->makeFirstResponder(field.get()));
  EXPECT_TRUE(NSApplication::shared()->sendAction("compose:"_sel, nil, nil));
  EXPECT_EQ(controller->received, "compose:");
}

TEST(ViewController, WithoutNibOrViewOfItsOwnItIsAFault) {
  auto controller =
      rt::adopt(rt::msg<NSViewController*>(NSViewController::classObject(), "new"_sel));
  testing_support::ExpectFaults faults;
  EXPECT_EQ(rt::msg<id>(controller.get(), "view"_sel), nil);
  ASSERT_EQ(faults.count(), 1u);
  EXPECT_EQ(faults.lines()[0], "-[NSViewController loadView]: has no nib name and no view");
}

}  // namespace

DEFERRO_IMPLEMENT(CodeController, NSViewController) {
  c.method<&CodeController::loadView>("loadView")
      .method<&CodeController::viewDidLoad>("viewDidLoad")
      .method<&CodeController::compose>("compose:");
}
DEFERRO_IMPLEMENT(FieldView, NSView) {
  c.method<&FieldView::acceptsFirstResponder>("acceptsFirstResponder");
}
