/*
 * Builds runtime classes under the host's names and puts the plug-in's hooks on them from its own
 * hook plan, so that tests drive the real hooks against recorded host behaviour. A test picks a
 * release with actAsRelease, which sets the version and then defines and hooks the classes;
 * openComposeWindow reads that version to make and list an editor. A send is noted by hostSend and
 * goes through the back end's hooked builder to hostBuild, which notes the headers it receives.
 * Classes, hooks, editor lists and the Outbox counter last for the whole process, while
 * ScheduleTest sets up and undoes the settings around a single test.
 */
#include "tests/plugin/ComposeFakeHost.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSMatrix.h"
#include "platform/appkit/NSMenu.h"
#include "platform/appkit/NSMenuItem.h"
#include "platform/appkit/NSToolbar.h"
#include "platform/appkit/NSToolbarItem.h"
#include "platform/foundation/Autoreleased.h"
#include "platform/foundation/FoundationSelectors.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary+PropertyList.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSMutableArray.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessSettings.h"
#include "platform/foundation/SystemVersion.h"
#include "plugin/core/VTDFHookTable.h"
#include "plugin/core/VTDFHostSelectors.h"
#include "plugin/scheduling/VTDFComposeBackEnd.h"
#include "plugin/scheduling/VTDFDialogController.h"
#include "plugin/scheduling/VTDFMailDocumentEditor.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"
#include "tests/support/DonorHooks.h"
#include "tests/support/RuntimeTesting.h"
#include "tests/support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

const fs::path shippedResources =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "plugin/resources/Resources";

// The versions come from the header's constants. shippedVersionText spells the same numbers out
// separately, so the three must be changed together.
std::string infoPlist() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             "<key>CFBundleIdentifier</key><string>com.example.deferro.tests</string>"
             "<key>CFBundleShortVersionString</key><string>") +
         shippedShortVersion + "</string><key>CFBundleVersion</key><string>" + shippedBuildVersion +
         "</string></dict></plist>\n";
}

}  // namespace

NSBundle* shippedPluginBundle() {
  static TemporaryFolder folder;
  // The resources are copied so that Info.plist can be added without touching the source tree. The
  // folder is declared first because this initializer fills it. The stream is a temporary that
  // closes at the end of its statement, so the plist is fully written before the bundle is opened.
  static NSBundle* bundle = [] {
    fs::copy(shippedResources, folder.root(), fs::copy_options::recursive);
    std::ofstream(folder.path("Info.plist")) << infoPlist();
    return NSBundle::bundleWithPath(folder.root());
  }();
  return bundle;
}

void chooseMode(VTDFDialogController* dialog, NSInteger mode) {
  // The first matrix in breadth-first order is taken as the mode choice; at(0) throws when the
  // panel has none. Another matrix placed higher in the nib would be picked instead.
  NSMatrix* modes = viewsOf<NSMatrix>(dialog->dialogPanel).at(0);
  EXPECT_TRUE(UIDriver::pickCell(modes, mode, 0));
}

// The count is text, so a test can also type something that is not a number.
void chooseDistance(VTDFDialogController* dialog, const char* count, NSInteger unit) {
  chooseMode(dialog, VTDFDistanceMode);
  EXPECT_TRUE(UIDriver::type(dialog->distantDateField, NSString::make(count).get()));
  EXPECT_TRUE(UIDriver::pick(dialog->distantDateScaleSelector, unit));
}

// Finds the button by its English title, so it relies on the language that SetUp chooses. The
// result is null when the button's target is not a schedule dialog.
VTDFDialogController* dialogOf(NSWindow* window) {
  return rt::dynamicCast<VTDFDialogController>(
      sel::target(UIDriver::viewWithTitle(window, "Cancel"_ns)));
}

// NaN compares unequal even to itself, so a test for "no date" needs std::isnan instead of an
// equality check.
double instantOf(id date) {
  return date ? sel::timeIntervalSinceReferenceDate(date) : NAN;
}

void ScheduleTest::SetUp() {
  ProcessSettings::setPreferredLanguages({"en"});
  ASSERT_TRUE(ProcessSettings::setDefaultTimeZoneName("UTC"));
  ProcessSettings::useVirtualClock(start);
  NSBundle* bundle = shippedPluginBundle();
  // The same copy serves as main bundle and as localization bundle, so the nib, the texts and the
  // version come from one folder.
  NSBundle::setMainBundlePath(toUTF8(bundle->bundlePath()));
  VTDFSetLocalizationBundle(bundle);
  resetChoices();

  driver_ = std::make_shared<UIDriver>();
  NSApplication::shared()->setDriver(driver_);
  composeWindow = rt::make<NSWindow>();
  sel::setTitle(composeWindow, "New Message"_ns);
  sel::makeKeyAndOrderFront(composeWindow, nil);
}

// Takes back the process-wide settings made in SetUp, so that the next test does not meet this
// one's driver, bundles or defaults. The base class's TearDown is overridden here and has to be
// called by name.
void ScheduleTest::TearDown() {
  sel::orderOut(composeWindow, nil);
  NSApplication::shared()->setDriver(nullptr);
  VTDFSetLocalizationBundle(nil);
  NSBundle::setMainBundlePath("");
  NSUserDefaults::configure("", "");
  time_testing::SettingsTest::TearDown();
}

void ScheduleTest::resetChoices() {
  NSUserDefaults::configure("", "");
  NSString* path = shippedPluginBundle()->pathForResource("DeferroDefaults"_ns, "plist"_ns);
  // Registered values are fallbacks: a value set through store hides them, and without one stored
  // answers the shipped default, not nil.
  sel::registerDefaults(NSUserDefaults::standardUserDefaults(),
                        sel::dictionaryWithContentsOfFile(NSDictionary::classObject(), path));
}

id ScheduleTest::stored(const char* key) {
  return sel::objectForKey(NSUserDefaults::standardUserDefaults(), NSString::make(key).get());
}

void ScheduleTest::store(const char* key, id value) {
  sel::setObject_forKey(NSUserDefaults::standardUserDefaults(), value, NSString::make(key).get());
}

void ScheduleTest::storeInteger(const char* key, NSInteger value) {
  sel::setInteger_forKey(NSUserDefaults::standardUserDefaults(), value, NSString::make(key).get());
}

// The fake host's compose classes.

namespace {

// Nil becomes "", so an absent header and an empty one look the same in a BuiltMessage.
std::string textOf(NSString* value) {
  return value ? toUTF8(value) : std::string();
}

rt::Ref<NSMutableArray> stringsOf(std::initializer_list<const char*> texts) {
  auto list = NSMutableArray::make();
  for (const char* text : texts) list->addObject(NSString::make(text));
  return list;
}

// The open editors in the order they were opened: the host's document editors, and 10.11's
// compose view controllers, which its compose manager lists.
NSMutableArray* documentEditorList() {
  static rt::Ref<NSMutableArray> list = NSMutableArray::make();
  return list;
}

NSMutableArray* composeViewControllerList() {
  static rt::Ref<NSMutableArray> list = NSMutableArray::make();
  return list;
}

id storageSharedInstance(Class self, SEL) {
  static rt::Ref<NSObject> storage = instanceOf(self);
  return storage;
}

// Counts requests to show the Outbox; a request to hide it leaves the counter alone.
void storageSetShouldShowOutbox(id, SEL, BOOL show) {
  if (show) ++outboxShown();
}

// Stands behind the plug-in's stamping hook and notes the header texts as they arrive here. It
// answers nil because hostSend does not use the result.
id hostBuild(FakeBackEnd* self, SEL, id, id, id headers, BOOL, BOOL) {
  auto* fields = rt::cast<FakeHeaders>(headers);
  self->built.push_back({textOf(fields->firstHeaderForKey("Date"_ns)),
                         textOf(fields->firstHeaderForKey("DeferroDate"_ns))});
  return nil;
}

// The static runs the hooking once per process. The builder method is added before the class is
// hooked, so the exchange finds a host implementation to stand in front of.
Class backEndClass() {
  static const Class cls = hookLikeTheBootstrap(
      rt::ClassBuilder<FakeBackEnd>("ComposeFakeBackEnd", NSObject::classObject())
          .method<&FakeBackEnd::originalMessageHeaders>(sel::originalMessageHeaders)
          .method<&hostBuild>(sel::newOutgoingMessageUsingWriterHook.host)
          .cls(),
      "VTDFComposeBackEnd", onInstances(sel::newOutgoingMessageUsingWriterHook));
  return cls;
}

// The host's send: builds the outgoing message through the back end, which the plug-in's
// stamping hook stands in front of.
void hostSend(FakeCompose* self, SEL, id sender) {
  // Noted before the refusal check, so a refused send still appears in sends while built stays
  // unchanged. The pending date is read now, before the builder runs.
  self->sends.push_back({sender, instantOf(sel::deferroDate(self->backEnd_)), outboxShown()});
  if (self->refusesToSend) return;
  auto headers = rt::make<FakeHeaders>();
  // Sent by selector, since a direct call of hostBuild would bypass the hook. The headers start
  // out empty, so a Date or DeferroDate found in built was put there by the plug-in.
  sel::newOutgoingMessageUsingWriterHook.host(self->backEnd_, nil, nil, headers, NO, NO);
}

id hostBackEnd(FakeCompose* self, SEL) {
  return self->backEnd_.get();
}
id hostWindow(FakeCompose* self, SEL) {
  return self->window_.get();
}
id hostContentViewController(FakeCompose* self, SEL) {
  return self->contentViewController_;
}
BOOL hostSendButtonShouldBeEnabled(FakeCompose* self, SEL) {
  return self->sendEnabled;
}
id hostDocumentEditors(Class, SEL) {
  return documentEditorList();
}

NSArray* hostDefaultIdentifiers(FakeCompose* self, SEL, NSToolbar*) {
  return rt::cast<NSArray>(self->defaultIdentifiers.get());
}

NSArray* hostAllowedIdentifiers(FakeCompose* self, SEL, NSToolbar*) {
  return rt::cast<NSArray>(self->allowedIdentifiers.get());
}

NSToolbarItem* hostItem(FakeCompose* self, SEL, NSToolbar*, NSString* identifier, BOOL flag) {
  auto* item = autoreleased(rt::make<NSToolbarItem>(sel::initWithItemIdentifier, identifier));
  // Keeps the identifier, the flag and the item together, so a test can tell whether an item came
  // from the host's factory and with which arguments it was asked.
  self->itemRequests.push_back({toUTF8(identifier), flag, item});
  return item;
}

BOOL hostValidateToolbarItem(FakeCompose*, SEL, NSToolbarItem* item) {
  return !sel::isEqual(sel::itemIdentifier(item), "B"_ns);
}

using ComposeClass = rt::ClassBuilder<FakeCompose>;

ComposeClass& withEditorMethods(ComposeClass& builder) {
  return builder.method<&hostSend>(sel::sendHook.host)
      .method<&hostBackEnd>(sel::backEnd)
      .method<&hostWindow>(sel::window)
      .method<&hostSendButtonShouldBeEnabled>(sel::_sendButtonShouldBeEnabled)
      .method<&hostValidateToolbarItem>(sel::validateToolbarItem);
}

template <class Builder>
Builder& withToolbarDelegateMethods(Builder& builder) {
  return builder.template method<&hostDefaultIdentifiers>(sel::toolbarDefaultItemIdentifiers)
      .template method<&hostAllowedIdentifiers>(sel::toolbarAllowedItemIdentifiers)
      .template method<&hostItem>(sel::toolbar_itemForItemIdentifier_willBeInsertedIntoToolbar);
}

struct FakeComposeManager : NSObject {
  DEFERRO_OBJECT(FakeComposeManager, NSObject);
  rt::Ref<NSObject> composeViewControllers;
};

id managerSharedInstance(Class self, SEL) {
  static rt::Ref<FakeComposeManager> manager = [self] {
    auto made = rt::cast<FakeComposeManager>(instanceOf(self));
    // Shares the list itself, not a copy, so view controllers opened or closed later show up in
    // the manager too.
    made->composeViewControllers = composeViewControllerList();
    return made;
  }();
  return manager;
}

// The classes of the release and their spellings, each defined once per process.
Class defineClass(const std::string& name) {
  // Makes repeated calls harmless: a class that exists is returned as it is, together with the
  // hooks it already has.
  if (Class existing = rt::lookUpClass(name)) return existing;
  // On 10.11 the work is split: the view controller gets the editor methods and the window
  // controller the toolbar delegate's. The document editors at the end of this function get both
  // sets.
  if (name == "ComposeViewController") {
    ComposeClass builder(name, NSObject::classObject());
    return withEditorMethods(builder).cls();
  }
  if (name == "ComposeWindowController") {
    ComposeClass builder(name, NSObject::classObject());
    return withToolbarDelegateMethods(builder)
        .method<&hostContentViewController>(sel::contentViewController)
        .cls();
  }
  if (name == "ComposeManager")
    return rt::ClassBuilder<FakeComposeManager>(name, NSObject::classObject())
        .classMethod<&managerSharedInstance>(sel::sharedInstance)
        .field<&FakeComposeManager::composeViewControllers>("_composeViewControllers")
        .cls();
  // Defines the superclass first if need be. The notes editor has no methods of its own and
  // inherits the host's from DocumentEditor.
  if (name == "NoteDocumentEditor") return ComposeClass(name, defineClass("DocumentEditor")).cls();
  // DocumentEditor, MailDocumentEditor
  ComposeClass builder(name, NSObject::classObject());
  withToolbarDelegateMethods(withEditorMethods(builder));
  return builder.classMethod<&hostDocumentEditors>(sel::documentEditors).cls();
}

// The hook table's steps for the compose classes, on the classes of the release; each class gets
// its hooks once, since a second exchange would undo the first.
void installComposeHooks(NSInteger version) {
  static std::set<std::string> installed;
  // These are step numbers of the hook table. If a step is renumbered there, this set must follow,
  // or the loop below skips the step without a word.
  const std::set<int> composeSteps = {16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 31};
  std::vector<VTDFPlannedHook> steps;
  std::set<std::string> classes;
  for (const VTDFPlannedHook& step : VTDFHookPlan(version)) {
    // The set is extended after the loop, so all the steps of a new class pass. Adding the class
    // here would drop its second and later steps. A class hooked for one release is not hooked
    // again for another.
    if (!composeSteps.count(step.number) || installed.count(step.hostClass)) continue;
    defineClass(step.hostClass);
    classes.insert(step.hostClass);
    steps.push_back(step);
  }
  VTDFInstallHooks(steps);
  installed.insert(classes.begin(), classes.end());
}

BOOL hostValidateMenuItem(id, SEL, NSMenuItem* item) {
  return sel::tag(item) == hostEnabledTag;
}

rt::Ref<FakeCompose> instanceOfClass(const char* name) {
  return rt::cast<FakeCompose>(instanceOf(rt::lookUpClass(name)));
}

}  // namespace

NSString* FakeHeaders::firstHeaderForKey(NSString* key) const {
  // Names are compared by exact spelling, so "date" does not find "Date".
  for (const auto& [name, value] : fields)
    if (name == toUTF8(key)) return value;
  return nil;
}

void FakeHeaders::setHeader(id value, NSString* key) {
  for (auto& [name, old] : fields)
    if (name == toUTF8(key)) {
      // Replaces the value in place, which keeps the field's position; an unknown name is appended
      // at the end instead.
      old = rt::cast<NSString>(value);
      return;
    }
  fields.emplace_back(toUTF8(key), rt::cast<NSString>(value));
}

DEFERRO_IMPLEMENT(FakeHeaders, NSObject) {
  c.method<&FakeHeaders::firstHeaderForKey>(sel::firstHeaderForKey)
      .method<&FakeHeaders::setHeader>(sel::setHeader_forKey);
}

Class outlineStorageClass() {
  static const Class cls =
      rt::ClassBuilder<NSObject>("MailboxesOutlineViewStateStorage", NSObject::classObject())
          .classMethod<&storageSharedInstance>(sel::sharedInstance)
          .method<&storageSetShouldShowOutbox>(sel::setShouldShowOutbox)
          .cls();
  return cls;
}

// Nothing in this file sets the counter back, so a test compares it with an earlier reading or
// resets it through the reference.
int& outboxShown() {
  static int shown = 0;
  return shown;
}

void actAsRelease(NSInteger version) {
  // The version comes first, because openComposeWindow later reads it to choose the class of the
  // editor. The compose manager class is defined for all releases, although its list is filled on
  // 10.11 alone.
  SystemVersion::setMinor(int(version));
  outlineStorageClass();
  defineClass("ComposeManager");
  installComposeHooks(version);
}

ComposeWindow openComposeWindow(bool notes) {
  // This test comes first in the choice of the class, so on 10.11 the notes argument has no
  // effect.
  const bool viewControllers = SystemVersion::minor() == 11;
  std::string editorClass = viewControllers ? "ComposeViewController"
                            : notes         ? "NoteDocumentEditor"
                                    : VTDFComposeEditorClassName(VTDFComposeEditor::addAndToolbar,
                                                                 SystemVersion::minor());
  defineClass(editorClass);
  auto editor = instanceOfClass(editorClass.c_str());
  editor->window_ = rt::make<NSWindow>();
  editor->backEnd_ = rt::cast<FakeBackEnd>(instanceOf(backEndClass()));
  // The editor is its own toolbar delegate except on 10.11, where a separate window controller
  // takes the role and points to the editor as its content. The identifier lists below go to
  // whichever object is the delegate.
  rt::Ref<FakeCompose> delegate = editor;
  if (viewControllers) {
    delegate = instanceOfClass("ComposeWindowController");
    delegate->contentViewController_ = editor;
    composeViewControllerList()->addObject(editor);
  } else {
    documentEditorList()->addObject(editor);
  }
  delegate->defaultIdentifiers = stringsOf({"A", "B", "C"});
  delegate->allowedIdentifiers = stringsOf({"A", "B", "C", "D"});
  // Window and back end are plain pointers; the editor reference beside them keeps both alive.
  return {editor, delegate, editor->window_, editor->backEnd_};
}

void closeComposeWindows() {
  // Windows are taken off the screen first, while the lists still hold their editors. Both lists
  // are cleared, so windows of different releases may be open together.
  for (NSMutableArray* list : {documentEditorList(), composeViewControllerList()})
    for (id editor : appkit::elementsOf(list))
      sel::orderOut(rt::cast<FakeCompose>(editor)->window_, nil);
  documentEditorList()->removeAllObjects();
  composeViewControllerList()->removeAllObjects();
}

id mailApp() {
  static rt::Ref<NSObject> app = [] {
    // The class must exist before the hooks are installed, since the plan names its host classes
    // by text.
    Class cls = rt::ClassBuilder<NSObject>("MailApp", NSObject::classObject())
                    .method<&hostValidateMenuItem>(sel::validateMenuItem)
                    .cls();
    std::vector<VTDFPlannedHook> steps;
    // Takes steps 1 and 4 from the plan for 10.10, whatever release the test acts as. The static
    // around it keeps them from being exchanged a second time.
    for (const VTDFPlannedHook& step : VTDFHookPlan(10))
      if (step.number == 1 || step.number == 4) steps.push_back(step);
    VTDFInstallHooks(steps);
    return instanceOf(cls);
  }();
  return app;
}

Class borderlessToolbarItemClass() {
  static const Class cls =
      rt::ClassBuilder<NSToolbarItem>("BorderlessToolbarItem", NSToolbarItem::classObject()).cls();
  return cls;
}

}  // namespace testing_support
