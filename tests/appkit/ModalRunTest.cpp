// Sheets and modal runs without a screen: the UI driver presses the panel's buttons, a button's
// action ends the run with its code, and a run that nothing can answer ends with a fault instead
// of hanging.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSPanel.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainDispatchQueue.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimer.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/support/FaultWatch.h"

namespace {
namespace fixture {
inline constexpr rt::Selector<"cancel:", void(id)> cancel;
inline constexpr rt::Selector<"confirm:", void(id)> confirm;
inline constexpr rt::Selector<"sheetDidEnd:returnCode:contextInfo:", void(id, NSInteger, void*)>
    sheetDidEnd_returnCode_contextInfo;
}  // namespace fixture
}  // namespace

namespace {

// Ends the modal run from its buttons' actions, the way a dialog controller does, and notes
// how each sheet ended.
struct SheetOwner : NSObject {
  DEFERRO_OBJECT(SheetOwner, NSObject);
  struct Ending {
    id sheet;
    NSInteger code;
    void* context;
  };
  std::vector<Ending> endings;
  // The code given here becomes the return value of `runModalForWindow`: 0 for confirming, 1 for
  // cancelling.
  void confirm(id) { sel::stopModalWithCode(NSApp, 0); }
  void cancel(id) { sel::stopModalWithCode(NSApp, 1); }
  void sheetDidEnd(id sheet, NSInteger code, void* context) {
    // Kept as a list so that a test can tell one call from none or several.
    endings.push_back({sheet, code, context});
  }
};

class ModalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    sel::setTitle(parent, "Compose"_ns);
    sel::setTitle(panel, "When"_ns);
    addButton(panel, "Send Later", fixture::confirm.sel());
    addButton(panel, "Cancel", fixture::cancel.sel());
    // It has no action, so clicking it changes its state but does not end a modal run. The tests
    // use it as a step that leaves the run going.
    remember = addButton(panel, "Remember", nullptr);
    sel::setButtonType(remember, NSSwitchButton);
    parent->makeKeyAndOrderFront(nil);
  }
  // The application object is shared between tests, so a driver left in place would answer the
  // runs of the next one.
  void TearDown() override { app->setDriver(nullptr); }

  // A button of the window's whose action goes to the owner.
  NSButton* addButton(NSWindow* window, const char* title, SEL action) {
    auto button = control_tests::makeView<NSButton>(NSMakeRect(0, 0, 80, 24));
    sel::setTitle(button, NSString::make(title).get());
    sel::setTarget(button, owner);
    sel::setAction(button, action);
    sel::addSubview(sel::contentView(window), button);
    // The local reference ends here; the button lives on because the content view holds it, so the
    // pointer is good as long as it stays there.
    return button.get();
  }

  UIDriver& installDriver() {
    auto driver = std::make_shared<UIDriver>();
    app->setDriver(driver);
    // The application holds the driver from here on. The reference is meant for adding steps and
    // must not be used after another driver is set.
    return *driver;
  }

  NSApplication* app = NSApplication::shared();
  rt::Ref<SheetOwner> owner = rt::make<SheetOwner>();
  rt::Ref<NSWindow> parent = rt::make<NSWindow>();
  rt::Ref<NSPanel> panel = rt::make<NSPanel>();
  NSButton* remember = nullptr;
};

TEST_F(ModalRun, DriverAnswersASheetAndTheDidEndSelectorGetsTheButtonsCode) {
  struct Case {
    const char* button;
    NSInteger code;
  };
  for (Case c : {Case{"Send Later", 0}, Case{"Cancel", 1}}) {
    // Its address alone matters: it is handed in as the context and has to come back unchanged.
    int context = 0;
    std::vector<NSWindow*> seen;
    // The steps are queued before the run starts, because `runModalForWindow` does not return
    // until the run is over. They run inside it, so the locals they capture still exist.
    installDriver()
        .then([&](NSWindow* window) {
          seen.push_back(window);
          EXPECT_EQ(app->keyWindow(), window);
          EXPECT_EQ(parent->attachedSheet(), window);
          UIDriver::click(UIDriver::viewWithTitle(window, "Remember"_ns));
        })
        .then(UIDriver::clicking(NSString::make(c.button).get()));
    // Attaches the panel to its parent and returns; the waiting is done by the separate modal run
    // below.
    sel::beginSheet_modalForWindow_modalDelegate_didEndSelector_contextInfo(
        app, panel, parent, owner, fixture::sheetDidEnd_returnCode_contextInfo.sel(), &context);

    NSInteger code = sel::runModalForWindow(app, panel);
    EXPECT_EQ(code, c.code) << c.button;
    // The run went on after the first step, which ticked the check box.
    EXPECT_EQ(seen, std::vector<NSWindow*>{panel.get()});
    EXPECT_EQ(sel::state(remember), NSOnState);
    // Stopping the run clears the modal window, but the sheet stays attached until `endSheet` is
    // sent.
    EXPECT_EQ(app->modalWindow(), nil);

    // This sends the did-end selector with the code and context, then parent and panel let go of
    // each other.
    sel::endSheet_returnCode(app, panel, code);
    ASSERT_EQ(owner->endings.size(), 1u);
    EXPECT_EQ(owner->endings[0].sheet, panel.get());
    EXPECT_EQ(owner->endings[0].code, c.code);
    EXPECT_EQ(owner->endings[0].context, &context);
    EXPECT_EQ(parent->attachedSheet(), nil);
    EXPECT_EQ(panel->sheetParent(), nil);

    panel->orderOut(nil);
    EXPECT_TRUE(parent->isKeyWindow()) << "the key focus returns to the window under the sheet";
    owner->endings.clear();
    // Clicking toggles the check box, so without this reset the second case would turn it off
    // instead of on.
    sel::setState(remember, NSOffState);
  }
}

TEST_F(ModalRun, RunThatNothingAnswersIsAbortedWithAFault) {
  {
    // Scoped to the first run, so that the second watch below counts its own fault alone.
    testing_support::ExpectFaults faults;
    EXPECT_EQ(app->runModalForWindow(panel.get()), NSModalResponseAbort);
    ASSERT_EQ(faults.count(), 1u);
    EXPECT_NE(faults.lines()[0].find("no UI driver"), std::string::npos) << faults.lines()[0];
  }
  // A driver whose steps run out before an action stops the run is no better.
  installDriver().then(
      [](NSWindow* window) { UIDriver::click(UIDriver::viewWithTitle(window, "Remember"_ns)); });
  testing_support::ExpectFaults faults;
  EXPECT_EQ(app->runModalForWindow(panel.get()), NSModalResponseAbort);
  EXPECT_EQ(faults.count(), 1u);
  // The step did run before the abort, so the fault comes from the steps running out and not from
  // an idle driver.
  EXPECT_EQ(sel::state(remember), NSOnState);
  EXPECT_EQ(app->modalWindow(), nil);
}

TEST_F(ModalRun, SecondRunForTheSameWindowIsRefusedWhileOthersNest) {
  auto alert = rt::make<NSPanel>();
  addButton(alert, "OK", fixture::confirm.sel());

  // Neither button gives 99, so a nested run that never took place would show.
  NSInteger nested = 99;
  installDriver()
      .then([&](NSWindow* window) {
        // The watch sits inside the step because the refused call happens there, while the outer
        // run is still going.
        testing_support::ExpectFaults faults;
        EXPECT_EQ(app->runModalForWindow(window), NSModalResponseAbort);
        EXPECT_EQ(faults.count(), 1u);
      })
      .then([&](NSWindow*) { nested = app->runModalForWindow(alert.get()); })
      .then(UIDriver::clicking("OK"_ns))
      .then([&](NSWindow* window) {
        // The second step is still inside the nested run when the third clicks OK. That ends the
        // nested run with 0, and this fourth step then gets the outer panel.
        EXPECT_EQ(window, panel.get()) << "the outer run resumes after the nested one";
        UIDriver::click(UIDriver::viewWithTitle(window, "Cancel"_ns));
      });
  EXPECT_EQ(app->runModalForWindow(panel.get()), 1);
  EXPECT_EQ(nested, 0);
}

TEST_F(ModalRun, IsANestedRunOfTheMainLoopInTheModalMode) {
  // Virtual time starting at 0 makes the waits below instant and lets the end time be checked
  // exactly.
  Clock::useVirtual(0);
  // Ordinary timers wait for the run to end; timers of the modal mode fire within it.
  auto ordinary = NSTimer::make(10, owner.get(), fixture::confirm.sel(), nil, NO);
  // Due after the ordinary timer, at 30 against 10, so a run that served the default mode as well
  // would stop early with code 0.
  auto modal = NSTimer::make(30, owner.get(), fixture::cancel.sel(), nil, NO);
  NSRunLoop::main()->addTimer(ordinary.get(), NSDefaultRunLoopMode);
  NSRunLoop::main()->addTimer(modal.get(), NSModalPanelRunLoopMode);
  installDriver().then([](NSWindow*) { UIDriver::wait(60); });

  // The wait of 60 covers both due times. The modal timer fires at 30 and its `cancel` action
  // stops the run with 1.
  EXPECT_EQ(app->runModalForWindow(panel.get()), 1);
  EXPECT_EQ(Clock::now(), 30) << "the run ends when the timer's action stops it";
  // A timer that does not repeat is no longer valid once it has fired, so this shows that it did
  // not fire although its time had passed.
  EXPECT_TRUE(ordinary->isValid());
  // Taken off the shared main loop, where it would otherwise fire in a later run.
  ordinary->invalidate();
  Clock::useReal();
}

// An answer that comes from outside the run loop (a person at a terminal, read on another
// thread): the run waits for it without blocking the loop, firing the timers of the modal mode
// meanwhile. On a virtual clock the clock jumps from one to the next, but not past the limit of
// the run that the modal run interrupted; then the run waits for the answer.
TEST_F(ModalRun, WaitsForAnAnswerFromOutsideWithTheModalModeServed) {
  Clock::useVirtual(0);
  std::vector<double> modalFires;
  std::optional<double> ordinaryFired;
  NSInteger code = 99;
  std::promise<void> atLastTimer;
  std::thread person;
  bool answered = false;
  auto alert = NSTimer::make(1, NO, [&](NSTimer*) { code = app->runModalForWindow(panel.get()); });
  auto ordinary = NSTimer::make(2, NO, [&](NSTimer*) { ordinaryFired = Clock::now(); });
  auto modal = NSTimer::make(10, YES, [&](NSTimer*) {
    modalFires.push_back(Clock::now());
    if (Clock::now() == 30) atLastTimer.set_value();
  });
  NSRunLoop::main()->addTimer(alert.get(), NSDefaultRunLoopMode);
  NSRunLoop::main()->addTimer(ordinary.get(), NSDefaultRunLoopMode);
  NSRunLoop::main()->addTimer(modal.get(), NSModalPanelRunLoopMode);
  installDriver().setFallback([&](NSWindow* window) {
    if (answered) {
      UIDriver::click(UIDriver::viewWithTitle(window, "Cancel"_ns));
      return UIDriver::Turn::acted;
    }
    if (!person.joinable())
      person = std::thread([&] {
        atLastTimer.get_future().wait();
        MainDispatchQueue::enqueue([&] { answered = true; });
      });
    return UIDriver::Turn::awaiting;
  });

  NSRunLoop::main()->runUntil(35, toUTF8(NSDefaultRunLoopMode));
  person.join();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(modalFires, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(ordinaryFired, 30) << "the default mode waits for the modal run to end";
  EXPECT_EQ(Clock::now(), 35);
  modal->invalidate();
  Clock::useReal();
}

}  // namespace

// Button actions, timers and the end of a sheet reach the owner by selector, so each of the three
// methods has to be bound here.
DEFERRO_IMPLEMENT(SheetOwner, NSObject) {
  c.method<&SheetOwner::confirm>(fixture::confirm)
      .method<&SheetOwner::cancel>(fixture::cancel)
      .method<&SheetOwner::sheetDidEnd>(fixture::sheetDidEnd_returnCode_contextInfo);
}
