// What the tests of the schedule dialog, the commands and the toolbar item share: the plug-in's
// shipped resources as a bundle with a version, a fixture that asks through the real nib with a
// UI driver on a virtual clock, and small stand-ins for the host's compose classes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSView.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/UIDriver.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "tests/support/TimeTesting.h"

struct NSBundle;
struct NSMenuItem;
struct VTDFDialogController;

namespace testing_support {

// The version the shipped bundle's Info.plist is given here, and the text it makes.
inline constexpr const char* shippedShortVersion = "2.5";
inline constexpr const char* shippedBuildVersion = "250";
inline constexpr const char* shippedVersionText = "2.5 (250)";

// The plug-in's resources as shipped, with an Info.plist, in a folder made once per process.
NSBundle* shippedPluginBundle();

// The views of the window's tree of class T (or a subclass), breadth first.
template <class T>
std::vector<T*> viewsOf(NSWindow* window);

// What a person does in the schedule dialog's main panel: a mode, and a count and unit.
void chooseMode(VTDFDialogController* dialog, NSInteger mode);
void chooseDistance(VTDFDialogController* dialog, const char* count, NSInteger unit);
// The dialog whose panel is `window`, as its buttons' target.
VTDFDialogController* dialogOf(NSWindow* window);

// Seconds since the reference date of a date, or NaN for nil.
double instantOf(id date);

// A fresh, in-memory user defaults with the bundle's registered defaults; the shipped bundle as
// the main bundle (where the nib is found) and as the plug-in's own; English; the virtual clock
// at `start`; a UI driver; and a key compose window to show the sheets over.
class ScheduleTest : public time_testing::SettingsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  UIDriver& driver() { return *driver_; }
  // Back to the shipped choices, as a first start would find them.
  void resetChoices();
  // The user default `key`, as stored.
  id stored(const char* key);
  void store(const char* key, id value);
  void storeInteger(const char* key, NSInteger value);

  static constexpr double start = 449057712.25;  // Thursday 2015-03-26 10:15:12.25 UTC

  rt::AutoreleasePool pool_;
  std::shared_ptr<UIDriver> driver_;
  rt::Ref<NSWindow> composeWindow;
};

// The host's MailboxesOutlineViewStateStorage, defined on first use (a test of a host without it
// must run before, in a process of its own), and how often it was told to show the Outbox.
Class outlineStorageClass();
int& outboxShown();

// A message's header fields: name and value pairs in order; the first of a name counts, and
// setting a name replaces its value.
struct FakeHeaders : NSObject {
  DEFERRO_OBJECT(FakeHeaders, NSObject);
  std::vector<std::pair<std::string, rt::Ref<NSString>>> fields;

  NSString* firstHeaderForKey(NSString* key) const;
  void setHeader(id value, NSString* key);
};

// The Date and DeferroDate header texts ("" when absent) of an outgoing message as the host's
// builder was given them.
struct BuiltMessage {
  std::string date;
  std::string schedule;
};

// The compose back end: the headers of the message the window was opened from (nil: a new
// message), and the messages its builder built, with the plug-in's stamping hook in front.
struct FakeBackEnd : NSObject {
  DEFERRO_OBJECT(FakeBackEnd, NSObject);
  rt::Ref<FakeHeaders> source;
  std::vector<BuiltMessage> built;

  id originalMessageHeaders() const { return source.get(); }
};

// What the host's own send: saw: its sender, the pending date then (NaN: none), and how often
// the Outbox had been shown before.
struct HostSend {
  id sender;
  double pending;
  int outboxShownBefore;
};

// What the host's own toolbar item factory was asked, and the item it made.
struct HostItemRequest {
  std::string identifier;
  BOOL willBeInserted;
  id item;
};

// A compose editor of any release (DocumentEditor, MailDocumentEditor, NoteDocumentEditor,
// 10.11's ComposeViewController) and 10.11's ComposeWindowController, as far as the commands and
// the toolbar use them. The host hands out its own toolbar lists (A, B, C by default; A, B, C, D
// allowed), and validates every item but "B" as enabled.
struct FakeCompose : NSObject {
  DEFERRO_OBJECT(FakeCompose, NSObject);
  rt::Ref<NSWindow> window_;
  rt::Ref<FakeBackEnd> backEnd_;
  rt::Ref<NSObject> contentViewController_;  // a window controller's compose view controller
  BOOL sendEnabled = YES;
  bool refusesToSend = false;  // the host's send builds no message (a bad address, say)
  rt::Ref<NSObject> defaultIdentifiers;
  rt::Ref<NSObject> allowedIdentifiers;
  std::vector<HostSend> sends;
  std::vector<HostItemRequest> itemRequests;
};

// One open compose window of the running release: its editor (10.11: the compose view
// controller), the object that is its toolbar's delegate (10.11: the window controller, others:
// the editor), its window and its back end.
struct ComposeWindow {
  rt::Ref<FakeCompose> editor;
  rt::Ref<FakeCompose> toolbarDelegate;
  NSWindow* window;
  FakeBackEnd* backEnd;
};

// Acts as release 10.`version` (8, 9 to 13 but 11, or 11): the system-version query answers it,
// the host's compose classes of that release exist and the plug-in's compose hooks are
// installed on them from the hook table, as the bootstrap does.
void actAsRelease(NSInteger version);
// A compose window of the running release, listed last among the open editors as the host
// lists them (the compose manager's list on 10.11, the editor class's otherwise); `notes` makes
// a notes editor (not on 10.11).
ComposeWindow openComposeWindow(bool notes = false);
void closeComposeWindows();

// The host's application, with the plug-in's menu command and validation installed. The host
// itself enables the items tagged `hostEnabledTag` and no other.
id mailApp();
inline constexpr NSInteger hostEnabledTag = 7;

// The host's BorderlessToolbarItem, an NSToolbarItem; defined on first use.
Class borderlessToolbarItemClass();

}  // namespace testing_support

namespace testing_support {

template <class T>
std::vector<T*> viewsOf(NSWindow* window) {
  std::vector<T*> found;
  std::vector<id> pending = {sel::contentView(window)};
  for (std::size_t next = 0; next < pending.size(); ++next) {
    if (auto* view = rt::dynamicCast<T>(pending[next])) found.push_back(view);
    for (id subview : appkit::elementsOf(sel::subviews(pending[next]))) pending.push_back(subview);
  }
  return found;
}

}  // namespace testing_support
