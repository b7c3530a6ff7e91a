// The bootstrap's hook table: which donor classes go into which host classes, and which host
// selectors are exchanged with which donor selectors, by host version. It is data, so that it
// can be read against the host's releases line by line; an exchange names the rt::Hook that
// declares its two selectors, so a pair is spelled only where its hook is declared. VTDFHookPlan
// picks the steps of one host version and VTDFInstallHooks carries them out.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/foundation/NSObjCRuntime.h"

// The host versions (minor numbers of the 10.N releases) that a step applies to.
struct VTDFHostVersions {
  NSInteger lowest;
  NSInteger highest;
  NSInteger excluded;  // a version inside the range that the step skips, or 0

  constexpr bool contains(NSInteger version) const {
    return version >= lowest && version <= highest && (excluded == 0 || version != excluded);
  }
};

enum class VTDFHookKind { add, exchangeInstance, exchangeClass };

// The two compose-editor classes whose names depend on the host version: E1 takes the compose
// donor and the toolbar hooks, E2 the failed-delivery class hooks and send:.
enum class VTDFComposeEditor { none, addAndToolbar, failedDeliveryAndSend };

struct VTDFHookStep {
  int number;
  VTDFHostVersions versions;
  VTDFHookKind kind;
  const char* hostClass;  // empty when `editor` names the class
  VTDFComposeEditor editor;
  const char* hostSelector;  // exchanges only
  const char* donor;         // the donor class of an add, the donor selector of an exchange
};

std::span<const VTDFHookStep> VTDFHookTable();

// The compose editor class that `editor` is on host version `version`; empty when the version
// has none (10.11 composes through its view controllers).
std::string VTDFComposeEditorClassName(VTDFComposeEditor editor, NSInteger version);

// One step as it runs on one host version: every class named.
struct VTDFPlannedHook {
  int number;
  VTDFHookKind kind;
  std::string hostClass;
  std::string hostSelector;
  std::string donor;
};

std::vector<VTDFPlannedHook> VTDFHookPlan(NSInteger hostVersion);

// Runs the steps in order: an add copies the donor class's methods into the host class, an
// exchange swaps the two implementations on the host class. Host classes are found with
// VTDFClassFromString, so a missing one logs its warning and its steps do nothing; a missing
// selector logs the swizzle warning. No step stops the others.
void VTDFInstallHooks(const std::vector<VTDFPlannedHook>& plan);
