// The commands that schedule a message — the Message menu's item, the editor's deferro: and the
// redirected Send — on small stand-ins for the compose classes of several releases, with the
// hooks installed from the hook table and the real dialog answered by the UI driver.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/SystemVersion.h"
#include "plugin/core/VTDeferroPluginDelegate.h"
#include "plugin/scheduling/NSDate+VTAdditions.h"
#include "plugin/scheduling/NSString+VTAdditions.h"
#include "plugin/scheduling/VTDFComposeBackEnd.h"
#include "plugin/scheduling/VTDFDialogController.h"
#include "plugin/scheduling/VTDFMailDocumentEditor.h"
#include "tests/plugin/ComposeFakeHost.h"

using testing_support::ComposeWindow;
using testing_support::dialogOf;
using testing_support::instantOf;
using testing_support::outboxShown;

namespace {

const NSInteger composeReleases[] = {9, 10, 11};

std::string mailDate(double instant) {
  return toUTF8(sel::mailHeaderStringFromDate(NSString::classObject(), NSDate::make(instant)));
}

// A window opened from a message whose DeferroDate header is `schedule`.
void openedFrom(const ComposeWindow& window, const std::string& schedule) {
  auto source = rt::make<testing_support::FakeHeaders>();
  source->fields.emplace_back("DeferroDate", NSString::make(schedule));
  window.backEnd->source = source;
}

rt::Ref<NSMenuItem> menuItem(NSInteger tag) {
  auto item = rt::make<NSMenuItem>(sel::initWithTitle_action_keyEquivalent, "Deferro"_ns,
                                   sel::deferro.sel(), "d"_ns);
  sel::setTag(item, tag);
  return item;
}

class ScheduleCommands : public testing_support::ScheduleTest {
 protected:
  void SetUp() override {
    testing_support::ScheduleTest::SetUp();
    outboxShown() = 0;
  }
  void TearDown() override {
    testing_support::closeComposeWindows();
    SystemVersion::setMinor(savedVersion_);
    testing_support::ScheduleTest::TearDown();
  }

  // A compose window of release `version`, key, with nothing pending.
  ComposeWindow keyComposeWindow(NSInteger version) {
    testing_support::closeComposeWindows();
    testing_support::actAsRelease(version);
    outboxShown() = 0;
    ComposeWindow window = testing_support::openComposeWindow();
    sel::makeKeyAndOrderFront(window.window, nil);
    sel::setDeferroDate(window.backEnd, nil);
    return window;
  }

  double now() const { return Clock::now(); }

  int savedVersion_ = SystemVersion::minor();
};

}  // namespace

// The item is enabled exactly when a compose window has the keyboard focus and its Send would
// be enabled; the command then goes to that window's editor and to no other. 10.12 and 10.13
// install the editor hooks as 10.10 does, and find their editors as 10.10 does.
TEST_F(ScheduleCommands, TheMenuItemFollowsTheKeyComposeWindowsSendButton) {
  struct Situation {
    const char* name;
    bool composeWindowIsKey;
    BOOL keyCanSend;
    bool enabled;
  };
  const Situation situations[] = {{"the viewer in front", false, YES, false},
                                  {"the key window cannot send", true, NO, false},
                                  {"the key window can send", true, YES, true}};
  id app = testing_support::mailApp();
  for (NSInteger version : {8, 9, 10, 11, 12, 13}) {
    for (const Situation& situation : situations) {
      SCOPED_TRACE(std::to_string(version) + ": " + situation.name);
      ComposeWindow other = keyComposeWindow(version);
      ComposeWindow front = testing_support::openComposeWindow();
      front.editor->sendEnabled = situation.keyCanSend;
      sel::makeKeyAndOrderFront(situation.composeWindowIsKey ? front.window : composeWindow.get(),
                                nil);
      EXPECT_EQ(bool(sel::validateMenuItem(app, menuItem(VTDFMenuItemTag))), situation.enabled);
      EXPECT_TRUE(sel::validateMenuItem(app, menuItem(testing_support::hostEnabledTag)));
      EXPECT_FALSE(sel::validateMenuItem(app, menuItem(testing_support::hostEnabledTag + 1)));

      NSWindow* askedOver = nullptr;
      if (situation.enabled)
        driver()
            .then([&](NSWindow* panel) { askedOver = rt::cast<NSWindow>(sel::sheetParent(panel)); })
            .then(UIDriver::clicking("Cancel"_ns));
      sel::deferro(app, menuItem(VTDFMenuItemTag));
      EXPECT_EQ(askedOver, situation.enabled ? front.window : nullptr);
      EXPECT_TRUE(other.editor->sends.empty());
      EXPECT_TRUE(front.editor->sends.empty());
    }
  }
}

// After the main panel: nothing on a cancel; a date no more than 5 s ahead sends without a
// schedule; a later one is pending when the host sends, and the Outbox is shown after.
TEST_F(ScheduleCommands, TheMainPanelsAnswerDecidesWhatIsSent) {
  struct Row {
    const char* name;
    std::function<void()> stored;  // before the panel opens
    std::function<void(VTDFDialogController*)> edit;
    const char* button;
    bool sent;
    double pendingAhead;  // NaN: nothing pending
  };
  auto exactDateAhead = [this](double seconds) {
    return [this, seconds] {
      storeInteger("VTDFDeferroMode", VTDFExactDateMode);
      store("VTDFDeferroDate", NSDate::make(now() + seconds));
    };
  };
  const Row rows[] = {
      {"cancelled", nullptr, nullptr, "Cancel", false, NAN},
      {"count 0", nullptr, [](auto* d) { testing_support::chooseDistance(d, "0", 0); },
       "Send Later", true, NAN},
      {"an exact date 5.0 s ahead", exactDateAhead(5.0), nullptr, "Send Later", true, NAN},
      {"an exact date 5.1 s ahead", exactDateAhead(5.1), nullptr, "Send Later", true, 5.1},
      {"an exact date that passed while the panel was open", exactDateAhead(10),
       [](auto*) { UIDriver::wait(6); }, "Send Later", true, NAN},
      {"the shipped hour", nullptr, nullptr, "Send Later", true, 3600},
  };
  for (NSInteger version : composeReleases) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::to_string(version) + ": " + row.name);
      ProcessSettings::useVirtualClock(start);
      resetChoices();
      ComposeWindow window = keyComposeWindow(version);
      if (row.stored) row.stored();
      driver()
          .then([&](NSWindow* panel) {
            if (row.edit) row.edit(dialogOf(panel));
          })
          .then(UIDriver::clicking(NSString::make(row.button).get()));
      auto sender = rt::make<NSObject>();
      sel::deferro(window.editor, sender);

      const bool scheduled = !std::isnan(row.pendingAhead);
      ASSERT_EQ(window.editor->sends.size(), row.sent ? 1u : 0u);
      EXPECT_EQ(outboxShown(), scheduled ? 1 : 0);
      EXPECT_FALSE(sel::deferroDate(window.backEnd));
      if (!row.sent) continue;
      const testing_support::HostSend& send = window.editor->sends[0];
      EXPECT_EQ(send.sender, sender.get());
      EXPECT_EQ(send.outboxShownBefore, 0) << "the Outbox is shown after the host's send";
      ASSERT_EQ(window.backEnd->built.size(), 1u);
      const auto& built = window.backEnd->built[0];
      if (scheduled) {
        EXPECT_EQ(send.pending, start + row.pendingAhead);
        EXPECT_EQ(built.schedule, mailDate(start + row.pendingAhead));
        EXPECT_EQ(built.date, built.schedule);
      } else {
        EXPECT_TRUE(std::isnan(send.pending));
        EXPECT_EQ(built.schedule, "");
      }
    }
  }
}

// A window opened from a message that leaves in ten minutes: the scheduling command opens on
// that schedule in exact-date mode; Send asks whether to keep it, send at once or neither.
TEST_F(ScheduleCommands, AMessageScheduledTenMinutesAheadIsAskedAboutItsSchedule) {
  struct Row {
    const char* name;
    bool throughSend;  // Send rather than the scheduling command
    const char* button;
    bool sent;
    bool keepsSchedule;  // else stamped with the sending time
    int outbox;
  };
  const Row rows[] = {
      {"the command, confirmed", false, "Send Later", true, true, 1},
      {"Send, kept", true, "Keep Schedule", true, true, 0},
      {"Send, sent now", true, "Send Now", true, false, 0},
      {"Send, cancelled", true, "Cancel", false, false, 0},
      // A run aborted from outside is no answer: nothing is sent, whichever question it was.
      {"the command, aborted", false, nullptr, false, false, 0},
      {"Send, aborted", true, nullptr, false, false, 0},
  };
  for (NSInteger version : composeReleases) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::to_string(version) + ": " + row.name);
      resetChoices();
      ComposeWindow window = keyComposeWindow(version);
      const std::string schedule = mailDate(now() + 600);
      openedFrom(window, schedule);
      bool exactModeOnIt = false, updatePanel = false;
      driver()
          .then([&](NSWindow* panel) {
            VTDFDialogController* dialog = dialogOf(panel);
            updatePanel = panel == dialog->dialogUpdatePanel.get();
            exactModeOnIt =
                sel::isEnabled(dialog->exactDatePicker) &&
                mailDate(instantOf(sel::dateValue(dialog->exactDatePicker))) == schedule;
          })
          .then(row.button
                    ? UIDriver::clicking(NSString::make(row.button).get())
                    : UIDriver::Step([](NSWindow*) { NSApplication::shared()->abortModal(); }));
      if (row.throughSend)
        sel::sendHook.host(window.editor, nil);
      else
        sel::deferro(window.editor, nil);

      EXPECT_EQ(updatePanel, row.throughSend);
      if (!row.throughSend) {
        EXPECT_TRUE(exactModeOnIt);
      }
      ASSERT_EQ(window.backEnd->built.size(), row.sent ? 1u : 0u);
      EXPECT_EQ(outboxShown(), row.outbox);
      if (!row.sent) continue;
      EXPECT_EQ(window.backEnd->built[0].schedule, row.keepsSchedule ? schedule : mailDate(now()));
    }
  }
}

// Send without a schedule still to come asks nothing (the driver has no step, so a modal run
// would fail the test) and stamps the message with its sending time.
TEST_F(ScheduleCommands, SendWithoutAScheduleStillToComeLeavesAtOnceStampedWithItsSendingTime) {
  struct Row {
    const char* name;
    const char* schedule;  // null: a new message; "": a time this far from now
    double ahead;
  };
  const Row rows[] = {{"a new message", nullptr, 0},
                      {"a schedule a minute past", "", -60},
                      {"a schedule 5 s ahead", "", 5},
                      {"a schedule that does not read", "soon", 0}};
  for (NSInteger version : composeReleases) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::to_string(version) + ": " + row.name);
      ProcessSettings::useVirtualClock(std::floor(start));
      ComposeWindow window = keyComposeWindow(version);
      if (row.schedule)
        openedFrom(window, *row.schedule ? row.schedule : mailDate(now() + row.ahead));
      sel::sendHook.host(window.editor, nil);
      ASSERT_EQ(window.editor->sends.size(), 1u);
      EXPECT_EQ(window.editor->sends[0].pending, now());
      ASSERT_EQ(window.backEnd->built.size(), 1u);
      EXPECT_EQ(window.backEnd->built[0].schedule, mailDate(now()));
      EXPECT_EQ(outboxShown(), 0);
    }
  }
}

// A host send that builds no message (it refuses a bad address, say) would leave the date
// pending for the next message of any window: the commands take it back, and the Outbox is not
// shown for a message that is not in it.
TEST_F(ScheduleCommands, ADateThatTheHostsSendDidNotTakeUpIsNotLeftPending) {
  for (NSInteger version : composeReleases) {
    SCOPED_TRACE(version);
    ComposeWindow refusing = keyComposeWindow(version);
    refusing.editor->refusesToSend = true;
    driver().then(UIDriver::clicking("Send Later"_ns));
    sel::deferro(refusing.editor, nil);
    ASSERT_EQ(refusing.editor->sends.size(), 1u);
    EXPECT_EQ(refusing.editor->sends[0].pending, now() + 3600);
    EXPECT_FALSE(sel::deferroDate(refusing.backEnd));
    EXPECT_EQ(outboxShown(), 0);

    sel::sendHook.host(refusing.editor, nil);
    EXPECT_FALSE(sel::deferroDate(refusing.backEnd));

    ComposeWindow next = testing_support::openComposeWindow();
    sel::newOutgoingMessageUsingWriterHook.host(next.backEnd, nil, nil,
                                                rt::make<testing_support::FakeHeaders>(), NO, NO);
    ASSERT_EQ(next.backEnd->built.size(), 1u);
    EXPECT_EQ(next.backEnd->built[0].schedule, "");
  }
}
