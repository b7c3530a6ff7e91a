// A popover is shown beside a view of a window and closed by its owner or, when transient, by a
// person's click elsewhere; its delegate and the notification centre hear each step in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSButton.h"
#include "platform/appkit/NSDatePicker.h"
#include "platform/appkit/NSPopover.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSViewController.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "tests/appkit/ControlTestSupport.h"
#include "tests/support/FaultWatch.h"

namespace {
namespace fixture {
// Shows a popover beside a button, acts on it through its own methods or through UIDriver as a
// person would, and checks its state and the calls it made. The fixture joins three parts before
// each test: a watcher as the delegate, a controller that builds the content, and the popover
// itself. The watcher turns each call into a string, so one comparison of lists checks which calls
// came, in what order and about which popover. The same watcher class also serves as a plain
// notification observer.
inline constexpr rt::Selector<"heard:", void(id)> heard;
}  // namespace fixture
}  // namespace

using control_tests::makeView;

namespace {

// Notes every delegate call and notification as "name(whose)", where whose is "popover" when the
// notification's object is the popover it is about.
struct PopoverWatcher : NSObject {
  DEFERRO_OBJECT(PopoverWatcher, NSObject);
  std::vector<std::string> calls;
  // Used only for comparing addresses in note. It must be set before the first call arrives, or
  // the entries read "(other)".
  id popover = nullptr;
  BOOL allowsClose = YES;

  void note(const char* what, id notification) {
    calls.push_back(std::string(what) +
                    (sel::object(notification) == popover ? "(popover)" : "(other)"));
  }
  void willShow(NSNotification* n) { note("willShow", n); }
  void didShow(NSNotification* n) { note("didShow", n); }
  void willClose(NSNotification* n) { note("willClose", n); }
  void didClose(NSNotification* n) { note("didClose", n); }
  // The delegate is given the popover here and not a notification, so the entry has no "(popover)"
  // suffix. The answer comes from allowsClose, which a test can switch to NO.
  BOOL shouldClose(NSPopover*) {
    calls.push_back("shouldClose");
    return allowsClose;
  }
  // Uses the notification's own name, so an observer's entries read
  // "NSPopoverWillShowNotification(popover)" where the delegate's read "willShow(popover)".
  void heard(id n) { note(toUTF8(sel::name(n)).c_str(), n); }
};

// Content made in code: a 200 × 100 view holding a date picker.
struct PickerController : NSViewController {
  DEFERRO_OBJECT(PickerController, NSViewController);
  rt::Ref<NSDatePicker> picker;
  // Runs when the controller's view is first needed, so picker is null until then. Keeping a
  // reference to the picker lets the tests compare it with the one UIDriver finds.
  void loadView() {
    auto view = makeView<NSView>(NSMakeRect(0, 0, 200, 100));
    picker = makeView<NSDatePicker>(NSMakeRect(10, 10, 180, 80));
    sel::addSubview(view, picker);
    setView(view.get());
  }
};

class Popover : public ::testing::Test {
 public:
  void SetUp() override {
    anchor = addButton(window.get(), NSMakeRect(40, 30, 20, 20));
    elsewhere = addButton(window.get(), NSMakeRect(100, 30, 60, 20));
    otherButton = addButton(otherWindow.get(), NSMakeRect(0, 0, 60, 20));
    watcher->popover = popover.get();
    sel::setDelegate(popover, static_cast<id>(watcher.get()));
    sel::setContentViewController(popover, static_cast<id>(content.get()));
  }
  // The list of shown popovers is shared by the whole process, so one left open by a test that
  // stopped early would otherwise still be there for the next.
  void TearDown() override {
    for (NSPopover* shown : NSPopover::shown()) shown->close();
  }

  // The returned pointer is not owning: the button lives on because the window's content view
  // holds it as a subview, and the fixture holds the window.
  NSButton* addButton(NSWindow* in, NSRect frame) {
    auto button = makeView<NSButton>(frame);
    sel::addSubview(sel::contentView(in), button);
    return button.get();
  }
  void show() {
    sel::showRelativeToRect_ofView_preferredEdge(popover, sel::bounds(anchor), anchor, NSMaxXEdge);
  }

  rt::Ref<NSWindow> window = rt::make<NSWindow>();
  rt::Ref<NSWindow> otherWindow = rt::make<NSWindow>();
  NSButton* anchor = nullptr;
  NSButton* elsewhere = nullptr;
  NSButton* otherButton = nullptr;
  rt::Ref<PopoverWatcher> watcher = rt::make<PopoverWatcher>();
  rt::Ref<PickerController> content = rt::make<PickerController>();
  // Declared last and therefore destroyed first, while its delegate, its content and the windows
  // still exist.
  rt::Ref<NSPopover> popover = rt::make<NSPopover>();
};

}  // namespace

DEFERRO_IMPLEMENT(PopoverWatcher, NSObject) {
  c.method<&PopoverWatcher::willShow>(sel::popoverWillShow)
      .method<&PopoverWatcher::didShow>(sel::popoverDidShow)
      .method<&PopoverWatcher::willClose>(sel::popoverWillClose)
      .method<&PopoverWatcher::didClose>(sel::popoverDidClose)
      .method<&PopoverWatcher::shouldClose>(sel::popoverShouldClose)
      .method<&PopoverWatcher::heard>(fixture::heard);
}

DEFERRO_IMPLEMENT(PickerController, NSViewController) {
  c.method<&PickerController::loadView>(sel::loadView);
}

TEST_F(Popover, ShowsAndClosesTellingItsDelegateAndObserversInOrder) {
  // A second watcher, separate from the delegate, so that notifications and delegate calls are
  // recorded in separate lists.
  auto listener = rt::make<PopoverWatcher>();
  listener->popover = popover.get();
  NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
  for (NSString* name : {NSPopoverWillShowNotification, NSPopoverDidShowNotification,
                         NSPopoverWillCloseNotification, NSPopoverDidCloseNotification})
    sel::addObserver_selector_name_object(center, listener.get(), fixture::heard.sel(), name,
                                          popover.get());

  EXPECT_FALSE(sel::isShown(popover));
  show();
  EXPECT_TRUE(sel::isShown(popover));
  EXPECT_EQ(UIDriver::shownPopovers(window.get()), std::vector<NSPopover*>{popover.get()});
  EXPECT_TRUE(UIDriver::shownPopovers(otherWindow.get()).empty());
  EXPECT_EQ(sel::contentSize(popover), NSMakeSize(200, 100));
  // The anchor spans x 40 to 60 and y 30 to 50. The content starts at its right edge plus 13, so x
  // is 73, and is centred on its middle: 40 less half the height of 100 gives y -10. The frame is
  // not pushed back inside the window.
  EXPECT_EQ(popover->frameInWindow(), NSMakeRect(40 + 20 + 13, 40 - 50, 200, 100));
  // Shown again while shown, it only moves.
  show();
  sel::close(popover);
  EXPECT_FALSE(sel::isShown(popover));
  EXPECT_TRUE(UIDriver::shownPopovers(window.get()).empty());
  // Closing a popover that is already closed does nothing by either route: the lists below hold no
  // second close and no shouldClose.
  sel::close(popover);
  sel::performClose(popover, nil);

  std::vector<std::string> order = {"willShow(popover)", "didShow(popover)", "willClose(popover)",
                                    "didClose(popover)"};
  EXPECT_EQ(watcher->calls, order);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"NSPopoverWillShowNotification(popover)",
                                                       "NSPopoverDidShowNotification(popover)",
                                                       "NSPopoverWillCloseNotification(popover)",
                                                       "NSPopoverDidCloseNotification(popover)"}));
  // The default centre outlives this test, so the listener is taken off before it is released.
  sel::removeObserver(center, listener.get());
}

TEST_F(Popover, PerformCloseAsksTheDelegateAndCloseDoesNot) {
  show();
  // Drops the two entries made by showing, so that the list below starts with the first attempt to
  // close.
  watcher->calls.clear();
  watcher->allowsClose = NO;
  sel::performClose(popover, nil);
  EXPECT_TRUE(sel::isShown(popover));
  sel::close(popover);
  EXPECT_FALSE(sel::isShown(popover));
  EXPECT_EQ(watcher->calls,
            (std::vector<std::string>{"shouldClose", "willClose(popover)", "didClose(popover)"}));
}

TEST_F(Popover, APersonsClickClosesItAsItsBehaviourSays) {
  struct {
    const char* name;
    NSPopoverBehavior behavior;
    // A plain function pointer, which only a lambda without captures converts to; the fixture is
    // therefore passed in as an argument.
    void (*act)(Popover&);
    // Whether the popover is still shown after the act. A click in another window is what
    // separates the last two behaviours: a transient popover closes, a semitransient one stays.
    bool staysShown;
  } cases[] = {
      {"application-defined, click elsewhere", NSPopoverBehaviorApplicationDefined,
       [](Popover& t) { UIDriver::click(t.elsewhere); }, true},
      {"application-defined, bare window", NSPopoverBehaviorApplicationDefined,
       [](Popover& t) { UIDriver::clickElsewhere(t.window.get()); }, true},
      {"transient, click elsewhere", NSPopoverBehaviorTransient,
       [](Popover& t) { UIDriver::click(t.elsewhere); }, false},
      {"transient, bare window", NSPopoverBehaviorTransient,
       [](Popover& t) { UIDriver::clickElsewhere(t.window.get()); }, false},
      {"transient, another window", NSPopoverBehaviorTransient,
       [](Popover& t) { UIDriver::click(t.otherButton); }, false},
      {"transient, its own picker", NSPopoverBehaviorTransient,
       [](Popover& t) { UIDriver::choosePopoverDate(t.window.get(), NSDate::make(0).get()); },
       true},
      {"semitransient, click elsewhere", NSPopoverBehaviorSemitransient,
       [](Popover& t) { UIDriver::click(t.elsewhere); }, false},
      {"semitransient, another window", NSPopoverBehaviorSemitransient,
       [](Popover& t) { UIDriver::click(t.otherButton); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sel::setBehavior(popover, c.behavior);
    show();
    c.act(*this);
    EXPECT_EQ(sel::isShown(popover), c.staysShown);
    // The popover is reused, so the cases that leave it open need this before the next behaviour
    // is set; for the others it has no effect.
    sel::close(popover);
  }
}

TEST_F(Popover, ThePickerInsideIsChosenThroughItsOwnUserPath) {
  auto recorder = control_tests::makeRecorder();
  EXPECT_EQ(UIDriver::datePickerInPopover(window.get()), nullptr);
  show();
  ASSERT_EQ(UIDriver::datePickerInPopover(window.get()), content->picker.get());
  // Possible only after show, because the picker does not exist until the content has been loaded.
  control_tests::target(content->picker, recorder);
  EXPECT_TRUE(UIDriver::choosePopoverDate(window.get(), NSDate::make(1234).get()));
  EXPECT_EQ(sel::timeIntervalSinceReferenceDate(sel::dateValue(content->picker)), 1234);
  // One entry means that the choice sent the action exactly once, with the picker as its sender.
  EXPECT_EQ(recorder->senders, std::vector<id>{content->picker.get()});
  sel::close(popover);

  testing_support::ExpectFaults faults;
  // With the popover closed there is no picker to choose from, so the call returns false and
  // reports one fault.
  EXPECT_FALSE(UIDriver::choosePopoverDate(window.get(), NSDate::make(1).get()));
  EXPECT_EQ(faults.count(), 1u);
}

TEST_F(Popover, IsNotShownWithoutAWindowOrContent) {
  testing_support::ExpectFaults faults;
  // This button is in no window, while the popover has its content; the empty popover below is the
  // reverse, with a good anchor but no content. Each gives one fault.
  auto loose = makeView<NSButton>();
  sel::showRelativeToRect_ofView_preferredEdge(popover, sel::bounds(loose), loose, NSMaxXEdge);
  auto empty = rt::make<NSPopover>();
  sel::showRelativeToRect_ofView_preferredEdge(empty, sel::bounds(anchor), anchor, NSMaxXEdge);
  EXPECT_EQ(faults.count(), 2u);
  EXPECT_FALSE(sel::isShown(popover));
  EXPECT_FALSE(sel::isShown(empty));
  // The refusal comes before willShow, so the delegate hears nothing.
  EXPECT_TRUE(watcher->calls.empty());
}
