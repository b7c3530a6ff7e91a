/*
 * Turns one constant table into changes to the running host, in two stages. VTDFHookPlan filters
 * the table by host version, names the compose editor rows through VTDFComposeEditorClassName and
 * copies what is left into a plan; VTDFInstallHooks then walks that plan and alters the classes.
 * Only the second stage touches the runtime, so a plan can be worked out for a version other than
 * the running one. Both stages keep the row order, which matters because a donor's methods must be
 * in a host class before they can be exchanged there.
 */
#include "plugin/core/VTDFHookTable.h"

#include <limits>

#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/NSObject+VTDFObject.h"
#include "plugin/core/VTDFFunctions.h"

namespace {

// The open upper end of a range: contains tests with <=, so the largest NSInteger shuts out no
// later release.
constexpr NSInteger anyVersion = std::numeric_limits<NSInteger>::max();
constexpr VTDFHostVersions all{0, anyVersion, 0};
constexpr VTDFHostVersions upTo(NSInteger version) { return {0, version, 0}; }
constexpr VTDFHostVersions only(NSInteger version) { return {version, version, 0}; }
constexpr VTDFHostVersions from(NSInteger version) { return {version, anyVersion, 0}; }
// The complement of only(11): host 11 runs steps 16 to 23, while hosts 10 and 12 run steps 24 to
// 31 instead.
constexpr VTDFHostVersions allBut(NSInteger version) { return {0, anyVersion, version}; }

constexpr auto add = VTDFHookKind::add;
constexpr auto instance = VTDFHookKind::exchangeInstance;
constexpr auto classSide = VTDFHookKind::exchangeClass;
constexpr auto noEditor = VTDFComposeEditor::none;
// A row with e1 or e2 leaves its host class empty, and VTDFHookPlan fills in the name for the
// version at hand.
constexpr auto e1 = VTDFComposeEditor::addAndToolbar;
constexpr auto e2 = VTDFComposeEditor::failedDeliveryAndSend;

constexpr const char* newOutgoing =
    "newOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:";
constexpr const char* outgoing =
    "outgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:";
constexpr const char* deferroNewOutgoing =
    "deferroNewOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:";
constexpr const char* itemFor = "toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:";
constexpr const char* deferroItemFor =
    "deferroToolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:";

// clang-format off
constexpr VTDFHookStep steps[] = {
  { 1, all,       add,       "MailApp",                  noEditor, "", "VTDFMailApp"},
  { 2, all,       add,       "DeliveryQueue",            noEditor, "", "VTDFDeliveryQueue"},
  { 3, all,       add,       "ComposeBackEnd",           noEditor, "", "VTDFComposeBackEnd"},
  { 4, all,       instance,  "MailApp",                  noEditor, "validateMenuItem:", "deferroValidateMenuItem:"},
  { 5, all,       instance,  "DeliveryQueue",            noEditor, "_performDeliveryOfMessage:accountUsed:", "deferroPerformDeliveryOfMessage:accountUsed:"},
  { 6, upTo(8),   add,       "MessageHeaderView",        noEditor, "", "VTDFMessageHeaderView"},
  { 7, upTo(8),   instance,  "MessageHeaderView",        noEditor, "setDateAttributedString:", "deferroSetDateAttributedString:"},
  { 8, only(9),   add,       "HeaderViewController",     noEditor, "", "VTDFHeaderViewController"},
  { 9, only(9),   instance,  "HeaderViewController",     noEditor, "setRepresentedObject:", "deferroSetRepresentedObject:"},
  {10, upTo(9),   add,       "RichTableCellView",        noEditor, "", "VTDFRichTableCellView"},
  {11, upTo(9),   instance,  "RichTableCellView",        noEditor, "setObjectValue:", "deferroSetObjectValue:"},
  {12, from(10),  add,       "MessageListObjectProxy",   noEditor, "", "VTDFMessageListObjectProxy"},
  {13, from(10),  instance,  "MessageListObjectProxy",   noEditor, "dateString", "deferroDateString"},
  {14, all,       instance,  "ComposeBackEnd",           noEditor, newOutgoing, deferroNewOutgoing},
  {15, all,       instance,  "ComposeBackEnd",           noEditor, outgoing, deferroNewOutgoing},
  {16, only(11),  add,       "ComposeWindowController",  noEditor, "", "VTDFComposeWindowController"},
  {17, only(11),  add,       "ComposeViewController",    noEditor, "", "VTDFComposeViewController"},
  {18, only(11),  instance,  "ComposeWindowController",  noEditor, "toolbarAllowedItemIdentifiers:", "deferroToolbarAllowedItemIdentifiers:"},
  {19, only(11),  instance,  "ComposeWindowController",  noEditor, "toolbarDefaultItemIdentifiers:", "deferroToolbarDefaultItemIdentifiers:"},
  {20, only(11),  instance,  "ComposeWindowController",  noEditor, itemFor, deferroItemFor},
  {21, only(11),  instance,  "ComposeViewController",    noEditor, "validateToolbarItem:", "deferroValidateToolbarItem:"},
  {22, only(11),  classSide, "DeliveryQueue",            noEditor, "handleFailedDeliveryOfMessage:error:", "deferroHandleFailedDeliveryOfMessage:error:"},
  {23, only(11),  instance,  "ComposeViewController",    noEditor, "send:", "send_deferro:"},
  {24, allBut(11), add,      "", e1, "", "VTDFMailDocumentEditor"},
  {25, allBut(11), instance, "", e1, "toolbarAllowedItemIdentifiers:", "deferroToolbarAllowedItemIdentifiers:"},
  {26, allBut(11), instance, "", e1, "toolbarDefaultItemIdentifiers:", "deferroToolbarDefaultItemIdentifiers:"},
  {27, allBut(11), instance, "", e1, itemFor, deferroItemFor},
  {28, allBut(11), instance, "", e1, "validateToolbarItem:", "deferroValidateToolbarItem:"},
  {29, allBut(11), classSide, "", e2, "handleFailedDeliveryOfMessage:store:error:", "deferroHandleFailedDeliveryOfMessage:store:error:"},
  {30, allBut(11), classSide, "", e2, "handleFailedDeliveryOfMessage:error:", "deferroHandleFailedDeliveryOfMessage:error:"},
  {31, allBut(11), instance, "", e2, "send:", "send_deferro:"},
  {32, all,       classSide, "NSBundle",                 noEditor, "loadNibFile:externalNameTable:withZone:", "deferroLoadNibFile:externalNameTable:withZone:"},
  {33, all,       classSide, "NSBundle",                 noEditor, "loadNibNamed:owner:", "deferroLoadNibNamed:owner:"},
};
// clang-format on

}  // namespace

// The span views the constant array itself, so it stays valid for the life of the process.
std::span<const VTDFHookStep> VTDFHookTable() { return steps; }

// Folds the version first and picks the name afterwards: 6 acts as 8 and gives MailDocumentEditor,
// while 9 stays as it is and gives DocumentEditor.
std::string VTDFComposeEditorClassName(VTDFComposeEditor editor, NSInteger version) {
  // Releases before 10.7 compose as 10.8 does, and those after 10.11 as 10.10 does.
  if (version <= 6) version = 8;
  // 11 is left unfolded so that it reaches the empty returns below; 12 becomes 10 and gets
  // DocumentEditor.
  if (version >= 12) version = 10;
  switch (editor) {
    case VTDFComposeEditor::none:
      return {};
    case VTDFComposeEditor::addAndToolbar:
      if (version == 11) return {};
      return version == 8 ? "MailDocumentEditor" : "DocumentEditor";
    case VTDFComposeEditor::failedDeliveryAndSend:
      if (version == 11) return {};
      return version <= 8 ? "MailDocumentEditor" : "DocumentEditor";
  }
  return {};
}

// Host 9, for example, gets steps 1 to 5, 8 to 11, 14, 15 and 24 to 33, with DocumentEditor as the
// host class of steps 24 to 31.
std::vector<VTDFPlannedHook> VTDFHookPlan(NSInteger hostVersion) {
  std::vector<VTDFPlannedHook> plan;
  for (const VTDFHookStep& step : steps) {
    if (!step.versions.contains(hostVersion)) continue;
    std::string hostClass = step.editor == VTDFComposeEditor::none
                                ? std::string(step.hostClass)
                                : VTDFComposeEditorClassName(step.editor, hostVersion);
    // An editor that has no class on this version leaves nothing to hook, so the step is dropped
    // rather than looked up under an empty name.
    if (hostClass.empty()) continue;
    plan.push_back({step.number, step.kind, hostClass, step.hostSelector, step.donor});
  }
  return plan;
}

// Expects the plan in table order. Step 9 exchanges two selectors on HeaderViewController, and the
// donor's one is there only because step 8 added it. Steps 32 and 33 have no add before them, so
// NSBundle must already have their donor methods.
void VTDFInstallHooks(const std::vector<VTDFPlannedHook>& plan) {
  for (const VTDFPlannedHook& step : plan) {
    // A pool for each step lets its temporary objects go before the next step starts.
    rt::AutoreleasePool pool;
    Class host = VTDFClassFromString(NSString::make(step.hostClass));
    if (step.kind == VTDFHookKind::add) {
      // The donors are the plug-in's own classes, named as the plug-in defines them.
      sel::vtdfAddAsCategoryToClass(rt::lookUpClass(step.donor), host);
      // An add carries no host selector and its donor is a class name, so it must not fall through
      // to the exchange.
      continue;
    }
    sel::vtdfSwizzleMethod_withMethod_isClassMethod(
        host, rt::selRegisterName(step.hostSelector), rt::selRegisterName(step.donor),
        step.kind == VTDFHookKind::exchangeClass);
  }
}
