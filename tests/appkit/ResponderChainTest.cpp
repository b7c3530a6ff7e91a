// An action without a target travels from the key window's first responder up through its
// views to the window, the window's delegate, then the application and its delegate; the first
// that answers it receives it.
#include <gtest/gtest.h>

#include <string>

#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSResponder.h"
#include "platform/appkit/NSWindowController.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"

namespace {
namespace fixture {
inline constexpr rt::Selector<"a:", void(id)> a;
inline constexpr rt::Selector<"b:", void(id)> b;
inline constexpr rt::Selector<"c:", void(id)> c;
inline constexpr rt::Selector<"d:", void(id)> d;
}  // namespace fixture
}  // namespace

namespace {

// Each link of the chain notes the actions that reach it.
template <class Base>
struct Noting : Base {
  std::string received;
};

struct ChainRecorder : Noting<NSObject> {
  DEFERRO_OBJECT(ChainRecorder, NSObject);
};
struct FocusView : Noting<NSView> {
  DEFERRO_OBJECT(FocusView, NSView);
  BOOL acceptsFirstResponder() const { return YES; }
};
struct FocusWindow : Noting<NSWindow> {
  DEFERRO_OBJECT(FocusWindow, NSWindow);
};
struct ChainController : Noting<NSWindowController> {
  DEFERRO_OBJECT(ChainController, NSWindowController);
};

template <class T>
void note(T* self, SEL cmd, id) {
  self->received += rt::selGetName(cmd);
}

class ResponderChain : public ::testing::Test {
 protected:
  void TearDown() override { NSApplication::shared()->setDelegate(nil); }
  NSApplication* app = NSApplication::shared();
};

TEST_F(ResponderChain, NilTargetActionReachesTheNearestLinkThatAnswersIt) {
  auto window = rt::make<FocusWindow>();
  auto outer = rt::make<NSView>();
  auto focus = rt::make<FocusView>();
  auto windowDelegate = rt::make<ChainRecorder>();
  auto appDelegate = rt::make<ChainRecorder>(rt::lookUpClass("ChainAppDelegate"));
  window->contentView()->addSubview(outer.get());
  outer->addSubview(focus.get());
  window->setDelegate(windowDelegate.get());
  app->setDelegate(appDelegate.get());
  window->makeKeyAndOrderFront(nil);
  ASSERT_TRUE(window->makeFirstResponder(focus.get()));

  // The view answers a:, the window a: b:, its delegate a: b: c:, the application's delegate
  // all four: each action must stop at the first link on the way.
  for (SEL action : {fixture::a.sel(), fixture::b.sel(), fixture::c.sel(), fixture::d.sel()})
    EXPECT_TRUE(app->sendAction(action, nil, nil)) << rt::selGetName(action);
  EXPECT_FALSE(app->sendAction("nowhere:"_sel, nil, nil));
  EXPECT_EQ(focus->received, "a:");
  EXPECT_EQ(window->received, "b:");
  EXPECT_EQ(windowDelegate->received, "c:");
  EXPECT_EQ(appDelegate->received, "d:");

  // A window that is not key is not searched.
  window->orderOut(nil);
  EXPECT_EQ(app->keyWindow(), nullptr);
  EXPECT_EQ(app->targetForAction(fixture::a.sel(), nil, nil), appDelegate.get());
}

TEST_F(ResponderChain, WindowControllerComesBetweenTheWindowAndItsDelegate) {
  auto window = rt::make<NSWindow>();
  auto delegate = rt::make<ChainRecorder>();
  window->setDelegate(delegate.get());
  window->makeKeyAndOrderFront(nil);
  {
    auto controller = rt::make<ChainController>();
    controller->setWindow(window.get());
    EXPECT_EQ(window->windowController(), controller.get());
    EXPECT_TRUE(app->sendAction(fixture::c.sel(), nil, nil));
    EXPECT_EQ(controller->received, "c:");
    EXPECT_EQ(delegate->received, "");
  }
  // A controller that goes away leaves the chain.
  EXPECT_EQ(window->windowController(), nil);
  EXPECT_TRUE(app->sendAction(fixture::c.sel(), nil, nil));
  EXPECT_EQ(delegate->received, "c:");
}

TEST_F(ResponderChain, FirstResponderMustAcceptAndDefaultsToTheWindow) {
  auto window = rt::make<NSWindow>();
  auto plain = rt::make<NSView>();
  window->contentView()->addSubview(plain.get());
  EXPECT_EQ(window->firstResponder(), window.get());
  EXPECT_FALSE(window->makeFirstResponder(plain.get()));
  EXPECT_EQ(window->firstResponder(), window.get());
}

TEST_F(ResponderChain, KeyFocusPassesToTheFrontmostWindowLeft) {
  auto front = rt::make<NSWindow>();
  {
    auto back = rt::make<NSWindow>();
    back->makeKeyAndOrderFront(nil);
    front->makeKeyAndOrderFront(nil);
    EXPECT_TRUE(front->isKeyWindow());
    EXPECT_FALSE(back->isKeyWindow());
    front->orderOut(nil);
    EXPECT_TRUE(back->isKeyWindow());
  }
  EXPECT_EQ(app->keyWindow(), nullptr) << "a window that goes away stops being key";
}

}  // namespace

DEFERRO_IMPLEMENT(ChainRecorder, NSObject) {
  c.method<&note<ChainRecorder>>(fixture::a)
      .method<&note<ChainRecorder>>(fixture::b)
      .method<&note<ChainRecorder>>(fixture::c);
}
DEFERRO_CLASS(ChainAppDelegate, ChainRecorder) {
  c.method<&note<ChainRecorder>>(fixture::d);
}
DEFERRO_IMPLEMENT(FocusView, NSView) {
  c.method<&FocusView::acceptsFirstResponder>(sel::acceptsFirstResponder)
      .method<&note<FocusView>>(fixture::a);
}
DEFERRO_IMPLEMENT(ChainController, NSWindowController) {
  c.method<&note<ChainController>>(fixture::c);
}
DEFERRO_IMPLEMENT(FocusWindow, NSWindow) {
  c.method<&note<FocusWindow>>(fixture::a).method<&note<FocusWindow>>(fixture::b);
}
