// The compose windows of each release: which class holds the message and where the methods a
// plug-in hooks live, sending through the release's builder within the call, drafts, the open
// editors in their order, the key focus as windows open and close, and reopening a stored
// message. Each release runs in a child process (see ComposeTestHost.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/classes/HostClasses.h"
#include "host/classes/MailSelectors.h"
#include "host/compose/Compose.h"
#include "host/compose/ComposeSelectors.h"
#include "host/compose/MailboxesOutlineViewStateStorage.h"
#include "host/delivery/DeliveryQueue.h"
#include "platform/appkit/AppKitSelectors.h"
#include "platform/appkit/AppKitValues.h"
#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSWindow.h"
#include "platform/appkit/NSWindowController.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/NSObject.h"
#include "platform/runtime/Objc.h"
#include "tests/host/ComposeTestHost.h"

using compose_testing::inRelease;
using compose_testing::store;
using host::MailboxKind;

namespace {
namespace fixture {

constexpr const char* newBuilder =
    "newOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:";
constexpr const char* builder =
    "outgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:";

inline constexpr rt::Hook<
    "newOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:",
    "composeTestNewOutgoingMessageUsingWriter:contents:headers:isDraft:"
    "shouldBePlainText:",
    id(id, id, id, BOOL, BOOL)>
    newBuilderHook;
inline constexpr rt::Hook<"outgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:",
                          "composeTestOutgoingMessageUsingWriter:contents:headers:isDraft:"
                          "shouldBePlainText:",
                          id(id, id, id, BOOL, BOOL)>
    builderHook;

struct Build {
  std::string builder;
  BOOL isDraft;
  bool operator==(const Build&) const = default;
};
std::vector<Build> builds;

// Stands where a plug-in's stamping hook stands: it writes into the headers it is given, and the
// host's builder runs after it.
template <const auto& hook>
id recordBuild(id self, SEL, id writer, id contents, id headers, BOOL isDraft, BOOL plainText) {
  builds.push_back({rt::selGetName(hook.host.sel()), isDraft});
  sel::setHeader_forKey(headers, "Stamped"_ns, "X-Compose-Test"_ns);
  return hook.original(self, writer, contents, headers, isDraft, plainText);
}

template <const auto& hook>
void recordBuildsThrough(Class backEnd) {
  rt::Method* hostMethod = rt::instanceMethod(backEnd, hook.host.sel());
  if (!hostMethod) return;
  rt::addMethod(backEnd, hook.donor.sel(), rt::hookImplementation<&recordBuild<hook>>());
  rt::exchangeImplementations(hostMethod, rt::instanceMethod(backEnd, hook.donor.sel()));
}

// Whichever builder the release has.
void recordBuilds() {
  Class backEnd = host::hostClass("ComposeBackEnd");
  recordBuildsThrough<newBuilderHook>(backEnd);
  recordBuildsThrough<builderHook>(backEnd);
}

// A window that has the focus before a compose window opens, as the viewer would.
rt::Ref<NSWindow> viewerWindow() {
  auto window = rt::make<NSWindow>(sel::initWithContentRect_styleMask_backing_defer,
                                   NSMakeRect(0, 0, 800, 600), NSTitledWindowMask,
                                   NSBackingStoreBuffered, NO);
  sel::makeKeyAndOrderFront(window, nil);
  return window;
}

host::ComposeFields toYou(std::string subject = "Hello") {
  return {"You <you@example.net>", "", std::move(subject), "See you.\n"};
}

std::string field(host::Message* message, const char* name) {
  return message->headerFields()->firstValue(name).value_or("(none)");
}

}  // namespace fixture

NSWindow* keyWindow() {
  return NSApplication::shared()->keyWindow();
}

// Where a release keeps its open editors, read as a plug-in reads them.
std::vector<id> openEditorsAsListed() {
  if (Class manager = host::hostClass("ComposeManager"))
    return appkit::elementsOf(
        sel::valueForKey(sel::sharedInstance(manager), "_composeViewControllers"_ns));
  Class editors = host::hostClass("DocumentEditor");
  return appkit::elementsOf(
      sel::documentEditors(editors ? editors : host::hostClass("MailDocumentEditor")));
}

// ---- the classes ----

struct ReleaseClasses {
  int release;
  const char* editor;         // the class of the object that holds a compose window's message
  const char* base;           // its base class
  const char* delegate;       // the class of the toolbar's delegate
  const char* toolbarOwner;   // the class that defines the delegate's operations
  const char* validateOwner;  // and validateToolbarItem:
  const char* sendOwner;      // and send:
};

// clang-format off
const ReleaseClasses releaseClasses[] = {
  { 7, "MailDocumentEditor",    "DocumentEditor",     "MailDocumentEditor",      "DocumentEditor",          "DocumentEditor",        "MailDocumentEditor"},
  { 8, "MailDocumentEditor",    "NSWindowController", "MailDocumentEditor",      "MailDocumentEditor",      "MailDocumentEditor",    "MailDocumentEditor"},
  { 9, "DocumentEditor",        "NSWindowController", "DocumentEditor",          "DocumentEditor",          "DocumentEditor",        "DocumentEditor"},
  {10, "DocumentEditor",        "NSWindowController", "DocumentEditor",          "DocumentEditor",          "DocumentEditor",        "DocumentEditor"},
  {11, "ComposeViewController", "NSViewController",   "ComposeWindowController", "ComposeWindowController", "ComposeViewController", "ComposeViewController"},
  {12, "DocumentEditor",        "NSWindowController", "DocumentEditor",          "DocumentEditor",          "DocumentEditor",        "DocumentEditor"},
};
// clang-format on

Class classNamed(const char* name) {
  Class cls = host::hostClass(name);
  return cls ? cls : rt::lookUpClass(name);
}

// What an instance of `cls` runs for `selector` is the method `owner` defines itself, so that a
// plug-in's exchange on the owner holds for every compose window.
void expectReachedFrom(Class cls, const char* owner, SEL selector) {
  SCOPED_TRACE(rt::selGetName(selector));
  rt::Method* own = rt::ownMethod(classNamed(owner), selector);
  EXPECT_TRUE(own) << owner;
  EXPECT_EQ(rt::instanceMethod(cls, selector), own);
}

TEST(ComposeWindows, EachReleaseComposesWithItsClassesAndTheHookedMethodsWhereItsHooksLook) {
  for (const ReleaseClasses& row : releaseClasses) {
    inRelease(row.release, [row] {
      auto editor = host::openCompose(fixture::toYou());
      ASSERT_TRUE(editor);
      Class cls = rt::classOf(editor);
      EXPECT_STREQ(rt::className(cls), row.editor);
      EXPECT_EQ(rt::superclassOf(cls), classNamed(row.base));

      NSWindow* window = rt::cast<NSWindow>(sel::window(editor));
      ASSERT_TRUE(window);
      EXPECT_EQ(toUTF8(sel::title(window)), "Hello");

      // The toolbar's delegate is the editor, or on 10.11 the window controller whose content
      // is the editor; the editor validates.
      id delegate = sel::delegate(sel::toolbar(window));
      EXPECT_STREQ(rt::className(rt::classOf(delegate)), row.delegate);
      if (delegate != editor.get()) {
        EXPECT_EQ(sel::contentViewController(delegate), editor.get());
      }
      for (SEL s :
           {sel::toolbarAllowedItemIdentifiers.sel(), sel::toolbarDefaultItemIdentifiers.sel(),
            sel::toolbar_itemForItemIdentifier_willBeInsertedIntoToolbar.sel()})
        expectReachedFrom(rt::classOf(delegate), row.toolbarOwner, s);
      expectReachedFrom(cls, row.validateOwner, sel::validateToolbarItem.sel());
      expectReachedFrom(cls, row.sendOwner, sel::send.sel());

      // What the plug-in asks of every editor.
      EXPECT_TRUE(
          rt::isKindOf(rt::classOf(sel::backEnd(editor)), host::hostClass("ComposeBackEnd")));
      EXPECT_TRUE(sel::_sendButtonShouldBeEnabled(editor));
      EXPECT_EQ(openEditorsAsListed(), std::vector<id>{editor.get()});

      // The plug-in makes its own item of the host's toolbar item class.
      EXPECT_TRUE(
          rt::isKindOf(host::hostClass("BorderlessToolbarItem"), NSToolbarItem::classObject()));
    });
  }
}

// 10.9 on: the notes editor is a document editor, which a plug-in's kind test tells from a mail
// editor.
TEST(ComposeWindows, TheNotesEditorIsADocumentEditor) {
  inRelease(9, [] {
    EXPECT_EQ(rt::superclassOf(host::hostClass("NoteDocumentEditor")),
              host::hostClass("DocumentEditor"));
    auto editor = host::openCompose(fixture::toYou());
    EXPECT_FALSE(sel::isKindOfClass(editor, host::hostClass("NoteDocumentEditor")));
  });
}

// ---- sending ----

struct ReleaseBuilder {
  int release;
  const char* builder;
};
const ReleaseBuilder releaseBuilders[] = {
    {8, fixture::newBuilder}, {10, fixture::builder}, {11, fixture::builder}};

TEST(ComposeSending, SendBuildsOneMessageThroughTheReleasesBuilderWithinTheCallAndQueuesIt) {
  for (const ReleaseBuilder& row : releaseBuilders) {
    inRelease(row.release, [row] {
      fixture::recordBuilds();
      auto viewer = fixture::viewerWindow();
      auto editor = host::openCompose({"", "", "Plans", "See you.\n"});

      // Without a recipient Send refuses: nothing is built, the window stays in front.
      EXPECT_FALSE(sel::_sendButtonShouldBeEnabled(editor));
      sel::send(editor, nil);
      EXPECT_EQ(fixture::builds, std::vector<fixture::Build>{});
      EXPECT_FALSE(host::lastSend(editor));
      EXPECT_TRUE(store().messagesIn(MailboxKind::outbox).empty());
      EXPECT_EQ(keyWindow(), sel::window(editor));

      host::setComposeFields(
          editor, {"You <you@example.net>", "Carol <carol@example.net>", "Plans", "See you.\n"});
      sel::send(editor, nil);
      EXPECT_EQ(fixture::builds, (std::vector<fixture::Build>{{row.builder, NO}}));
      auto sent = host::lastSend(editor);
      ASSERT_TRUE(sent);
      // The window is gone and the focus is back where it was.
      EXPECT_FALSE(sel::isVisible(sel::window(editor)));
      EXPECT_EQ(keyWindow(), viewer.get());
      EXPECT_EQ(openEditorsAsListed(), std::vector<id>{});

      // The ticket's pass delivers it from the Outbox: it is in Sent, with what the hook wrote.
      host::DeliveryQueue::shared()->waitForPass(sent->deliveryTicket);
      auto delivered = store().messagesIn(MailboxKind::sent);
      ASSERT_EQ(delivered.size(), 1u);
      EXPECT_EQ(delivered.front().get(), sent->message.get());
      EXPECT_TRUE(store().messagesIn(MailboxKind::outbox).empty());
      host::Message* message = sent->message;
      EXPECT_EQ(fixture::field(message, "From"), "me@example.org");
      EXPECT_EQ(fixture::field(message, "To"), "You <you@example.net>");
      EXPECT_EQ(fixture::field(message, "Cc"), "Carol <carol@example.net>");
      EXPECT_EQ(fixture::field(message, "Subject"), "Plans");
      EXPECT_EQ(fixture::field(message, "X-Compose-Test"), "Stamped");
      EXPECT_EQ(message->bodyText(), "See you.\n");
    });
  }
}

TEST(ComposeSending, SendIsEnabledExactlyWhenToOrCcHoldsAValidAddress) {
  struct Case {
    const char* to;
    const char* cc;
    BOOL enabled;
  };
  const Case cases[] = {
      {"", "", NO},
      {"Bob", "", NO},
      {"bob@", "", NO},
      {"@example.org", "", NO},
      {"bob@example.org", "", YES},
      {"Bob <bob@example.org>", "", YES},
      {"", "carol@example.org", YES},
      {"not one, bob@example.org", "", YES},
      {"Friends: bob@example.org;", "", YES},
      {"Friends: ;", "", NO},
  };
  inRelease(10, [&] {
    auto editor = host::openCompose({});
    for (const Case& c : cases) {
      host::setComposeFields(editor, {c.to, c.cc, "", ""});
      EXPECT_EQ(sel::_sendButtonShouldBeEnabled(editor), c.enabled)
          << "To \"" << c.to << "\", Cc \"" << c.cc << "\"";
    }
  });
}

TEST(ComposeSending, ADraftIsBuiltAsADraftAndStoredInDraftsWithTheWindowLeftOpen) {
  for (int release : {9, 11}) {
    inRelease(release, [] {
      fixture::recordBuilds();
      auto editor = host::openCompose(fixture::toYou("Not yet"));
      auto draft = host::saveAsDraft(editor);
      ASSERT_TRUE(draft);
      ASSERT_EQ(fixture::builds.size(), 1u);
      EXPECT_TRUE(fixture::builds.front().isDraft);
      auto drafts = store().messagesIn(MailboxKind::drafts);
      ASSERT_EQ(drafts.size(), 1u);
      EXPECT_EQ(drafts.front().get(), draft.get());
      EXPECT_EQ(fixture::field(draft, "Subject"), "Not yet");
      EXPECT_TRUE(store().messagesIn(MailboxKind::outbox).empty());
      EXPECT_FALSE(host::lastSend(editor));
      EXPECT_EQ(keyWindow(), sel::window(editor));

      // A person's Save does the same, and the newer draft takes the older one's place.
      sel::saveDocument(editor, nil);
      auto saved = store().messagesIn(MailboxKind::drafts);
      ASSERT_EQ(saved.size(), 1u);
      EXPECT_NE(saved.front().get(), draft.get());
      EXPECT_EQ(draft->mailbox(), nullptr);
    });
  }
}

// ---- the open editors and the focus ----

TEST(ComposeWindows, TheOpenEditorsAreListedInOpeningOrderAndTheFocusFollowsOpeningAndClosing) {
  for (int release : {8, 10, 11}) {
    inRelease(release, [] {
      auto viewer = fixture::viewerWindow();
      EXPECT_EQ(host::keyComposeEditor(), nil);
      auto first = host::openCompose(fixture::toYou("first"));
      auto second = host::openCompose(fixture::toYou("second"));
      auto third = host::openCompose(fixture::toYou("third"));
      EXPECT_EQ(openEditorsAsListed(), (std::vector<id>{first, second, third}));
      EXPECT_EQ(keyWindow(), sel::window(third));
      EXPECT_EQ(host::keyComposeEditor(), third.get());

      sel::close(second);
      EXPECT_EQ(openEditorsAsListed(), (std::vector<id>{first, third}));
      EXPECT_EQ(host::keyComposeEditor(), third.get());
      sel::close(third);
      EXPECT_EQ(keyWindow(), sel::window(first));
      EXPECT_EQ(host::keyComposeEditor(), first.get());

      // Another window in front: no compose window has the focus.
      sel::makeKeyAndOrderFront(viewer, nil);
      EXPECT_EQ(host::keyComposeEditor(), nil);
      sel::close(first);
      EXPECT_EQ(openEditorsAsListed(), std::vector<id>{});
    });
  }
}

// ---- reopening a stored message ----

TEST(ComposeWindows, AWindowReopenedOnAStoredMessageHasItsFieldsAndItsHeadersAsTheOriginal) {
  for (int release : {10, 11}) {
    inRelease(release, [] {
      auto stored = store().importMessage(
          "From: me@example.org\nTo: you@example.net\nCc: carol@example.net\n"
          "Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?=\n"
          "DeferroDate: Sat, 6 Jul 2024 09:30:00 +0200\n\nSee you.\n",
          MailboxKind::drafts);
      ASSERT_TRUE(stored.ok()) << stored.reason();
      auto editor = host::reopenCompose(*stored);
      const host::ComposeFields& fields = host::composeDocumentOf(editor)->fields();
      EXPECT_EQ(fields.to, "you@example.net");
      EXPECT_EQ(fields.cc, "carol@example.net");
      EXPECT_EQ(fields.subject,
                "Gr\xC3\xBC\xC3\x9F"
                "e");
      EXPECT_EQ(fields.body, "See you.\n");
      EXPECT_EQ(toUTF8(sel::title(sel::window(editor))),
                "Gr\xC3\xBC\xC3\x9F"
                "e");
      id original = sel::originalMessageHeaders(sel::backEnd(editor));
      EXPECT_EQ(toUTF8(sel::firstHeaderForKey(original, "DeferroDate"_ns)),
                "Sat, 6 Jul 2024 09:30:00 +0200");
      // A new message has none.
      EXPECT_EQ(sel::originalMessageHeaders(sel::backEnd(host::openCompose({}))), nil);
    });
  }
}

}  // namespace
