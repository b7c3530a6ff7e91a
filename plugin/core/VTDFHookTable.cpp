#include "plugin/core/VTDFHookTable.h"

#include <limits>

#include "platform/foundation/NSString.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/NSObject+VTDFObject.h"
#include "plugin/core/VTDFFunctions.h"
#include "plugin/display/VTDFHeaderViewController.h"
#include "plugin/display/VTDFMessageHeaderView.h"
#include "plugin/display/VTDFMessageListObjectProxy.h"
#include "plugin/display/VTDFRichTableCellView.h"
#include "plugin/scheduling/VTDFComposeBackEnd.h"
#include "plugin/scheduling/VTDFComposeToolbar.h"
#include "plugin/scheduling/VTDFDeliveryQueue.h"
#include "plugin/scheduling/VTDFMailApp.h"
#include "plugin/scheduling/VTDFMailDocumentEditor.h"
#include "plugin/ui/NSBundle+VTDFLocalization.h"

namespace {

// A failed system-version query may answer any number below 1; such a host is an old release.
constexpr NSInteger noVersion = std::numeric_limits<NSInteger>::min();
constexpr NSInteger anyVersion = std::numeric_limits<NSInteger>::max();
constexpr VTDFHostVersions all{noVersion, anyVersion, 0};
constexpr VTDFHostVersions upTo(NSInteger version) {
  return {noVersion, version, 0};
}
constexpr VTDFHostVersions only(NSInteger version) {
  return {version, version, 0};
}
constexpr VTDFHostVersions from(NSInteger version) {
  return {version, anyVersion, 0};
}
constexpr VTDFHostVersions allBut(NSInteger version) {
  return {noVersion, anyVersion, version};
}

// A row with e1 or e2 leaves its host class empty, and VTDFHookPlan fills in the name for the
// version at hand.
constexpr auto e1 = VTDFComposeEditor::addAndToolbar;
constexpr auto e2 = VTDFComposeEditor::failedDeliveryAndSend;

// Where a step acts: a host class by name, or the compose editor of a role, whose class the host
// version decides.
struct Target {
  const char* hostClass;
  VTDFComposeEditor editor;
  constexpr Target(const char* name) : hostClass(name), editor(VTDFComposeEditor::none) {}
  constexpr Target(VTDFComposeEditor role) : hostClass(""), editor(role) {}
};

// The donor class's methods go into the host class.
constexpr VTDFHookStep add(int number, VTDFHostVersions versions, Target target,
                           const char* donorClass) {
  return {number, versions, VTDFHookKind::add, target.hostClass, target.editor, "", donorClass};
}

// The hook's host selector is exchanged with its donor selector, both as the hook declares them,
// on the instance side or on the class side of the host class.
template <rt::SelectorLiteral Host, rt::SelectorLiteral Donor, class Signature>
constexpr VTDFHookStep exchange(VTDFHookKind kind, int number, VTDFHostVersions versions,
                                Target target, rt::Hook<Host, Donor, Signature>) {
  using Hook = rt::Hook<Host, Donor, Signature>;
  const char* host = Hook::host.name;
  const char* donor = Hook::donor.name;
  return {number, versions, kind, target.hostClass, target.editor, host, donor};
}
template <rt::SelectorLiteral Host, rt::SelectorLiteral Donor, class Signature>
constexpr VTDFHookStep instance(int number, VTDFHostVersions versions, Target target,
                                rt::Hook<Host, Donor, Signature> hook) {
  return exchange(VTDFHookKind::exchangeInstance, number, versions, target, hook);
}
template <rt::SelectorLiteral Host, rt::SelectorLiteral Donor, class Signature>
constexpr VTDFHookStep classSide(int number, VTDFHostVersions versions, Target target,
                                 rt::Hook<Host, Donor, Signature> hook) {
  return exchange(VTDFHookKind::exchangeClass, number, versions, target, hook);
}

// clang-format off
constexpr VTDFHookStep steps[] = {
  add      ( 1, all,        "MailApp",                 "VTDFMailApp"),
  add      ( 2, all,        "DeliveryQueue",           "VTDFDeliveryQueue"),
  add      ( 3, all,        "ComposeBackEnd",          "VTDFComposeBackEnd"),
  instance ( 4, all,        "MailApp",                 sel::validateMenuItemHook),
  instance ( 5, all,        "DeliveryQueue",           sel::performDeliveryOfMessageHook),
  add      ( 6, upTo(8),    "MessageHeaderView",       "VTDFMessageHeaderView"),
  instance ( 7, upTo(8),    "MessageHeaderView",       sel::setDateAttributedStringHook),
  add      ( 8, only(9),    "HeaderViewController",    "VTDFHeaderViewController"),
  instance ( 9, only(9),    "HeaderViewController",    sel::setRepresentedObjectHook),
  add      (10, upTo(9),    "RichTableCellView",       "VTDFRichTableCellView"),
  instance (11, upTo(9),    "RichTableCellView",       sel::setObjectValueHook),
  add      (12, from(10),   "MessageListObjectProxy",  "VTDFMessageListObjectProxy"),
  instance (13, from(10),   "MessageListObjectProxy",  sel::dateStringHook),
  instance (14, all,        "ComposeBackEnd",          sel::newOutgoingMessageUsingWriterHook),
  instance (15, all,        "ComposeBackEnd",          sel::outgoingMessageUsingWriterHook),
  add      (16, only(11),   "ComposeWindowController", "VTDFComposeWindowController"),
  add      (17, only(11),   "ComposeViewController",   "VTDFComposeViewController"),
  instance (18, only(11),   "ComposeWindowController", sel::toolbarAllowedItemIdentifiersHook),
  instance (19, only(11),   "ComposeWindowController", sel::toolbarDefaultItemIdentifiersHook),
  instance (20, only(11),   "ComposeWindowController", sel::toolbarItemForItemIdentifierHook),
  instance (21, only(11),   "ComposeViewController",   sel::validateToolbarItemHook),
  classSide(22, only(11),   "DeliveryQueue",           sel::handleFailedDeliveryOfMessageHook),
  instance (23, only(11),   "ComposeViewController",   sel::sendHook),
  add      (24, allBut(11), e1,                        "VTDFMailDocumentEditor"),
  instance (25, allBut(11), e1,                        sel::toolbarAllowedItemIdentifiersHook),
  instance (26, allBut(11), e1,                        sel::toolbarDefaultItemIdentifiersHook),
  instance (27, allBut(11), e1,                        sel::toolbarItemForItemIdentifierHook),
  instance (28, allBut(11), e1,                        sel::validateToolbarItemHook),
  classSide(29, allBut(11), e2,                        sel::handleFailedDeliveryOfMessageStoreHook),
  classSide(30, allBut(11), e2,                        sel::handleFailedDeliveryOfMessageHook),
  instance (31, allBut(11), e2,                        sel::sendHook),
  classSide(32, all,        "NSBundle",                sel::loadNibFileHook),
  classSide(33, all,        "NSBundle",                sel::loadNibNamedHook),
};
// clang-format on

}  // namespace

std::span<const VTDFHookStep> VTDFHookTable() {
  return steps;
}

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

void VTDFInstallHooks(const std::vector<VTDFPlannedHook>& plan) {
  for (const VTDFPlannedHook& step : plan) {
    rt::AutoreleasePool pool;
    Class host = VTDFClassFromString(NSString::make(step.hostClass));
    if (step.kind == VTDFHookKind::add) {
      // The donors are the plug-in's own classes, named as the plug-in defines them.
      sel::vtdfAddAsCategoryToClass(rt::lookUpClass(step.donor), host);
      continue;
    }
    sel::vtdfSwizzleMethod_withMethod_isClassMethod(host, rt::selRegisterName(step.hostSelector),
                                                    rt::selRegisterName(step.donor),
                                                    step.kind == VTDFHookKind::exchangeClass);
  }
}
