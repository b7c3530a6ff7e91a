/*
 * Holds the open controllers in a vector that owns them and, after each add or successful remove,
 * rebuilds from it the array that outside readers see.
 */
#include "host/compose/ComposeManager.h"

#include <algorithm>

#include "host/classes/HostClass.h"
#include "host/classes/HostClassBuilder.h"
#include "host/compose/ComposeViewController.h"
#include "platform/foundation/Autoreleased.h"

namespace host {
namespace {

id sharedInstance(Class self, SEL) {
  return sharedObjectOf(self);
}

}  // namespace

// Registered at run time under the spellings of the release the host acts as.
Class ComposeManager::classObject() {
  return hostClass("ComposeManager");
}

ComposeManager* ComposeManager::shared() {
  Class cls = classObject();
  return cls ? static_cast<ComposeManager*>(sharedObjectOf(cls)) : nullptr;
}

void ComposeManager::add(ComposeViewController* controller) {
  open_.push_back(controller);
  publish();
}

void ComposeManager::remove(ComposeViewController* controller) {
  // A controller that is not listed changes nothing; one added twice loses only its first entry,
  // since add does not check for duplicates.
  auto found = std::find(open_.begin(), open_.end(), controller);
  if (found == open_.end()) return;
  // The list's reference moves to the autorelease pool before the erase, which would otherwise
  // drop it at once.
  autoreleased(std::move(*found));
  open_.erase(found);
  publish();
}

void ComposeManager::publish() {
  composeViewControllers_ = NSArray::make(std::vector<id>(open_.begin(), open_.end()));
}

DEFERRO_HOST_CLASS(ComposeManager) {
  return HostClassBuilder<ComposeManager>(spec)
      .classMethod<&sharedInstance>(sel::sharedInstance)
      .field<&ComposeManager::composeViewControllers_>("_composeViewControllers")
      .cls();
}

}  // namespace host
