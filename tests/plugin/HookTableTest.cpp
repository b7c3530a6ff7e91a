// The bootstrap's hook table: the steps each host version runs, with the compose editor classes
// of each release, and how a plan is carried out when host classes or selectors are missing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/SystemLog.h"
#include "platform/runtime/Objc.h"
#include "plugin/core/VTDFHookTable.h"
#include "tests/support/LoggedLines.h"
#include "tests/support/RuntimeTesting.h"

using testing_support::logged;

namespace {

std::vector<int> stepNumbers(const std::vector<VTDFPlannedHook>& plan) {
  std::vector<int> numbers;
  for (const auto& step : plan) numbers.push_back(step.number);
  return numbers;
}

std::vector<int> range(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const VTDFPlannedHook* stepOf(const std::vector<VTDFPlannedHook>& plan, int number) {
  for (const auto& step : plan)
    if (step.number == number) return &step;
  return nullptr;
}

// The class a step of the plan acts on; empty when the plan lacks the step.
std::string classOfStep(const std::vector<VTDFPlannedHook>& plan, int number) {
  const VTDFPlannedHook* step = stepOf(plan, number);
  return step ? step->hostClass : std::string();
}

struct VersionRow {
  const char* name;
  NSInteger version;
  std::vector<int> steps;
  const char* editorForToolbar;  // step 24's class
  const char* editorForSend;     // step 31's class
};

const std::vector<int> common = range(1, 5);
const std::vector<int> stamping = {14, 15};
const std::vector<int> editors = range(24, 31);
const std::vector<int> nibLoading = {32, 33};

}  // namespace

// Every release runs the common steps, its viewer and list steps, the stamping pair, its compose
// steps and the nib loaders; releases before 10.7 run as 10.8, those after 10.11 as 10.10.
TEST(HookTable, EachHostVersionRunsItsStepsOnItsComposeEditors) {
  const std::vector<int> upTo8 = joined({common, {6, 7, 10, 11}, stamping, editors, nibLoading});
  const std::vector<int> v9 = joined({common, {8, 9, 10, 11}, stamping, editors, nibLoading});
  const std::vector<int> from10 = joined({common, {12, 13}, stamping, editors, nibLoading});
  const std::vector<int> v11 = joined({common, {12, 13}, stamping, range(16, 23), nibLoading});
  const VersionRow rows[] = {
      // A system-version query that failed answers 0 or less: such a host runs as 10.6 does.
      {"unknown, negative", -1, upTo8, "MailDocumentEditor", "MailDocumentEditor"},
      {"unknown, 0", 0, upTo8, "MailDocumentEditor", "MailDocumentEditor"},
      {"10.5", 5, upTo8, "MailDocumentEditor", "MailDocumentEditor"},
      {"10.6", 6, upTo8, "MailDocumentEditor", "MailDocumentEditor"},
      {"10.7", 7, upTo8, "DocumentEditor", "MailDocumentEditor"},
      {"10.8", 8, upTo8, "MailDocumentEditor", "MailDocumentEditor"},
      {"10.9", 9, v9, "DocumentEditor", "DocumentEditor"},
      {"10.10", 10, from10, "DocumentEditor", "DocumentEditor"},
      {"10.11", 11, v11, "", ""},
      {"10.12", 12, from10, "DocumentEditor", "DocumentEditor"},
      {"10.13", 13, from10, "DocumentEditor", "DocumentEditor"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto plan = VTDFHookPlan(row.version);
    EXPECT_EQ(stepNumbers(plan), row.steps);
    EXPECT_EQ(classOfStep(plan, 24), row.editorForToolbar);
    EXPECT_EQ(classOfStep(plan, 28), row.editorForToolbar);
    EXPECT_EQ(classOfStep(plan, 29), row.editorForSend);
    EXPECT_EQ(classOfStep(plan, 31), row.editorForSend);
  }
}

TEST(HookTable, StampingExchangesOneDonorWithBothOutgoingMessageBuilders) {
  auto plan = VTDFHookPlan(10);
  const VTDFPlannedHook* first = stepOf(plan, 14);
  const VTDFPlannedHook* second = stepOf(plan, 15);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->hostClass, "ComposeBackEnd");
  EXPECT_EQ(second->hostClass, "ComposeBackEnd");
  EXPECT_EQ(first->hostSelector,
            "newOutgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:");
  EXPECT_EQ(second->hostSelector,
            "outgoingMessageUsingWriter:contents:headers:isDraft:shouldBePlainText:");
  EXPECT_EQ(first->donor, second->donor);
}

// A plan is carried out step by step: a missing host class logs its lookup warning and skips its
// steps, a missing selector logs the swizzle warning, and the steps after them still run.
TEST(HookTable, InstallingGoesOnPastMissingClassesAndSelectors) {
  using testing_support::constant;
  Class host = testing_support::makeClass("HookTableHost");
  Class donor = testing_support::makeClass("VTDFHookTableHost");
  rt::addMethod(host, rt::selRegisterName("work"), rt::implementation<&constant<1>>());
  rt::addMethod(donor, rt::selRegisterName("deferroWork"), rt::implementation<&constant<2>>());
  SystemLog::shared().clear();
  VTDFInstallHooks({
      {1, VTDFHookKind::add, "HookTableMissing", "", "VTDFHookTableMissing"},
      {2, VTDFHookKind::add, "HookTableHost", "", "VTDFHookTableHost"},
      {3, VTDFHookKind::exchangeInstance, "HookTableHost", "noSuchWork", "deferroWork"},
      {4, VTDFHookKind::exchangeInstance, "HookTableHost", "work", "deferroWork"},
  });
  auto object = testing_support::instanceOf(host);
  EXPECT_EQ(rt::msg<NSInteger>(object, rt::selRegisterName("work")), 2);
  EXPECT_EQ(rt::msg<NSInteger>(object, rt::selRegisterName("deferroWork")), 1);
  EXPECT_EQ(logged("WARNING: Could not find a class for HookTableMissing"), 1u);
  EXPECT_EQ(logged("WARNING: Could not swizzle method noSuchWork"), 1u);
  EXPECT_EQ(SystemLog::shared().lines().size(), 2u);
}

// Each donor class the table adds exists, and carries, on the side the exchange names, every
// donor selector that the table exchanges on the classes it goes into; so no exchange of a
// release can miss its donor for a misspelt name. NSBundle's donors come with the plug-in's
// category on it.
TEST(HookTable, EveryExchangeFindsItsDonorSelectorInTheDonorAddedToItsClass) {
  for (NSInteger version = 5; version <= 13; ++version) {
    SCOPED_TRACE(version);
    auto plan = VTDFHookPlan(version);
    std::map<std::string, Class> donors;
    for (const auto& step : plan) {
      if (step.kind != VTDFHookKind::add) continue;
      donors[step.hostClass] = rt::lookUpClass(step.donor);
      EXPECT_TRUE(donors[step.hostClass]) << step.donor;
    }
    // 10.7 exchanges on MailDocumentEditor what it adds to DocumentEditor, its base there.
    if (!donors.count("MailDocumentEditor"))
      donors["MailDocumentEditor"] = donors["DocumentEditor"];
    for (const auto& step : plan) {
      if (step.kind == VTDFHookKind::add || step.hostClass == "NSBundle") continue;
      Class donor = donors[step.hostClass];
      ASSERT_TRUE(donor) << step.number;
      const bool classSide = step.kind == VTDFHookKind::exchangeClass;
      EXPECT_TRUE(rt::respondsTo(classSide ? donor->isa : donor, rt::selRegisterName(step.donor)))
          << "step " << step.number << ": " << step.donor;
    }
  }
}
